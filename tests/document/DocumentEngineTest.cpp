// The document engine end to end: a long Shift-JIS text imported into a new document, formatted
// horizontally and vertically, edited and reflowed in idle steps, saved with and without a
// backup, reloaded and exported, with the same lines every time.

#include "tests/document/DocumentTestSupport.h"

#include "document/FlowFormatting.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/TextLine.h"
#include "foundation/BufferedStream.h"
#include "platform/win32/CRuntime.h"
#include "platform/win32/Fonts.h"
#include "shell/ViewMapping.h"

#include <sstream>

namespace {

class DocumentEngineTest : public DocumentTest
{
protected:
    void SetUp() override
    {
        DocumentTest::SetUp();
        dc_ = PnCreateFixedMetricsIC();
        MeasuringMapping.AttachDC(dc_);
        // The default fonts are chosen for the device bound, as at start-up.
        RelayoutAllDocuments();
    }
    void TearDown() override
    {
        DocumentTest::TearDown();
        MeasuringMapping.ForgetDC();
        DeleteDC(dc_);
    }

    // Japanese paragraphs, Latin words and tabs, with CR LF, LF and CR line ends in turn.
    static std::string LongText()
    {
        const char* ends[] = {"\r\n", "\n", "\r"};
        std::string text;
        for (int n = 0; n < 900; ++n)
        {
            text += "日本語の段落 ";
            text += std::to_string(n);
            text += " は\tLatin words と仮名が混ざる行です。";
            if (n % 3 == 0)
                text += "もう少し長く続けて、次の行へ折り返すだけの文字を並べます。";
            text += ends[n % 3];
        }
        return text;
    }

    // One line per formatted line: page, frame on the page, line in the frame, paragraph, offset,
    // length.
    static std::string Dump(Document* document)
    {
        DocumentBody* body = document->GetBody();
        TextFlow* flow = body->FirstMainFlow();
        std::ostringstream out;
        Page* page = nullptr;
        int frameOnPage = 0;
        for (PageFrame* frame = flow->FirstPageFrame(); frame; frame = frame->NextInFlow())
        {
            frameOnPage = frame->GetPage() == page ? frameOnPage + 1 : 1;
            page = frame->GetPage();
            int index = 0;
            for (TextLine* line = frame->LineRing()->RingNext(); !line->IsSentinel() && !line->IsOverflow();
                 line = line->RingNext())
                out << body->PageIndexOf(page) << '\t' << frameOnPage << '\t' << ++index << '\t'
                    << line->StartPos()->Paragraph()->Number() << '\t' << line->StartPos()->Offset() << '\t'
                    << line->length << '\n';
        }
        out << "pages " << body->CountPages() << '\n';
        return out.str();
    }

    HDC dc_ = nullptr;
};

TEST_F(DocumentEngineTest, ImportFormatEditSaveReloadAndExport)
{
    const std::string text = LongText();
    folder.WriteBytes("long.txt", text);
    AnswerTextQuestions(0, true);
    Document* document = AddDocument(Document::Open(folder.Program("long.txt").c_str()));
    ASSERT_NE(document, nullptr) << LastMessage();
    DocumentBody* body = document->GetBody();
    body->FormatAll();
    const std::string horizontal = Dump(document);
    EXPECT_GE(body->CountPages(), 20);

    TextFlow* flow = body->FirstMainFlow();
    flow->SetVertical(true);
    ReformatWholeFlow(flow);
    body->FormatAll();
    const std::string vertical = Dump(document);
    EXPECT_NE(vertical, horizontal);
    flow->SetVertical(false);
    ReformatWholeFlow(flow);
    body->FormatAll();
    EXPECT_EQ(Dump(document), horizontal) << "the same lines again";

    // Text in the middle, reflowed in idle steps.
    const int pagesBefore = body->CountPages();
    TextPos at(flow->ParagraphByNumber(450), 0);
    TextPos from(at);
    std::vector<CharCode> insert(4000, CharCode(0x82A0));
    at.Insert(insert.data(), int(insert.size()), at.Paragraph()->AttrAt(0));
    MarkFramesDirtyBetween(flow, &from, &at);
    int steps = 0;
    while (body->FormatIdleStep() && steps < 10000)
        ++steps;
    EXPECT_FALSE(body->FormatIdleStep());
    EXPECT_GT(body->CountPages(), pagesBefore);
    const std::string edited = Dump(document);
    ReformatWholeFlow(flow);
    body->FormatAll();
    EXPECT_EQ(Dump(document), edited) << "idle steps reach the same layout as formatting all at once";

    // Saved twice, the second time keeping a backup; reloaded with the same lines.
    ASSERT_TRUE(document->SetPath(folder.Program("long.pn").c_str()));
    document->SetSaveAsText(false);
    MakeBackup = 0;
    body->SetModified(true);
    document->SaveBusy();
    EXPECT_FALSE(document->GetError()) << LastMessage();
    MakeBackup = 1;
    body->SetModified(true);
    document->SaveBusy();
    EXPECT_TRUE(folder.Exists("long.pn$"));
    Document* loaded = AddDocument(Document::Open(folder.Program("long.pn").c_str()));
    ASSERT_NE(loaded, nullptr) << LastMessage();
    loaded->GetBody()->FormatAll();
    EXPECT_EQ(Dump(loaded), edited);

    // Exported as text: the import's text with the insertion, line ends as CR LF.
    document->SetSaveAsText(true);
    ASSERT_TRUE(document->SetPath(folder.Program("out.txt").c_str()));
    body->SetModified(true);
    document->SaveBusy();
    EXPECT_FALSE(document->GetError()) << LastMessage();
    std::string expected;
    for (size_t n = 0; n < text.size(); ++n)
    {
        if (text[n] == '\r' && n + 1 < text.size() && text[n + 1] == '\n')
            continue;
        expected += text[n] == '\r' || text[n] == '\n' ? std::string("\r\n") : std::string(1, text[n]);
    }
    std::string exported = folder.ReadBytes("out.txt");
    std::string inserted;
    for (int n = 0; n < 4000; ++n)
        inserted += "\x82\xA0";
    const size_t where = exported.find(inserted);
    ASSERT_NE(where, std::string::npos);
    exported.erase(where, inserted.size());
    if (exported.size() + 2 == expected.size())
        exported += "\r\n";  // the empty paragraph after the last line end
    EXPECT_EQ(exported, expected);

    // Damaged copies are refused with their message and no crash.
    const std::string good = folder.ReadBytes("long.pn");
    std::string wrongVersion = good;
    wrongVersion[8] = 9;
    const std::string damaged[] = {wrongVersion, good.substr(0, good.size() / 3), good.substr(0, 200)};
    for (const std::string& bytes : damaged)
    {
        folder.WriteBytes("bad.pn", bytes);
        EXPECT_EQ(Document::Open(folder.Program("bad.pn").c_str()), nullptr);
    }
}

} // namespace
