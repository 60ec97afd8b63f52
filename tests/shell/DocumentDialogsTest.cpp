// The document-information box, the memo box and the two questions about plain-text files, each
// run modally and answered as a person would.
#include "tests/editing/EditingTestSupport.h"
#include "tests/shell/DialogTestSupport.h"
#include "tests/shell/ShellTestSupport.h"

#include <cstring>
#include <string>

#include "document/DocumentStatistics.h"
#include "foundation/MemoryManager.h"
#include "platform/dialogs/DialogManager.h"
#include "shell/MemoDialog.h"
#include "shell/Stat.h"
#include "shell/TextForm.h"
#include "shell/TextIn.h"

using namespace dialogtest;
using pn::testing::PressKey;
using pn::testing::TypeText;

namespace {

class DocumentDialogsTest : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        pn::dialogs::DialogManager::Reset();
        ASSERT_TRUE(RegisterResources());
        shelltest::ResetSettings();
    }
    void TearDown() override
    {
        shelltest::ResetSettings();
        EditingTest::TearDown();
    }
};

TEST(StatPathSplit, SplitsAfterTheLastSeparatorBeforeTheLineIsFull)
{
    struct Case
    {
        const char* path;
        int split;
    } cases[] = {
        // The third separator at byte 14, the next one only past byte 24.
        {"Z:\\abcd\\efghij\\klmnopqrstuvwxyz.pn", 15},
        {"Z:\\short.pn", 11},
        {"abcdefghijklmnopqrstuvwxyz0123", 26},
        // No separator: after the first character that starts past byte 24, a whole one.
        {"aaaaaaaaaaaaaaaaaaaaaaaaあい", 28},
        {"Z:\\aaaaaaaaaaaaaaaaaaaaa\\b.pn", 25},
        {"Z:/aaaaaaaaa/bbbbbbbbbbbbbbbbbbbbbb.pn", 13},
        // A trail byte 0x5C is no separator.
        {"Z:\\表表表表表表表表表表表表表表表", 3},
        {"--", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.split, SplitPathForTwoLines(c.path)) << c.path;
}

TEST_F(DocumentDialogsTest, StatShowsTheCountsAndThePathOnTwoLines)
{
    Document* document = FormattedDocument("日本語 text\nsecond");
    ASSERT_TRUE(document->SetPath("Z:\\abcd\\efghij\\klmnopqrstuvwxyz.pn"));
    OpenWindow(document);
    MessageBarPrintf("書式設定中...");
    DocumentStatistics expected;
    document->GetBody()->CollectStatistics(&expected);

    std::string shown[8];
    WhenBoxAppears("文書情報", [&](HWND box) {
        const int ids[] = {320, 321, 322, 323, 324, 325, 326, 327};
        for (int i = 0; i < 8; ++i)
            shown[i] = ItemText(box, ids[i]);
        pn::testing::SaveScreen(shelltest::ScreenPath("stat").c_str());
        PressKey(VK_RETURN);
    });
    EXPECT_EQ(1, Stat(document).RunModal());
    EXPECT_EQ(std::to_string(expected.halfWidthCharacters), shown[0]);
    EXPECT_EQ(std::to_string(expected.fullWidthCharacters), shown[1]);
    EXPECT_EQ("3", shown[1]);
    EXPECT_EQ(std::to_string(expected.lines), shown[2]);
    EXPECT_EQ(std::to_string(expected.paragraphs), shown[3]);
    EXPECT_EQ(std::to_string(expected.pages), shown[4]);
    EXPECT_EQ(std::to_string(expected.flows), shown[5]);
    EXPECT_EQ("Z:\\abcd\\efghij\\", shown[6]);
    EXPECT_EQ("klmnopqrstuvwxyz.pn", shown[7]);
    EXPECT_STREQ("", MessageBarText());
}

TEST_F(DocumentDialogsTest, StatOfAnUntitledDocumentShowsDashesAndClosingAnswersZero)
{
    Document* document = FormattedDocument("abc");
    std::string first, second;
    WhenBoxAppears("文書情報", [&](HWND box) {
        first = ItemText(box, StatPathFirstLine);
        second = ItemText(box, StatPathSecondLine);
        PostMessageA(box, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(0, Stat(document).RunModal());
    EXPECT_EQ("--", first);
    EXPECT_EQ("", second);

    // Without a document nothing is filled in.
    WhenBoxAppears("文書情報", [&](HWND box) {
        first = ItemText(box, StatPagesItem);
        PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(0, Stat(nullptr).RunModal());
    EXPECT_EQ("", first);
}

// Enter makes a line break and leaves the box open; the caret starts at the memo's start.
TEST_F(DocumentDialogsTest, MemoEnterBreaksTheLineAndOkTakesTheText)
{
    bool stillOpen = false;
    WhenBoxAppears("メモ", [&](HWND box) {
        TypeText("追加");
        PressKey(VK_RETURN);
        pn::testing::WhenIdle([&, box] {
            stillOpen = IsWindowVisible(box) != FALSE;
            pn::testing::SaveScreen(shelltest::ScreenPath("memo").c_str());
            ClickItem(box, IDOK);
            return true;
        });
    });
    MemoEdit memo("一行目");
    EXPECT_EQ(1, memo.RunModal());
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(memo.HasText());
    char* text = memo.TakeText();
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ("追加\r\n一行目", text);
    FreeBlock(text);
}

TEST_F(DocumentDialogsTest, MemoCancelLeavesTheTextAndALongMemoSurvivesOk)
{
    WhenBoxAppears("メモ", [](HWND) {
        TypeText("x");
        PressKey(VK_ESCAPE);
    });
    const char* original = "元のメモ";
    MemoEdit cancelled(original);
    EXPECT_EQ(0, cancelled.RunModal());
    EXPECT_EQ(original, cancelled.GetText());
    EXPECT_EQ(nullptr, cancelled.TakeText());

    // The limit holds typing back; a memo already longer is kept whole.
    const std::string longMemo(12000, 'm');
    WhenBoxAppears("メモ", [](HWND box) {
        TypeText("z");
        ClickItem(box, IDOK);
    });
    MemoEdit kept(longMemo.c_str());
    EXPECT_EQ(1, kept.RunModal());
    char* text = kept.TakeText();
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(longMemo, text);
    FreeBlock(text);
}

// What is typed or pasted stops at the limit, so the memo box never makes a memo longer than
// the file's strings can hold.
TEST_F(DocumentDialogsTest, MemoPasteStopsAtTheLimit)
{
    const std::string pasted(MemoTypedLimit + 2000, 'p');
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, pasted.size() + 1);
    std::memcpy(GlobalLock(memory), pasted.c_str(), pasted.size() + 1);
    GlobalUnlock(memory);
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();

    WhenBoxAppears("メモ", [](HWND box) {
        pn::testing::PressKeyWith('V', {VK_CONTROL});
        TypeText("q");
        pn::testing::WhenIdle([box] {
            ClickItem(box, IDOK);
            return true;
        });
    });
    MemoEdit memo(nullptr);
    EXPECT_EQ(1, memo.RunModal());
    char* text = memo.TakeText();
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(std::string(MemoTypedLimit, 'p'), text);
    FreeBlock(text);
}

TEST_F(DocumentDialogsTest, TextInAnswersTheCheckedChoice)
{
    const char* message = "「memo.txt」はPennaril形式のファイルではありません。";
    struct Case
    {
        int click;
        int key;
        int answer;
    } cases[] = {
        {0, VK_RETURN, 358},
        {359, VK_RETURN, 359},
        {359, VK_ESCAPE, 0},
    };
    for (const Case& c : cases)
    {
        std::string shown;
        bool firstChecked = false;
        WhenBoxAppears("テキストファイルのオープン", [&](HWND box) {
            shown = ItemText(box, TextInMessageItem);
            firstChecked = ItemChecked(box, 358);
            if (c.answer == 358)
                pn::testing::SaveScreen(shelltest::ScreenPath("textin").c_str());
            if (c.click != 0)
                ClickItem(box, c.click);
            pn::testing::WhenIdle([&] {
                PressKey(UINT(c.key));
                return true;
            });
        });
        EXPECT_EQ(c.answer, TextIn(message).RunModal()) << c.click << " " << c.key;
        EXPECT_EQ(message, shown);
        EXPECT_TRUE(firstChecked);
    }
}

TEST_F(DocumentDialogsTest, TextFormAnswersTheChosenConversion)
{
    for (int choice : {0, 353, 354, 355, 356})
    {
        bool startsAtParagraphs = false;
        WhenBoxAppears("改行変換", [&](HWND box) {
            startsAtParagraphs = ItemChecked(box, 353);
            if (choice == 0)
                pn::testing::SaveScreen(shelltest::ScreenPath("textform").c_str());
            if (choice != 0)
                ClickItem(box, choice);
            pn::testing::WhenIdle([&, box] {
                ClickItem(box, choice == 0 ? IDCANCEL : IDOK);
                return true;
            });
        });
        EXPECT_EQ(choice, TextForm().RunModal());
        EXPECT_TRUE(startsAtParagraphs);
    }
}

} // namespace
