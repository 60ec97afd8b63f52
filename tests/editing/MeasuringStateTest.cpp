// Text breaks into the same lines on the same device whatever ran before it in the process:
// typing through an editor, measuring fonts on another device and emptying the font cache leave
// nothing behind that the next layout reads.
#include "tests/editing/EditorTestSupport.h"

#include <vector>

#include "document/LineFormatterState.h"
#include "document/TextLine.h"
#include "foundation/CachedFont.h"
#include "foundation/FontCache.h"
#include "foundation/FontEntry.h"
#include "foundation/FontTable.h"
#include "tests/support/FontRequest.h"

namespace {

class MeasuringStateTest : public EditorTest
{
protected:
    static int InternFont(const char* face, BYTE charset)
    {
        return TheFontTable.Intern(FontEntry::FromLogFont(FontRequest(face, -60, charset), TRUETYPE_FONTTYPE));
    }

    // The lengths of the lines the flow breaks into at a measure of forty double-byte characters.
    static std::vector<int> LineLengths(TextFlow* flow)
    {
        std::vector<int> lengths;
        TextPos start(flow->FirstParagraph(), 0);
        TextLine* line = TextLine::Create(nullptr, &start);
        for (Paragraph* paragraph = flow->FirstParagraph(); paragraph; paragraph = paragraph->Next())
        {
            line->StartPos()->SetToParagraphStart(paragraph);
            for (;;)
            {
                FormatLine(line, 0, 40 * 60);
                lengths.push_back(line->length);
                if (line->EndsParagraph() || line->length == 0)
                    break;
                line->StartPos()->Advance(line->length);
            }
        }
        TextLine::Destroy(line);
        return lengths;
    }
};

TEST_F(MeasuringStateTest, TheSameTextBreaksTheSameAfterTypingAndMeasuringOnAnotherDevice)
{
    AttrPair pairs[] = {{CharAttr::LatinFont, InternFont("Fixed Latin", ANSI_CHARSET)},
                        {CharAttr::JapaneseFont, InternFont("Fixed Mincho", SHIFTJIS_CHARSET)},
                        {CharAttr::Size, 12},
                        {0, 0}};
    const WORD derivation = SetDerivValues(GetEmptyDeriv(true), pairs);
    const WORD larger = SetDerivValue(derivation, CharAttr::Size, 20);
    // Kana and kanji with a Latin word and a tab in each sentence.
    const CharCode sentence[] = {0x8E84, 0x82CD, 0x944C, 0x82C5, 0x82A0, 0x82E9, 0x8141, 'P', 'e', 'n', 'n', 'a',
                                 'r', 'i', 'l', 0x82CC, 0x95B6, 0x8ECD, 0x82F0, 0x8F91, 0x82AD, 0x0009, 0x82B1,
                                 0x82EA, 0x82CD, ' ', 't', 'e', 'x', 't', ' ', 0x82C5, 0x82B7, 0x8142};
    DocumentBody body;
    auto flowOf = [&](WORD attributes) {
        TextFlow* flow = new TextFlow(&body);
        flow->CreateFirstParagraph();
        TextPos end(flow->FirstParagraph(), 0);
        for (int n = 0; n < 20; ++n)
            end.Insert(sentence, int(std::size(sentence)), attributes);
        return flow;
    };
    TextFlow* flow = flowOf(derivation);
    TextFlow* largerFlow = flowOf(larger);
    const std::vector<int> before = LineLengths(flow);
    ASSERT_GT(before.size(), 10u);

    // One character typed through a window on a document in the same faces.
    Open("abc");
    SetDerivations(ParagraphAt(document_, 0), 0, 3, derivation);
    document_->GetBody()->FormatAll();
    window_->WndProc(WM_CHAR, 'a', 0);
    document_->GetBody()->FormatAll();
    // Widths measured on the printer, after which the cache is emptied and the printer let go.
    HDC printer = CreateICA(nullptr, "Pennaril PDF", nullptr, nullptr);
    ASSERT_NE(nullptr, printer);
    MeasuringMapping.AttachDC(printer);
    CachedFont* font = FindOrCreateCachedFont(FontRequest("IPA明朝", -88));
    for (CharCode code : {0x41, 0x62, 0x20, 0x1B1, 0x82A0, 0x88EA, 0x8140})
        font->CharWidth(code);
    ClearFontCache();
    MeasuringMapping.ForgetDC();
    DeleteDC(printer);

    // Back on the first device with an empty cache, where other text is laid out first.
    ClearFontCache();
    MeasuringMapping.AttachDC(dc_);
    LineLengths(largerFlow);
    EXPECT_EQ(before, LineLengths(flow));
    delete flow;
    delete largerFlow;
}

} // namespace
