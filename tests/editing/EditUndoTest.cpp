// What the editor's changes leave in the undo history: one group per edit over every selection,
// runs of typing, groups that are not made, and paste undone with its paragraph attributes.
#include "tests/editing/EditorTestSupport.h"

#include "document/AnchoredObject.h"
#include "document/PackedDib.h"
#include "editing/UndoHistory.h"
#include "foundation/AttributeAccess.h"
#include "foundation/AttsEntry.h"
#include "shell/MainFrame.h"

namespace {

constexpr int CommandUndoOneStep = 0x2100;
constexpr int CommandUndo = 0x2101;
constexpr int CommandCopy = 0x2105;
constexpr int CommandPaste = 0x2106;
constexpr int CommandTategaki = 0x2109;
constexpr int CommandFreeze = 0x210F;
constexpr int CommandDeleteBackwardChar = 0x2113;
constexpr int CommandNewPara = 0x2116;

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

}  // namespace
