// The dialogs that name bookmarks and short sentences and insert dates and times, run from the
// editor's commands: names are per document, reusing one is asked, and the date-and-time box
// inserts at every selection of the active window and keeps its form while hidden.
#include "tests/editing/AttributeCommandsTestSupport.h"

#include "document/VariableTextObject.h"
#include "foundation/AbbrevTable.h"
#include "foundation/MarkTable.h"
#include "shell/RegAbbDlg.h"
#include "shell/SetMarkDlg.h"
#include "shell/VTTime.h"

namespace {

constexpr int CommandMakeMark = 0x221F;
constexpr int CommandShortSentence = 0x2128;

using TextDialogsTest = AttributeCommandsTest;

int ObjectCount(Document* document)
{
    int count = 0;
    for (Paragraph* p = document->GetBody()->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
        for (int n = 0; n < p->Length(); ++n)
            if (IsObjectCode(p->CodeAt(n)))
                ++count;
    return count;
}

// A bookmark of the same name in another document is no reason to ask.
TEST_F(TextDialogsTest, BookmarkNamesAreAskedAboutOnlyInTheirOwnDocument)
{
    Document* other = FormattedDocument("elsewhere");
    TheMarkTable->Add("章の始め", other, new SelectionList());
    Open("本文の始め");
    SelectRanges({{0, 0, 0, 2}});
    auto answer = [] {
        shelltest::WhenDialogUp("しおり登録", [](HWND box) {
            shelltest::TypeInto(box, SetMarkDlg::NameItem, "章の始め");
            shelltest::ClickAndSettle(box, IDOK);
        });
    };
    answer();
    Route(CommandMakeMark);
    EXPECT_TRUE(ShownMessages().empty());
    ASSERT_NE(0, TheMarkTable->Find("章の始め", document_));

    // Now it is this document's: the question comes, and Cancel keeps the dialog.
    AnswerMessages(IDCANCEL);
    shelltest::WhenDialogUp("しおり登録", [&](HWND box) {
        shelltest::TypeInto(box, SetMarkDlg::NameItem, "章の始め");
        shelltest::ClickAndSettle(box, IDOK);
        // Cancel to the question keeps the dialog: OK asks again.
        AnswerMessages(IDOK);
        shelltest::ClickAndSettle(box, IDOK);
    });
    Route(CommandMakeMark);
    ASSERT_EQ(2u, ShownMessages().size());
    EXPECT_EQ("しおり「章の始め」は既に定義していますが、再定義しますか?", ShownMessages()[0].text);
    EXPECT_EQ(UINT(MB_OKCANCEL | MB_ICONQUESTION), ShownMessages()[0].type);
}

TEST_F(TextDialogsTest, OnlyOkToTheQuestionReusesAShortSentenceName)
{
    Open("挨拶の言葉\n二行目");
    SelectRanges({{0, 0, 0, 2}});
    shelltest::WhenDialogUp("短文登録", [](HWND box) { shelltest::ClickAndSettle(box, IDOK); });
    Route(CommandShortSentence);
    ASSERT_NE(0, TheAbbrevTable.Find("挨拶", document_));

    SelectRanges({{0, 0, 0, 2}});
    AnswerMessages(IDCANCEL);
    bool stayed = false;
    std::string question;
    shelltest::WhenDialogUp("短文登録", [&](HWND box) {
        shelltest::ClickAndSettle(box, IDOK);
        stayed = shelltest::TopDialog() == box;
        question = ShownMessages().empty() ? "" : ShownMessages().back().text;
        shelltest::ClickAndSettle(box, IDCANCEL);
    });
    Route(CommandShortSentence);
    EXPECT_TRUE(stayed);
    EXPECT_EQ("短文を再定義してよろしいですか", question);
}

TEST_F(TextDialogsTest, DateAndTimeElementsGoInAtEverySelectionInTheChosenForm)
{
    Open("ab\ncd");
    SelectRanges({{0, 1, 0, 1}, {1, 0, 1, 0}});
    VTTime box;
    box.Show();
    HWND hwnd = box.GetHwnd();
    ASSERT_NE(nullptr, hwnd);
    EXPECT_TRUE(shelltest::IsItemChecked(hwnd, 512));
    shelltest::ClickAndSettle(hwnd, 514);
    EXPECT_EQ(514, box.GetForm());
    shelltest::ClickAndSettle(hwnd, 261);
    EXPECT_EQ(2, ObjectCount(document_));
    EXPECT_EQ(35, LastGroupKind());

    // Closed with its close box, it is only hidden, and comes back with the same form.
    SendMessageA(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    box.Show();
    EXPECT_EQ(hwnd, box.GetHwnd());
    EXPECT_TRUE(IsWindowVisible(hwnd));
    EXPECT_TRUE(shelltest::IsItemChecked(hwnd, 514));

    // Without an active document window a button only beeps.
    CurrentDocumentWindow = nullptr;
    const int beeps = pn::testing::BeepCount();
    shelltest::ClickAndSettle(hwnd, 261);
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    EXPECT_EQ(2, ObjectCount(document_));
    pn::testing::SaveScreen(shelltest::ScreenPath("VTTime").c_str());
    shelltest::ClickAndSettle(hwnd, IDOK);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    box.Destroy();
}

} // namespace
