// The style-name dialog answered through its controls: the proposal cut at 32 bytes on a whole
// character, OK refused while the name is empty, and the question before a style's name is reused.
#include "tests/shell/DialogTestSupport.h"

#include "foundation/AttributeAccess.h"
#include "foundation/SjisText.h"
#include "foundation/StyleTable.h"
#include "shell/DefStyle.h"
#include "shell/VTPageNo.h"

using namespace shelltest;

namespace {

using NameDialogTest = ShellTest;

// The double-byte character would take bytes 32 and 33, so it is dropped whole; the letters after
// it do not move up to fill the free byte.
TEST_F(NameDialogTest, ProposalIsCutBeforeACharacterThatWouldNotFit)
{
    // 31 single bytes and then a double-byte character: only the 31 fit.
    const std::string proposal = std::string(31, 'a') + "字ab";
    DefCharStyle dialog(proposal.c_str());
    std::string shown, caption;
    // The answer is set up before RunModal, which returns only once the dialog has closed. The
    // lambda fills the locals by reference for the checks that follow.
    WhenDialogUp("文字スタイル定義", [&](HWND box) {
        shown = ItemText(box, DefStyle::NameItem);
        caption = WindowCaption(box);
        ClickAndSettle(box, IDOK);
    });
    EXPECT_EQ(1, dialog.RunModal());
    EXPECT_EQ(std::string(31, 'a'), shown);
    EXPECT_EQ("文字スタイル定義", caption);
    EXPECT_EQ(std::string(31, 'a'), dialog.GetName());
    EXPECT_EQ(0, dialog.GetExistingStyle());
}

TEST_F(NameDialogTest, EmptyNameKeepsOkDisabledAndTypingAtMost32Bytes)
{
    DefParaStyle dialog(nullptr);
    bool okAtStart = true, okAfterTyping = false;
    WhenDialogUp("段落スタイル定義", [&](HWND box) {
        okAtStart = IsItemEnabled(box, IDOK);
        // Longer than the limit: the first 16 double-byte characters make exactly 32 bytes, and
        // the rest is not taken.
        TypeInto(box, DefStyle::NameItem, "見出しのスタイルをとても長い名前で書きます");
        okAfterTyping = IsItemEnabled(box, IDOK);
        ClickAndSettle(box, IDOK);
    });
    EXPECT_EQ(1, dialog.RunModal());
    EXPECT_FALSE(okAtStart);
    EXPECT_TRUE(okAfterTyping);
    EXPECT_EQ(std::string("見出しのスタイルをとても長い名前"), dialog.GetName());
}

// The path is OK, question cancelled, back in the dialog, OK again, question confirmed. Only then
// does RunModal return 1, with the existing style as the one to redefine.
TEST_F(NameDialogTest, ReusingANameAsksAndCancelKeepsTheDialogWithTheNameSelected)
{
    const int existing = DefineCharStyle("強調名前確認", GetEmptyDeriv(true));
    ASSERT_NE(0, existing);
    DefCharStyle dialog("強調名前確認");
    std::vector<std::string> questions;
    DWORD selection = 0;
    WhenDialogUp("文字スタイル定義", [&](HWND box) {
        // The handler for the question must be in place before OK is posted below, because that
        // click brings the question up.
        WhenDialogUp("", [&](HWND question) {
            questions.push_back(ItemText(question, 1000));
            PostClickItem(question, IDCANCEL);
            WhenTopDialogIs("文字スタイル定義", [&](HWND again) {
                selection = DWORD(SendDlgItemMessageA(again, DefStyle::NameItem, EM_GETSEL, 0, 0));
                WhenDialogUp("", [&](HWND second) {
                    questions.push_back(ItemText(second, 1000));
                    PostClickItem(second, IDOK);
                });
                PostClickItem(again, IDOK);
            });
        });
        PostClickItem(box, IDOK);
    });
    EXPECT_EQ(1, dialog.RunModal());
    // Stops the test on a wrong count, so questions[0] is not read from an empty vector.
    ASSERT_EQ(2u, questions.size());
    EXPECT_EQ("スタイル「強調名前確認」は既に定義済みです。再定義しますか?", questions[0]);
    EXPECT_EQ(0u, LOWORD(selection));
    // EM_GETSEL packs the start into the low word and the end into the high word: 0 to 12 covers
    // the six double-byte characters.
    EXPECT_EQ(12u, HIWORD(selection));
    EXPECT_EQ(existing, dialog.GetExistingStyle());
}

// Styles are looked up by kind, and hidden ones are left out.
TEST_F(NameDialogTest, OtherKindsAndHiddenStylesDoNotAsk)
{
    DefineParaStyle("段落だけの名前", GetEmptyDeriv(false));
    const int hidden = DefineCharStyle("隠した名前", GetEmptyDeriv(true));
    TheStyleTable.HideStyle(hidden);
    for (const char* name : {"段落だけの名前", "隠した名前"})
    {
        DefCharStyle dialog(name);
        WhenDialogUp("文字スタイル定義", [&](HWND box) { ClickAndSettle(box, IDOK); });
        // No handler is set for a question here; OK alone must close the dialog, with 0 for no
        // style to redefine.
        EXPECT_EQ(1, dialog.RunModal()) << name;
        EXPECT_EQ(0, dialog.GetExistingStyle()) << name;
    }
    // The style table is global, so the hidden mark is taken off again.
    TheStyleTable.UnhideStyle(hidden);
}

TEST_F(NameDialogTest, PageNumberFormIsKeptEvenWhenCancelled)
{
    PageNumberForm = FormHalfWidth;
    VTPageNo first;
    bool halfWidthShown = false;
    WhenDialogUp("頁番号形式", [&](HWND box) {
        halfWidthShown = IsItemChecked(box, FormHalfWidth);
        // The form constants double as control ids. The click writes the choice to PageNumberForm
        // at once, so the cancel that follows does not undo it.
        ClickAndSettle(box, FormKanji);
        ClickAndSettle(box, IDCANCEL);
    });
    EXPECT_EQ(0, first.RunModal());
    EXPECT_TRUE(halfWidthShown);
    VTPageNo second;
    bool kanjiShown = false;
    WhenDialogUp("頁番号形式", [&](HWND box) {
        kanjiShown = IsItemChecked(box, FormKanji);
        ClickAndSettle(box, IDOK);
    });
    // OK answers with the chosen form itself, while cancel answers 0.
    EXPECT_EQ(FormKanji, second.RunModal());
    EXPECT_TRUE(kanjiShown);
    // Puts the global back to the form this test began with.
    PageNumberForm = FormHalfWidth;
}

TEST_F(NameDialogTest, EachTemplateLooksRight)
{
    DefCharStyle style("本文の強調");
    WhenDialogUp([](HWND box) {
        pn::testing::SaveScreen(ScreenPath("DefStyle").c_str());
        ClickAndSettle(box, IDCANCEL);
    });
    style.RunModal();
    VTPageNo pageNumber;
    WhenDialogUp([](HWND box) {
        pn::testing::SaveScreen(ScreenPath("VTPageNo").c_str());
        ClickAndSettle(box, IDCANCEL);
    });
    pageNumber.RunModal();
}

} // namespace
