// The document-information box, the memo box and the two questions about plain-text files, each
// run modally and answered as a person would.
#include "tests/editing/EditingTestSupport.h"
#include "tests/shell/DialogTestSupport.h"
#include "tests/shell/ShellTestSupport.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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

// An answer is queued with WhenBoxAppears before RunModal is called, because RunModal does not
// return until the box has closed. The queued action runs inside that modal loop, stores what it
// saw in the test's locals and ends the box; the checks follow once RunModal is back.
class DocumentDialogsTest : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        pn::dialogs::DialogManager::Reset();
        ASSERT_TRUE(RegisterResources());
        // Settings are reset here and again in TearDown, so a test neither starts from another's
        // settings nor leaves its own behind.
        shelltest::ResetSettings();
    }
    void TearDown() override
    {
        shelltest::ResetSettings();
        EditingTest::TearDown();
    }
};

// Laid out with one unit a byte on lines of 24: whole parts where they fit, a part longer than a
// line carried on over the next, the middle shortened only when the lines cannot hold it all.
TEST(StatPathSplit, SplitsAfterTheLastSeparatorBeforeTheLineIsFull)
{
    struct Case
    {
        // The number of lines is an upper limit, so the expected list may be shorter:
        // "Z:\short.pn" may use two lines and takes one.
        const char* path;
        int lines;
        std::vector<std::string> shown;
    } cases[] = {
        // The third separator at byte 14, the next one only past byte 24.
        {"Z:\\abcd\\efghij\\klmnopqrstuvwxyz.pn", 2, {"Z:\\abcd\\efghij\\", "klmnopqrstuvwxyz.pn"}},
        {"Z:\\short.pn", 2, {"Z:\\short.pn"}},
        {"abcdefghijklmnopqrstuvwxyz0123", 2, {"abcdefghijklmnopqrstuvwx", "yz0123"}},
        // No separator: a double-byte character stays whole.
        {"aaaaaaaaaaaaaaaaaaaaaaaあい", 2, {"aaaaaaaaaaaaaaaaaaaaaaa", "あい"}},
        // A part longer than a line goes on where the line is.
        {"Z:/aaaaaaaaa/bbbbbbbbbbbbbbbbbbbbbb.pn", 2, {"Z:/aaaaaaaaa/bbbbbbbbbbb", "bbbbbbbbbbb.pn"}},
        // A trail byte 0x5C is no separator.
        {"Z:\\表表表表表表表表表表表表表表表", 2, {"Z:\\表表表表表表表表表表", "表表表表表"}},
        {"--", 2, {"--"}},
        // A home folder's path over three lines, and one too long for them.
        {"Z:\\home\\someone\\Documents\\letters\\2026\\december.pn", 3,
         {"Z:\\home\\someone\\", "Documents\\letters\\2026\\", "december.pn"}},
        {"Z:\\home\\someone\\Documents\\letters\\2026\\december\\draft.pn", 2,
         {"Z:\\home\\someone\\...\\", "2026\\december\\draft.pn"}},
        {"Z:\\home\\someone\\Documents\\a-very-long-name-of-a-letter.pn", 1, {"Z:\\home\\som...-letter.pn"}},
    };
    // Width is counted in bytes, so a double-byte character takes two units. In the path of 表
    // characters the first line holds 3 + 10 * 2 = 23 units; an eleventh character would need 25
    // and so starts the next line.
    auto bytes = [](const std::string& text) { return int(text.size()); };
    for (const Case& c : cases)
    {
        // The vectors are compared whole, so a surplus empty line fails as well as a wrong break.
        // In the last case one line must do: "Z:\home\som" has 11 bytes, the dots 3 and
        // "-letter.pn" 10, which fills the 24 exactly.
        EXPECT_EQ(c.shown, LayOutPath(c.path, c.lines, 24, bytes)) << c.path;
    }
}

