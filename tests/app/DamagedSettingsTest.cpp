// The program started over a settings file that a crash, a hand or another program damaged:
// it starts with clear values, and at its end it keeps every line it did not change.
#include "tests/app/AppTestSupport.h"

#include "shell/Bars.h"
#include "shell/ButtonBar.h"
#include "shell/CustomDialog.h"
#include "shell/HistoryList.h"
#include "shell/Settings.h"

using namespace apptest;
using pn::testing::PressKeyWith;

namespace {

// The damaged bytes are on disk before the program starts. The values are read in a step while it
// runs, and the file is read again after Run has returned.
TEST_F(ApplicationTest, ADamagedSettingsFileStartsWithSoundValuesAndKeepsItsLines)
{
    // The lines are damaged in different ways: numbers beyond 64 bits, a signed hexadecimal,
    // 1e400, nan, lone bytes that form no complete character, overlong names, and a quote or
    // bracket left open.
    const std::string damaged = "[pn3]\r\n"
                                "menu-lines=99999999999999999999999\r\n"
                                "caret-width=-0x10\r\n"
                                "char-over-space=1e400\r\n"
                                "default-header-size=nan\r\n"
                                "button-size=\x81\r\n"
                                "scroll-bar-vertical=\xff\xfe\x80\r\n"
                                "default-kanji-font=" + std::string(5000, 'f') + "\r\n"
                                "file0=" + std::string(40000, 'a') + "\r\n"
                                "file1=\x82\r\n"
                                "search0=\"\r\n"
                                "top-ribbon-0=visible(1) size(99999999999) text-button(\"\\\r\n"
                                "mode-toolbox-0=visible(1) xy(-2147483648, 2147483647) size(-5, 100000)\r\n"
                                "char-toolbox-0=" + std::string(40000, '(') + "\r\n";
    home.WriteBytes("pn.ini", damaged);
    // An ASSERT inside the step leaves only the lambda, not the test. This flag is set after the
    // checks, so it shows that the step got that far.
    bool checked = false;
    Then([&] {
        ASSERT_NE(MainWindow(), nullptr);
        EXPECT_EQ(MenuLines, 50);
        EXPECT_EQ(CaretWidth, 3);
        EXPECT_EQ(CharOverSpace, 0) << "too large to be a number: the standard value";
        EXPECT_EQ(DefaultHeaderSize, 100);
        EXPECT_EQ(ButtonSize, 0);
        EXPECT_EQ(ScrollBarVertical, 0);
        EXPECT_STREQ(DefaultKanjiFont, "ＭＳ ゴシック");
        // The 40000 letters of file0 take no place in the list, so the short name of file1 moves
        // up to index 0.
        EXPECT_STREQ(RecentFiles.GetAt(0), "\x82");
        EXPECT_EQ(GetBar(TopRibbon)->Width(), 40);
        EXPECT_TRUE(pn::testing::SaveScreen(shelltest::ScreenPath("damaged-settings").c_str()));
        checked = true;
        PressKeyWith(VK_F4, {VK_MENU});
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(checked);
    const std::string after = home.ReadBytes("pn.ini");
    // Each line is looked for with its line end, so a value rewritten as 50 or 100, or cut short,
    // would not match.
    for (const char* line : {"menu-lines=99999999999999999999999\r\n", "default-header-size=nan\r\n",
                             "button-size=\x81\r\n"})
        EXPECT_NE(after.find(line), std::string::npos) << line;
}

// The settings editor opened from the File menu: values changed there hold at once, are written
// at the end, and are the values of the next start.
TEST_F(ApplicationTest, SettingsChangedInTheEditorHoldAtOnceAndAfterARestart)
{
    // The step waits for a visible CustomDialog on top; false means it is tried again at a later
    // idle moment. It is copied into the waiting lambda because this call has returned by then.
    auto whenEditorIsUp = [](std::function<void(HWND)> step) {
        pn::testing::WhenIdle([step] {
            DialogBase* top = GetTopModalDialog();
            if (!top || std::strcmp(top->GetTemplateName(), "CustomDialog") != 0 || !IsWindowVisible(top->GetHwnd()))
                return false;
            step(top->GetHwnd());
            return true;
        });
    };
    // The row is scrolled to the top before its rectangle is asked for, since the rectangle
    // follows the scrolling and a row out of view could not be clicked.
    auto pickKey = [](HWND dialog, const char* key) {
        HWND list = GetDlgItem(dialog, CustomKeyList);
        const LRESULT index = SendMessageA(list, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(key));
        ASSERT_GE(index, 0) << key;
        SendMessageA(list, LB_SETTOPINDEX, WPARAM(index), 0);
        RECT row;
        SendMessageA(list, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&row));
        POINT point = {(row.left + row.right) / 2, (row.top + row.bottom) / 2};
        ClientToScreen(list, &point);
        pn::testing::Click(point);
    };
    Then([] {
        PressKeyWith('F', {VK_MENU});
        pn::testing::PressKey('M');
    });
    // The whole field is selected first, so the typed digits replace the old number and are not
    // added to it.
    auto typeInto = [](HWND dialog, const char* text) {
        HWND field = GetDlgItem(dialog, CustomNumberEdit);
        SetFocus(field);
        SendMessageA(field, EM_SETSEL, 0, -1);
        pn::testing::TypeText(text);
    };
    // Picking a key and typing its value are separate steps, so the program becomes idle in
    // between and has taken the click before the number field is filled.
    whenEditorIsUp([&](HWND dialog) { pickKey(dialog, "caret-width"); });
    whenEditorIsUp([&](HWND dialog) { typeInto(dialog, "7"); });
    whenEditorIsUp([&](HWND dialog) { pickKey(dialog, "menu-columns"); });
    whenEditorIsUp([&](HWND dialog) { typeInto(dialog, "2"); });
    whenEditorIsUp([&](HWND) {
        EXPECT_TRUE(pn::testing::SaveScreen(shelltest::ScreenPath("settings-editor-in-program").c_str()));
        pn::testing::PressKey(VK_RETURN);
    });
    // The width is copied while the program still runs: this is the value after the editor closed
    // and before anything is written at the end.
    int widthAtOnce = 0;
    Then([&] {
        widthAtOnce = CaretWidth;
        PressKeyWith(VK_F4, {VK_MENU});
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(widthAtOnce, 7);
    const std::string written = home.ReadBytes("pn.ini");
    EXPECT_NE(written.find("caret-width=7\r\n"), std::string::npos) << written;
    EXPECT_NE(written.find("menu-columns=2\r\n"), std::string::npos) << written;

    FreshScreen();
    int widthAfterRestart = 0;
    int columnsAfterRestart = 0;
    Then([&] {
        widthAfterRestart = CaretWidth;
        columnsAfterRestart = MenuColumns;
        PressKeyWith(VK_F4, {VK_MENU});
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(widthAfterRestart, 7);
    EXPECT_EQ(columnsAfterRestart, 2);
    // The second run changes no setting, so the file must match byte for byte, not just hold the
    // same two values.
    EXPECT_EQ(home.ReadBytes("pn.ini"), written) << "nothing changed: nothing written";
}

} // namespace
