// What the editor's changes leave in the undo history: one group per edit over every selection,
// runs of typing, groups that are not made, and paste undone with its paragraph attributes.
#include "tests/editing/EditorTestSupport.h"

#include "document/AnchoredObject.h"
#include "document/PackedDib.h"
#include "editing/UndoHistory.h"
#include "foundation/AttributeAccess.h"
#include "foundation/AttsEntry.h"
#include "shell/MainFrame.h"

#include <functional>

namespace {

constexpr int CommandUndoOneStep = 0x2100;
constexpr int CommandUndo = 0x2101;
constexpr int CommandRedoOneStep = 0x2102;
constexpr int CommandCopy = 0x2105;
constexpr int CommandPaste = 0x2106;
constexpr int CommandTategaki = 0x2109;
constexpr int CommandFreeze = 0x210F;
constexpr int CommandDeleteBackwardChar = 0x2113;
constexpr int CommandNewPara = 0x2116;
constexpr int CommandPlaceOnFrame = 0x1412;
constexpr int CommandPlaceOnPage = 0x1413;

class EditUndoTest : public EditorTest
{
protected:
    UndoHistory* History() const { return document_->GetBody()->GetUndoHistory(); }
    // The groups stored, oldest first, as their kinds.
    std::vector<int> GroupKinds() const
    {
        std::vector<int> kinds;
        for (int n = History()->GetStart(); n != History()->GetPosition(); n = (n + 1) % UndoHistory::SlotCount)
            if (UndoGroup* group = History()->GroupAt(n))
                kinds.push_back(group->Kind());
        return kinds;
    }
    static WORD ParaDerivation(int align) { return SetDerivValue(GetEmptyDeriv(false), ParaAttr::Align, align); }
    int Align(int paragraph) const
    {
        return GetDerivValue(ParagraphAt(document_, paragraph)->Attribute(), ParaAttr::Align);
    }
    // The text with each paragraph's placement after it.
    std::string TextAndPlacements() const
    {
        std::string shown;
        for (Paragraph* p = document_->GetBody()->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
        {
            for (int offset = 0; offset < p->Length(); ++offset)
                shown += char(p->CodeAt(offset));
            shown += "/" + std::to_string(GetDerivValue(p->Attribute(), ParaAttr::Placement)) + " ";
        }
        return shown;
    }
};

TEST_F(EditUndoTest, ReplacingABackwardRangeIsOneGroupOfAnInsertionAndARemoval)
{
    Open("abc def");
    Select({{0, 3, 0, 0}});
    Type("x");
    ASSERT_EQ(std::vector<int>{37}, GroupKinds());
    UndoGroup* group = History()->GroupAt(History()->GetStart());
    EXPECT_EQ(2, group->ChangeCount());
    Route(CommandUndo);
    EXPECT_EQ("abc def", Text());
}

TEST_F(EditUndoTest, NewParaAtThreeCaretsIsUndoneInOneStep)
{
    Open("abcdef\nghij");
    Select({{0, 2, 0, 2}, {0, 4, 0, 4}, {1, 1, 1, 1}});
    Route(CommandNewPara);
    ASSERT_EQ("ab\ncd\nef\ng\nhij", Text());
    Route(CommandUndoOneStep);
    EXPECT_EQ("abcdef\nghij", Text());
}

// Every text change at or across a paragraph boundary between paragraphs placed differently is
// undone to the same text and placements, and redone to what it made. (A split gives its second
// half the normal placement, and taking the break out again gives the joined paragraph that
// placement.)
TEST_F(EditUndoTest, TextChangesAtParagraphBoundariesAreUndoneWithThePlacements)
{
    struct Change
    {
        const char* name;
        std::function<void()> run;
    };
    const Change changes[] = {
        {"new-para", [] { Route(CommandNewPara); }},
        {"new-line", [] { Route(0x2115); }},
        {"typed", [this] { Type("x"); }},
        {"delete-forward-char", [] { Route(0x2110); }},
        {"delete-forward-word", [] { Route(0x2111); }},
        {"delete-backward-char", [] { Route(CommandDeleteBackwardChar); }},
        {"delete-backward-word", [] { Route(0x2114); }},
        {"delete-line", [] { Route(0x2117); }},
        {"delete-para", [] { Route(0x2118); }},
        {"delete", [] { Route(0x2107); }},
        {"cut", [] { Route(0x2104); }},
        {"paste", [] { Route(CommandPaste); }},
        {"paste text",
         [] {
             ASSERT_TRUE(OpenClipboard(nullptr));
             EmptyClipboard();
             HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, 8);
             memcpy(GlobalLock(handle), "t1\r\nt2", 7);
             static_cast<char*>(GlobalLock(handle))[7] = 0;
             GlobalUnlock(handle);
             GlobalUnlock(handle);
             SetClipboardData(CF_TEXT, handle);
             CloseClipboard();
             Route(CommandPaste);
         }},
    };
    const Range ranges[] = {
        {1, 0, 1, 0}, {0, 3, 0, 3}, {1, 0, 3, 1}, {0, 1, 1, 0}, {1, 1, 1, 0}, {0, 3, 1, 0}, {2, 0, 2, 0},
    };
    for (const Change& change : changes)
        for (const Range& at : ranges)
        {
            SCOPED_TRACE(change.name + std::string(" at ") + std::to_string(at.anchorParagraph) + "," +
                         std::to_string(at.anchorOffset) + "-" + std::to_string(at.caretParagraph) + "," +
                         std::to_string(at.caretOffset));
            Open("abc\ndef\n\nghi");
            Select({{0, 0, 0, 0}});
            Route(CommandPlaceOnPage);
            Select({{1, 0, 1, 0}});
            Route(CommandPlaceOnFrame);
            Select({{2, 0, 2, 0}});
            Route(CommandPlaceOnPage);
            // The clipboard holds a piece of the last paragraph and the start of the next.
            Select({{0, 2, 1, 1}});
            Route(CommandCopy);
            History()->Clear();
            const std::string before = TextAndPlacements();
            Select({at});
            change.run();
            const std::string changed = TextAndPlacements();
            if (changed == before)
                continue;
            Route(CommandUndoOneStep);
            EXPECT_EQ(before, TextAndPlacements());
            Route(CommandRedoOneStep);
            EXPECT_EQ(changed, TextAndPlacements());
        }
}

TEST_F(EditUndoTest, TypedCharactersFormOneRunAndMotionBreaksIt)
{
    Open("");
    Type("abc");
    Route(0x1700);
    Type("de");
    EXPECT_EQ("abdec", Text());
    Route(CommandUndo);
    EXPECT_EQ("abc", Text());
    Route(CommandUndo);
    EXPECT_EQ("", Text());
}

// The message bar names what was undone or redone until the history changes again; a text that
// took its place meanwhile stays.
TEST_F(EditUndoTest, TheUndoTextGoesWhenTheHistoryChanges)
{
    constexpr int CommandRedo = 0x2103;
    constexpr int CommandCharSizeInc = 0x1305;
    Open("");
    Type("abc");
    Route(CommandUndo);
    EXPECT_EQ(std::string("文字入力をアンドゥ"), MessageBarText());
    Route(0x1700);
    EXPECT_EQ(std::string("文字入力をアンドゥ"), MessageBarText());
    Type("x");
    EXPECT_EQ(std::string(""), MessageBarText());

    Route(CommandUndo);
    Route(CommandRedo);
    EXPECT_EQ(std::string("文字入力のリドゥ"), MessageBarText());
    Route(CommandDeleteBackwardChar);
    EXPECT_EQ("", Text());
    EXPECT_EQ(std::string(""), MessageBarText());

    Type("abc");
    Select({{0, 0, 0, 3}});
    Route(CommandCharSizeInc);
    Route(CommandUndo);
    EXPECT_NE(std::string::npos, std::string(MessageBarText()).find("をアンドゥ"));
    Route(CommandCharSizeInc);
    EXPECT_EQ(0u, std::string(MessageBarText()).find("文字サイズ: "));
}

TEST_F(EditUndoTest, ChangesThatChangeNothingLeaveNoGroup)
{
    Open("abc");
    // Backspace at the flow's start.
    Route(CommandDeleteBackwardChar);
    // Freezing where there is no variable text.
    Select({{0, 0, 0, 3}});
    Route(CommandFreeze);
    // The writing direction is not recorded.
    AnswerDirection(HVSetVerticalRadio);
    Route(CommandTategaki);
    EXPECT_TRUE(document_->GetBody()->FirstMainFlow()->IsVertical());
    EXPECT_TRUE(GroupKinds().empty());
    EXPECT_EQ(CommandGrayed, Query(CommandUndo));
}

TEST_F(EditUndoTest, PasteIntoHalfAParagraphIsUndoneWithTheParagraphAttributes)
{
    Open("centred\nright");
    ParagraphAt(document_, 0)->SetAttribute(ParaDerivation(AlignCentre));
    ParagraphAt(document_, 1)->SetAttribute(ParaDerivation(AlignRight));
    Select({{0, 3, 1, 0}});
    Route(CommandCopy);
    // Pasted over the second half of the first paragraph and the start of the second.
    Select({{0, 4, 1, 2}});
    Route(CommandPaste);
    EXPECT_EQ(std::vector<int>{36}, GroupKinds());
    Route(CommandUndo);
    EXPECT_EQ("centred\nright", Text());
    EXPECT_EQ(AlignCentre, Align(0));
    EXPECT_EQ(AlignRight, Align(1));
}

TEST_F(EditUndoTest, APictureWithoutAFreeObjectIdLeavesNoGroup)
{
    Open("ab");
    DocumentBody* body = document_->GetBody();
    for (int made = 0; body->CanAddObject() && made <= DocumentBody::MaxObjectId; ++made)
        Route(0x210B);
    History()->Clear();
    BITMAPINFOHEADER header = {};
    header.biSize = 40;
    header.biWidth = 4;
    header.biHeight = 4;
    header.biPlanes = 1;
    header.biBitCount = 24;
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 40 + 16 * 4);
    WriteDibHeader(header, static_cast<BYTE*>(GlobalLock(dib)));
    GlobalUnlock(dib);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_DIB, dib);
    CloseClipboard();
    Route(CommandPaste);
    EXPECT_TRUE(GroupKinds().empty());
}


// An undone or redone attribute change lays out again every frame its range touched: the pages
// the larger text took go with it, and come back with the redo.
TEST_F(EditUndoTest, UndoingAnAttributeChangeOverManyPagesGivesTheTextItsPagesBack)
{
    struct Case
    {
        const char* what;
        int id;
    } cases[] = {{"size 72", 0x1848}, {"each paragraph on a page of its own", CommandPlaceOnPage}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string text;
        for (int n = 0; n < 40; ++n)
            text += "one line of a paragraph\n";
        Open(text.c_str());
        DocumentBody* body = document_->GetBody();
        ASSERT_EQ(1, body->CountPages());
        Select({{9, 2, 38, 4}});
        Route(c.id);
        body->FormatAll();
        const int changed = body->CountPages();
        ASSERT_GT(changed, 5);
        Route(CommandUndo);
        body->FormatAll();
        EXPECT_EQ(1, body->CountPages());
        Route(0x2103);
        body->FormatAll();
        EXPECT_EQ(changed, body->CountPages());
    }
}

}  // namespace