// Every line fits the field; a path the field holds is shown whole, a longer one loses its middle.
TEST_F(DocumentDialogsTest, StatShowsTheCountsAndThePathOverItsLines)
{
    struct Case
    {
        const char* path;
        bool whole;
        const char* picture;
    } cases[] = {
        {"Z:\\abcd\\efghij\\klmnopqrstuvwxyz.pn", true, "stat"},
        {"Z:\\home\\someone\\Documents\\letters\\2026\\december\\手紙の下書き.pn", true, "stat-home"},
        {"Z:\\home\\someone\\Documents\\letters\\2026\\december\\drafts\\old\\older\\oldest\\"
         "kept-for-reference\\another-folder\\手紙の下書きの下書きの下書き.pn",
         false, "stat-long"},
    };
    for (const Case& c : cases)
    {
        Document* document = FormattedDocument("日本語 text\nsecond");
        ASSERT_TRUE(document->SetPath(c.path));
        OpenWindow(document);
        // Some text is put in the message bar beforehand, so that finding it empty after the box
        // proves that it was cleared and had not simply been empty all along.
        MessageBarPrintf("書式設定中...");
        DocumentStatistics expected;
        document->GetBody()->CollectStatistics(&expected);

        // These are filled in by the action below through references. That works because the
        // action runs inside RunModal, while this pass of the loop is still in scope.
        std::string shown[6];
        std::string lines[StatPathLineCount];
        int widest = 0, room = 0;
        WhenBoxAppears("文書情報", [&](HWND box) {
            // The order of the ids is the order of the checks below: half-width characters,
            // full-width characters, lines, paragraphs, pages, flows.
            const int ids[] = {320, 321, 322, 323, 324, 325};
            for (int i = 0; i < 6; ++i)
                shown[i] = ItemText(box, ids[i]);
            HWND first = GetDlgItem(box, StatPathFirstLine);
            RECT field = {};
            GetClientRect(first, &field);
            room = field.right;
            HDC dc = GetDC(first);
            // A DC fresh from GetDC carries the default font, not the control's. The field's own
            // font is selected first, or the widths measured here would not be those of the text
            // on the screen.
            HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(first, WM_GETFONT, 0, 0)));
            for (int n = 0; n < StatPathLineCount; ++n)
            {
                // The path's lines are controls with consecutive ids, counted up from
                // StatPathFirstLine.
                lines[n] = ItemText(box, StatPathFirstLine + n);
                SIZE size = {};
                GetTextExtentPoint32A(dc, lines[n].c_str(), int(lines[n].size()), &size);
                widest = std::max(widest, int(size.cx));
            }
            // The old font goes back before the DC is released, since the selected one belongs to
            // the dialog's control.
            SelectObject(dc, old);
            ReleaseDC(first, dc);
            pn::testing::SaveScreen(shelltest::ScreenPath(c.picture).c_str());
            // The picture and the texts are taken before Enter, because the box is gone once the
            // loop has handled the key.
            PressKey(VK_RETURN);
        });
        EXPECT_EQ(1, Stat(document).RunModal());
        EXPECT_EQ(std::to_string(expected.halfWidthCharacters), shown[0]);
        EXPECT_EQ(std::to_string(expected.fullWidthCharacters), shown[1]);
        // The expected counts come from CollectStatistics, so a miscount there could go unnoticed.
        // This one is known by hand: 日本語 is three full-width characters.
        EXPECT_EQ("3", shown[1]);
        EXPECT_EQ(std::to_string(expected.lines), shown[2]);
        EXPECT_EQ(std::to_string(expected.paragraphs), shown[3]);
        EXPECT_EQ(std::to_string(expected.pages), shown[4]);
        EXPECT_EQ(std::to_string(expected.flows), shown[5]);
        EXPECT_STREQ("", MessageBarText());
        // Joined without anything between them, the lines must give back the path itself, so a
        // character lost or doubled at a break shows.
        const std::string all = lines[0] + lines[1] + lines[2];
        EXPECT_LE(widest, room) << c.path;
        EXPECT_EQ(0u, all.find("Z:\\")) << all;
        if (c.whole)
        {
            EXPECT_EQ(c.path, all);
            // Each line but the last ends at a separator.
            for (int n = 0; n + 1 < StatPathLineCount && !lines[n + 1].empty(); ++n)
                EXPECT_EQ('\\', lines[n].back()) << lines[n];
        }
        else
        {
            EXPECT_NE(std::string::npos, all.find("\\...\\")) << all;
            // The last place where the file name is found must be exactly its own length from the
            // end: the shortening takes folders out of the middle and leaves the name whole.
            EXPECT_EQ(all.size() - std::strlen("手紙の下書きの下書きの下書き.pn"), all.rfind("手紙の下書きの下書きの下書き.pn"));
            EXPECT_FALSE(lines[2].empty());
        }
    }
}

