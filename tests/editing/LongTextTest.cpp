// The editor on a text of 10 MB and 69,435 paragraphs, more than a 16-bit count can number:
// select all, copy and paste it whole, and undo and redo a change over all of it.
#include "tests/editing/EditorTestSupport.h"

#include <cstring>

#include "document/PlainTextImport.h"
#include "foundation/BufferedStream.h"
#include "tests/foundation/StreamTestSupport.h"

namespace {

constexpr int CommandCopy = 0x2105;
constexpr int CommandPaste = 0x2106;
constexpr int CommandSelectAll = 0x2211;
constexpr int CommandSize72 = 0x1848;
constexpr int CommandUndo = 0x2101;
constexpr int CommandRedo = 0x2103;

constexpr int LongTextLines = 69435;

class LongTextTest : public EditorTest
{
protected:
    // The lines as a Shift-JIS file holds them: 72 double-byte characters and a word, CR LF.
    static const std::string& LongText()
    {
        static const std::string text = [] {
            std::string line;
            for (int n = 0; n < 24; ++n)
                line += "\x93\xFA\x96\x7B\x8C\xEA"; // 日本語
            line += "word \r\n";
            std::string lines;
            lines.reserve(line.size() * LongTextLines);
            for (int n = 0; n < LongTextLines; ++n)
                lines += line;
            return lines;
        }();
        return text;
    }

    // A window on a new document with the long text imported, as a file is, unformatted: the
    // commands lay out only what they show.
    void OpenLongText()
    {
        document_ = NewDocumentWith("");
        window_ = OpenWindow(document_);
        const std::string& text = LongText();
        BytesSource source(ByteList(text.begin(), text.end()));
        BufferedStream stream(&source);
        TextPos start(document_->GetBody()->FirstMainFlow()->FirstParagraph(), 0);
        ImportTextAt(&start, &stream, LineBreaksToParagraphs, false);
    }

    int ParagraphCount() const { return document_->GetBody()->FirstMainFlow()->LastParagraph()->Number(); }

    void SelectFlowEnd()
    {
        TextPos end(document_->GetBody()->FirstMainFlow()->FirstParagraph(), 0);
        end.SetToFlowEnd(document_->GetBody()->FirstMainFlow());
        SelectionList* list = new SelectionList();
        list->AddSpan(&end, &end);
        Editor()->SetSelection(list);
    }

    // The attribute word of every character and paragraph end.
    std::vector<WORD> Attributes() const
    {
        std::vector<WORD> words;
        for (Paragraph* p = document_->GetBody()->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
        {
            for (int n = 0; n < p->Length(); ++n)
                words.push_back(p->RawAttr(p->RawIndexOf(n)) & AttrDerivMask);
            words.push_back(p->Attribute() & AttrDerivMask);
        }
        return words;
    }

    static std::string ClipboardText()
    {
        std::string text;
        if (!OpenClipboard(nullptr))
            return text;
        if (HGLOBAL data = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT)))
        {
            const char* bytes = static_cast<const char*>(GlobalLock(data));
            text.assign(bytes, strnlen(bytes, GlobalSize(data)));
            GlobalUnlock(data);
        }
        CloseClipboard();
        return text;
    }
};

TEST_F(LongTextTest, AllOfItIsCopiedAndPastedAtTheEndAndThePasteIsUndone)
{
    OpenLongText();
    ASSERT_EQ(LongTextLines + 1, ParagraphCount());
    const std::string before = Text();
    Route(CommandSelectAll);
    Route(CommandCopy);
    EXPECT_TRUE(ShownMessages().empty());
    EXPECT_EQ(LongText(), ClipboardText());

    SelectFlowEnd();
    Route(CommandPaste);
    EXPECT_EQ(2 * LongTextLines + 1, ParagraphCount());
    EXPECT_TRUE(Text() == before + before) << "the pasted text differs";
    Route(CommandUndo);
    EXPECT_TRUE(Text() == before) << "the undone paste left other text";
    EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(LongTextTest, ASizeChangeOverAllOfItIsUndoneAndRedoneExactly)
{
    OpenLongText();
    const std::vector<WORD> before = Attributes();
    Route(CommandSelectAll);
    Route(CommandSize72);
    const std::vector<WORD> changed = Attributes();
    ASSERT_NE(before, changed);
    Route(CommandUndo);
    EXPECT_TRUE(Attributes() == before) << "the undo left other attributes";
    EXPECT_STREQ("文字サイズをアンドゥ", MessageBarText());
    Route(CommandRedo);
    EXPECT_TRUE(Attributes() == changed) << "the redo left other attributes";
}

} // namespace