TEST_F(DocumentDialogsTest, StatOfAnUntitledDocumentShowsDashesAndClosingAnswersZero)
{
    Document* document = FormattedDocument("abc");
    std::string first, second;
    WhenBoxAppears("文書情報", [&](HWND box) {
        first = ItemText(box, StatPathFirstLine);
        second = ItemText(box, StatPathSecondLine) + ItemText(box, StatPathThirdLine);
        // The close is posted, not sent, so the box's loop handles it after this action has
        // returned.
        PostMessageA(box, WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(0, Stat(document).RunModal());
    EXPECT_EQ("--", first);
    EXPECT_EQ("", second);

    // Without a document nothing is filled in.
    WhenBoxAppears("文書情報", [&](HWND box) {
        // The variable still holds "--" from the first box, so an empty string afterwards also
        // proves that this action ran.
        first = ItemText(box, StatPagesItem);
        PressKey(VK_ESCAPE);
    });
    EXPECT_EQ(0, Stat(nullptr).RunModal());
    EXPECT_EQ("", first);
}

// Enter makes a line break and leaves the box open; the caret starts at the memo's start.
TEST_F(DocumentDialogsTest, MemoEnterBreaksTheLineAndOkTakesTheText)
{
    // It starts as false, so the test also fails when the idle action below does not get to run.
    bool stillOpen = false;
    WhenBoxAppears("メモ", [&](HWND box) {
        TypeText("追加");
        PressKey(VK_RETURN);
        // Enter is handled by the dialog's loop, so whether the box survived it can be told only
        // once the loop is idle. The window handle is captured by value because the outer action's
        // parameter is gone by then.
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
    // The text taken from the memo belongs to the caller, who gives it back with FreeBlock.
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
    // After a cancel there is nothing to take, so nothing has to be freed either.
    EXPECT_EQ(nullptr, cancelled.TakeText());

    // The limit holds typing back; a memo already longer is kept whole.
    const std::string longMemo(12000, 'm');
    // The memo is already past the typing limit, so the z must be refused, while OK still hands
    // back all 12000 characters.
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
    // The text is 2000 characters longer than the limit, so the paste has to be cut and cannot
    // just happen to fit.
    const std::string pasted(MemoTypedLimit + 2000, 'p');
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, pasted.size() + 1);
    std::memcpy(GlobalLock(memory), pasted.c_str(), pasted.size() + 1);
    GlobalUnlock(memory);
    // From here the clipboard owns the memory, so the test does not free it. Clipboard data has to
    // be movable memory, and CF_TEXT ends with a zero, hence the extra byte above.
    SetClipboardData(CF_TEXT, memory);
    CloseClipboard();

    WhenBoxAppears("メモ", [](HWND box) {
        pn::testing::PressKeyWith('V', {VK_CONTROL});
        TypeText("q");
        // OK is clicked only when the loop is idle, so the paste and the q have been dealt with
        // before the text is taken. The q finds no room after the full paste and must not appear
        // in the result.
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
        // A click of 0 leaves the choice the box starts with, 358. The answer is the id of the
        // checked choice after Enter, and 0 after Escape even when 359 was clicked before.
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
            // The key waits until the loop is idle, so the click has changed the choice before
            // Enter reads it.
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
    // Choice 0 stands for leaving by Cancel, which answers 0. The button 353 is checked from the
    // start, and clicking it again must still answer 353.
    for (int choice : {0, 353, 354, 355, 356})
    {
        bool startsAtParagraphs = false;
        WhenBoxAppears("改行変換", [&](HWND box) {
            startsAtParagraphs = ItemChecked(box, 353);
            if (choice == 0)
                pn::testing::SaveScreen(shelltest::ScreenPath("textform").c_str());
            if (choice != 0)
                ClickItem(box, choice);
            // OK or Cancel follows once the click on the choice has been handled; otherwise the
            // box could close with the earlier choice.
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
