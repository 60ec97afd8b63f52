// The dialog family through real dialog windows: binding and centring, nested modal runs, the
// program's message box as a person answers it, and the number-entry bases.
#include "tests/shell/ShellTestSupport.h"
#include "tests/platform/JapaneseLineEnds.h"
#include "tests/platform/TextInControl.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "editing/ImeControl.h"
#include "shell/About.h"
#include "shell/DefStyle.h"
#include "shell/IndentDialog.h"
#include "shell/LineKindDialog.h"
#include "shell/NumberDialog.h"
#include "shell/NumberEntryDialog.h"
#include "shell/PageSizeDialog.h"
#include "shell/PennMsg.h"

using namespace shelltest;
using pn::testing::PressKey;
using pn::testing::TypeText;
using pn::testing::WhenIdle;
using pn::testing::WhenWindowAppears;

namespace {

// Adds nothing to ShellTest; it only groups the dialog tests under their own name.
class DialogFrameworkTest : public ShellTest
{
};

// The box that is up now: the innermost running modal dialog.
HWND TopDialog()
{
    DialogBase* top = GetTopModalDialog();
    return top != nullptr ? top->GetHwnd() : nullptr;
}

// Waits until the message box is up and does what a person would.
void WhenBoxIsUp(std::function<void(HWND)> action)
{
    // Must be set up before the call that shows the box, because ShowMessage and RunModal do not
    // return until the box is closed. Returning false leaves the watch waiting for a later idle
    // moment; returning true ends it after the action has run once.
    WhenIdle([action] {
        HWND box = TopDialog();
        // The dialog can already be the top one before its window is made or shown, so both are
        // checked before acting on it.
        if (box == nullptr || !IsWindowVisible(box))
            return false;
        action(box);
        return true;
    });
}

// Reads the button positions while the box is up, closes it, and only then compares them, since
// the windows no longer exist after ShowMessage returns.
TEST_F(DialogFrameworkTest, EachStyleShowsItsButtonsCentredInEqualSlots)
{
    struct Case
    {
        UINT style;
        // Expected ids from left to right. The abort, retry, ignore style has no button set of its
        // own here and is expected to fall back to a single OK.
        std::vector<int> buttons;
    } cases[] = {
        {MB_OK, {IDOK}},
        {MB_OKCANCEL, {IDOK, IDCANCEL}},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}},
        {MB_YESNO, {IDYES, IDNO}},
        {MB_ABORTRETRYIGNORE, {IDOK}},
    };
    for (const Case& c : cases)
    {
        std::vector<int> shown;
        std::vector<int> centres;
        int width = 0;
        // Capturing locals by reference works because the action runs inside ShowMessage, while
        // this loop pass is still active.
        WhenBoxIsUp([&](HWND box) {
            shown = ShownButtons(box);
            RECT client;
            GetClientRect(box, &client);
            width = client.right;
            for (int id : shown)
            {
                RECT rect;
                GetWindowRect(GetDlgItem(box, id), &rect);
                // A RECT is laid out as two POINTs, hence the count of 2. This turns screen
                // coordinates into the box's client coordinates, the same system as width.
                MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&rect), 2);
                centres.push_back((rect.left + rect.right) / 2);
            }
            // Escape closes the box for every style in the table, including those that show no
            // Cancel button.
            PressKey(VK_ESCAPE);
        });
        ShowMessage("本文", c.style);
        EXPECT_EQ(c.buttons, shown) << c.style;
        // The client width is shared equally. With a width of 300 and three buttons the slot is
        // 100 and the centres are expected at 50, 150 and 250; one pixel of tolerance covers the
        // integer divisions.
        int slot = width / int(c.buttons.size());
        for (size_t i = 0; i < centres.size(); ++i)
            EXPECT_NEAR(slot / 2 + int(i) * slot, centres[i], 1) << c.style << " button " << i;
    }
}

// Enter answers the first shown button, Escape always Cancel's id.
TEST_F(DialogFrameworkTest, EnterAnswersTheFirstButtonAndEscapeAnswersTwo)
{
    // The Escape rows matter to callers: a yes/no box or a plain OK box can return IDCANCEL
    // although it shows no such button, so an answer other than IDYES must not be taken to be
    // IDNO.
    struct Case
    {
        UINT style;
        UINT key;
        int answer;
    } cases[] = {
        {MB_YESNO | MB_ICONQUESTION, VK_RETURN, IDYES}, {MB_YESNOCANCEL, VK_RETURN, IDYES},
        {MB_OKCANCEL, VK_RETURN, IDOK},                  {MB_OK, VK_RETURN, IDOK},
        {MB_YESNO | MB_ICONQUESTION, VK_ESCAPE, IDCANCEL}, {MB_YESNOCANCEL, VK_ESCAPE, IDCANCEL},
        {MB_OK, VK_ESCAPE, IDCANCEL},
    };
    for (const Case& c : cases)
    {
        WhenBoxIsUp([&](HWND) { PressKey(c.key); });
        EXPECT_EQ(c.answer, ShowMessage("保存しますか?", c.style)) << c.style << " key " << c.key;
    }
}

// Covers the two other ways to answer: Alt with the letter marked in the button's label, and a
// mouse click on the button.
TEST_F(DialogFrameworkTest, MnemonicsAndClicksAnswer)
{
    WhenBoxIsUp([](HWND) { pn::testing::PressKeyWith('N', {VK_MENU}); });
    EXPECT_EQ(IDNO, ShowMessage("閉じますか?", MB_YESNOCANCEL));
    WhenBoxIsUp([](HWND box) {
        RECT rect;
        GetWindowRect(GetDlgItem(box, IDCANCEL), &rect);
        // GetWindowRect gives screen coordinates, and the click goes to the middle of the button
        // in that same system, with no conversion to the box's client area.
        pn::testing::Click({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    });
    EXPECT_EQ(IDCANCEL, ShowMessage("閉じますか?", MB_YESNOCANCEL));
}

// The icon control shows the bitmap the style's icon bits choose: red for stop, blue on white for
// the question, yellow for every other value.
TEST_F(DialogFrameworkTest, IconBitsChooseTheBitmap)
{
    // The last row has no icon bits at all and still expects the yellow bitmap, the same as the
    // exclamation and asterisk styles.
    struct Case
    {
        UINT style;
        COLORREF colour;
    } cases[] = {
        {MB_ICONHAND, RGB(255, 0, 0)},        {MB_ICONQUESTION, RGB(0, 0, 255)}, {MB_ICONEXCLAMATION, RGB(255, 255, 0)},
        {MB_ICONASTERISK, RGB(255, 255, 0)}, {0, RGB(255, 255, 0)},
    };
    for (const Case& c : cases)
    {
        int found = 0;
        WhenBoxIsUp([&](HWND box) {
            // Pending painting has to be done before the pixels are read back, or the count would
            // be taken from an undrawn control.
            UpdateWindow(box);
            HWND iconItem = GetDlgItem(box, MessageIconItem);
            RECT icon;
            GetClientRect(iconItem, &icon);
            EXPECT_EQ(48, icon.right);
            EXPECT_EQ(64, icon.bottom);
            HDC dc = GetDC(iconItem);
            // Each comparison adds 0 or 1, so found is the number of pixels, out of 48 by 64, with
            // exactly the expected colour. The test asks for more than 20, so a few stray pixels
            // are not enough to pass.
            for (int y = 0; y < icon.bottom; ++y)
                for (int x = 0; x < icon.right; ++x)
                    found += GetPixel(dc, x, y) == c.colour;
            ReleaseDC(iconItem, dc);
            PressKey(VK_RETURN);
        });
        ShowMessage("本文", c.style);
        EXPECT_GT(found, 20) << std::hex << c.style;
    }
}

// A dialog that asks a question of its own when its button is pressed.
class Asking : public StdDialog
{
public:
    // The name is the key by which the template is looked up, so it must equal the name in
    // AskingTemplate.
    Asking() : StdDialog("AskingTest") {}
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // For WM_COMMAND the low word of wParam is the control's id; 100 is the first button in
        // AskingItems. Other messages go on to StdDialog, which handles OK and Cancel.
        if (message == WM_COMMAND && LOWORD(wParam) == 100)
        {
            // Runs a second modal loop inside this handler, so the outer dialog's message is not
            // finished until the inner box has been answered.
            answer = ShowMessage("内側", MB_OK);
            return 1;
        }
        return StdDialog::WndProc(message, wParam, lParam);
    }
    // The inner box's result. It stays 0 if the button was never pressed, which the test can tell
    // apart from IDOK.
    int answer = 0;
};

// Id 100 is the one Asking::WndProc waits for, and the &A in its label is what lets the test press
// it with Alt+A.
const PnDialogItem AskingItems[] = {
    {"button", 100, "確認(&A)", BS_PUSHBUTTON | WS_TABSTOP, 7, 7, 50, 14, 0},
    {"button", IDOK, "○了解", BS_DEFPUSHBUTTON | WS_TABSTOP, 61, 30, 40, 14, 0},
    {"button", IDCANCEL, "×取消", BS_PUSHBUTTON | WS_TABSTOP, 105, 30, 40, 14, 0},
};
// The closing 3 is the number of entries in AskingItems and has to change along with that array.
const PnDialogTemplate AskingTemplate = {"AskingTest", "確認", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 0, 152, 51,
                                         "ＭＳ Ｐゴシック", 9, nullptr, nullptr, AskingItems, 3};

// A box opened from inside a modal dialog is owned by that dialog; the tool windows stay off until
// the outermost closes.
TEST_F(DialogFrameworkTest, NestedBoxIsOwnedByTheDialogItWasOpenedFrom)
{
    MakeMainFrame();
    // Registration comes before RunModal because the template is found by name; a name that is not
    // registered makes RunModal return -1.
    PnRegisterDialogTemplate(&AskingTemplate);
    Asking dialog;
    HWND outerWindow = nullptr;
    HWND innerOwner = nullptr;
    int depthInside = 0;
    // First step: remember the outer window, then press Alt+A, which makes the dialog open its
    // inner box.
    WhenBoxIsUp([&](HWND outer) {
        outerWindow = outer;
        pn::testing::PressKeyWith('A', {VK_MENU});
    });
    // Second step, set up in advance as well, since RunModal blocks. It recognises the inner box
    // by its handle differing from outerWindow, so it depends on the first step having run: while
    // outerWindow is null, the outer dialog itself would pass this check.
    WhenIdle([&] {
        HWND inner = TopDialog();
        if (inner == nullptr || inner == outerWindow || !IsWindowVisible(inner))
            return false;
        innerOwner = GetWindow(inner, GW_OWNER);
        depthInside = IsModalDialogRunning() && GetTopModalDialog() != &dialog;
        PressKey(VK_RETURN);
        // Once Enter has closed the inner box, the outer dialog is on top again and this Escape
        // ends it. Without it RunModal would not return.
        WhenBoxIsUp([](HWND) { PressKey(VK_ESCAPE); });
        return true;
    });
    // Escape gives 0 from this StdDialog, whereas the message box gives IDCANCEL for the same key.
    EXPECT_EQ(0, dialog.RunModal());
    EXPECT_EQ(IDOK, dialog.answer);
    EXPECT_EQ(outerWindow, innerOwner);
    EXPECT_TRUE(depthInside);
    // After the outermost dialog closes, the modal state and the list of live dialogs must both be
    // empty, or later dialogs would start from stale entries.
    EXPECT_FALSE(IsModalDialogRunning());
    EXPECT_EQ(nullptr, GetTopModalDialog());
    EXPECT_EQ(nullptr, GetFirstLiveDialog());
}

TEST_F(DialogFrameworkTest, DialogsAreCentredOverTheMainWindow)
{
    HWND frame = MakeMainFrame(200, 100, 500, 400);
    RECT box = {};
    WhenBoxIsUp([&](HWND dialog) {
        // The rectangle has to be taken while the box is up; the main window's can wait, as that
        // window outlives the box.
        GetWindowRect(dialog, &box);
        PressKey(VK_RETURN);
    });
    ShowMessage("本文", MB_OK);
    RECT main;
    GetWindowRect(frame, &main);
    // Centres are compared rather than edges, so the box's own size does not matter. One pixel is
    // allowed for halving odd sums.
    EXPECT_NEAR((main.left + main.right) / 2, (box.left + box.right) / 2, 1);
    EXPECT_NEAR((main.top + main.bottom) / 2, (box.top + box.bottom) / 2, 1);

    // Minimised, the main window no longer counts: the screen does.
    ShowWindow(frame, SW_MINIMIZE);
    // The same box variable is filled again, so the expectations below concern the second showing
    // only.
    WhenBoxIsUp([&](HWND dialog) {
        GetWindowRect(dialog, &box);
        PressKey(VK_RETURN);
    });
    ShowMessage("本文", MB_OK);
    EXPECT_NEAR(GetSystemMetrics(SM_CXSCREEN) / 2, (box.left + box.right) / 2, 1);
    EXPECT_NEAR(GetSystemMetrics(SM_CYSCREEN) / 2, (box.top + box.bottom) / 2, 1);
}

// Near the screen's right edge the box is kept inside the screen.
TEST_F(DialogFrameworkTest, CentringKeepsTheDialogOnTheScreen)
{
    // Centred over this frame the box would pass the right and bottom screen edges, so both
    // directions are tested at once.
    MakeMainFrame(900, 650, 400, 300);
    RECT box = {};
    WhenBoxIsUp([&](HWND dialog) {
        GetWindowRect(dialog, &box);
        PressKey(VK_RETURN);
    });
    ShowMessage("本文", MB_OK);
    // Exact equality: the box is moved back just far enough to touch the edges, not centred on the
    // screen instead.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), box.right);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), box.bottom);
}

// A missing template: -1, and the state is as before.
TEST_F(DialogFrameworkTest, MissingTemplateReturnsMinusOneAndLeavesNoState)
{
    StdDialog missing("NoSuchTemplate");
    EXPECT_EQ(-1, missing.RunModal());
    EXPECT_FALSE(IsModalDialogRunning());
    EXPECT_EQ(nullptr, GetTopModalDialog());
    // The next dialog is not bound to the object that never got a window.
    WhenBoxIsUp([](HWND) { PressKey(VK_RETURN); });
    EXPECT_EQ(IDOK, ShowMessage("本文", MB_OK));
    // Still null after another dialog has run, so that dialog's window was not attached to this
    // object by mistake.
    EXPECT_EQ(nullptr, missing.GetHwnd());
}

// A modeless dialog destroyed by its owner leaves no binding behind.
TEST_F(DialogFrameworkTest, ModelessDialogForgetsItsWindowWhenTheOwnerDestroysIt)
{
    HWND frame = MakeMainFrame();
    // Borrows the message box's template, but with plain StdDialog behaviour, as only the window's
    // lifetime matters here.
    StdDialog modeless("PennMsg");
    modeless.ShowModeless();
    HWND window = modeless.GetHwnd();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(&modeless, GetFirstLiveDialog());
    // Windows destroys owned windows together with their owner, so the dialog goes without any
    // call on the modeless object.
    DestroyWindow(frame);
    // The global would otherwise go on naming the window just destroyed.
    MainFrameHandle = nullptr;
    EXPECT_FALSE(IsWindow(window));
    // The C++ object outlives its window and must report that it has none, rather than return a
    // dead handle.
    EXPECT_EQ(nullptr, modeless.GetHwnd());
    EXPECT_EQ(nullptr, GetFirstLiveDialog());
}

// ShowMessageF cuts a long formatted text at 1023 bytes without splitting a character.
TEST_F(DialogFrameworkTest, FormattedTextIsCutOnACharacterBoundary)
{
    std::string name(1100, 'x');
    // "あ" across the cut: after the two bytes of "「" its lead byte is the 1023rd byte.
    name[1020] = static_cast<char>(0x82);
    name[1021] = static_cast<char>(0xA0);
    std::string shown;
    WhenBoxIsUp([&](HWND box) {
        // Larger than the 1023-byte limit, so any shortening seen comes from ShowMessageF and not
        // from this read.
        char text[2048] = {};
        GetDlgItemTextA(box, MessageTextItem, text, sizeof text);
        shown = text;
        PressKey(VK_RETURN);
    });
    ShowMessageF("「%s」", MB_OK, name.c_str());
    // 2 bytes of the opening bracket plus 1020 of x make 1022. The 1023rd byte would be half a
    // character and is dropped as well, as is everything after it, the closing bracket included.
    EXPECT_EQ(1022u, shown.size());
    EXPECT_EQ(std::string("「") + name.substr(0, 1020), shown);
}

// A message the box's text area does not hold (a long path, a long Japanese sentence) wraps
// where its lines are full, and the box grows for it, wider first, then taller, up to the
// screen: every character is drawn inside the box. A short message keeps the box's own size.
TEST_F(DialogFrameworkTest, LongMessagesWrapAndTheBoxGrowsToShowThemWhole)
{
    MakeMainFrame(60, 40, 900, 680);
    // The size of the box for a short message, the baseline that the long messages must exceed in
    // width.
    RECT plain = {};
    WhenBoxIsUp([&](HWND box) {
        GetWindowRect(box, &plain);
        PressKey(VK_RETURN);
    });
    ShowMessage("本文", MB_OK);

    const std::string path = PathOf250Bytes(), sentence = SentenceOf200Characters();
    // Repeated to be far longer than needed and then cut to 1000 bytes for the last case, which
    // stays below the 1023-byte limit, so the complete text must still arrive in the box.
    std::string tall;
    for (int i = 0; i < 12; ++i)
        tall += sentence;
    struct Case
    {
        std::string format;
        std::string argument;
        UINT style;
        const char* picture;
    } cases[] = {
        {"「%s」の保存に失敗しました。", path, MB_OK | MB_ICONEXCLAMATION, "pennmsg-path"},
        {"%s", sentence, MB_YESNOCANCEL | MB_ICONQUESTION, "pennmsg-sentence"},
        {"%s", tall.substr(0, 1000), MB_OK | MB_ICONHAND, "pennmsg-tall"},
    };
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    for (const Case& c : cases)
    {
        RECT box = {}, client = {}, buttons = {};
        TextInControl look;
        WhenBoxIsUp([&](HWND dialog) {
            GetWindowRect(dialog, &box);
            GetClientRect(dialog, &client);
            // Moves the client area into screen coordinates, so that it can be compared with the
            // button rectangle from GetWindowRect.
            MapWindowPoints(dialog, nullptr, reinterpret_cast<POINT*>(&client), 2);
            // The first shown button stands for the whole row when its position is checked against
            // the text and the box.
            GetWindowRect(GetDlgItem(dialog, ShownButtons(dialog).front()), &buttons);
            // DT_NOPREFIX makes an ampersand count as an ordinary character, which matters for
            // text such as a path.
            look = TextInControl::Of(GetDlgItem(dialog, MessageTextItem),
                                     DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX | DT_EXPANDTABS, GetSysColor(COLOR_BTNFACE));
            pn::testing::SaveScreen(ScreenPath(c.picture).c_str());
            PressKey(VK_ESCAPE);
        });
        ShowMessageF(c.format.c_str(), c.style, c.argument.c_str());
        char expected[1024];
        // wsprintfA writes at most 1024 bytes including the terminator, so the buffer is large
        // enough; the cases stay below that, so the expected text is itself uncut.
        wsprintfA(expected, c.format.c_str(), c.argument.c_str());
        EXPECT_EQ(expected, look.text) << c.picture;
        EXPECT_TRUE(box.left >= screen.left && box.top >= screen.top && box.right <= screen.right &&
                    box.bottom <= screen.bottom)
            << c.picture;
        // The height is not compared, because a message may fit by widening alone.
        EXPECT_GT(box.right - box.left, plain.right - plain.left) << c.picture;
        // The buttons stay below the text, inside the box.
        EXPECT_GE(buttons.top, look.control.bottom) << c.picture;
        EXPECT_LE(buttons.bottom, client.bottom) << c.picture;
        look.ExpectWholeInside(client, c.picture);
    }
}

class Percent : public NumberEntryDialog
{
public:
    Percent() : NumberEntryDialog("NumberTest") {}
    bool IsValid(int value) override
    {
        // Keeps each value the base class asks about, so the test can see how the typed text was
        // turned into a number.
        seen.push_back(value);
        return value >= 1 && value <= 100;
    }
    std::vector<int> seen;
};

class Split : public TwoNumberDialog
{
public:
    Split() : TwoNumberDialog("TwoNumberTest") {}
    bool IsValid(int value, int which) override
    {
        // Each field is judged together with the other one: 100 with 10 gives 1000 and passes, 100
        // with 11 gives 1100 and fails. If the other value is zero or negative, 1 takes its place,
        // so that only this field's own range decides.
        int other = which == 1 ? GetSecondValue() : GetFirstValue();
        return value >= 1 && value <= 100 && value * (other > 0 ? other : 1) <= 1000;
    }
};

// Shared by both number templates, so a change here alters both dialogs. The labels use id -1
// because no code looks them up.
const PnDialogItem NumberItems[] = {
    {"static", -1, "倍率(&S):", SS_LEFT, 7, 9, 40, 8, 0},
    {"edit", FirstNumberEdit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 50, 7, 40, 12, 0},
    {"static", -1, "列(&C):", SS_LEFT, 7, 25, 40, 8, 0},
    {"edit", SecondNumberEdit, "", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 50, 23, 40, 12, 0},
    {"button", IDOK, "○了解", BS_DEFPUSHBUTTON | WS_TABSTOP, 47, 44, 40, 14, 0},
    {"button", IDCANCEL, "×取消", BS_PUSHBUTTON | WS_TABSTOP, 91, 44, 40, 14, 0},
};
const PnDialogTemplate NumberTemplate = {"NumberTest", "数値", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 0, 138, 65,
                                         "ＭＳ Ｐゴシック", 9, nullptr, nullptr, NumberItems, 6};
// Same items and size under another name, so that Split and Percent each find a template of their
// own.
const PnDialogTemplate TwoNumberTemplate = {"TwoNumberTest", "分割", WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 0, 138,
                                            65, "ＭＳ Ｐゴシック", 9, nullptr, nullptr, NumberItems, 6};

bool OkEnabled(HWND dialog)
{
    return IsWindowEnabled(GetDlgItem(dialog, IDOK)) != FALSE;
}

// Typing -1 arrives in IsValid as 65535, the low 16 bits, which is outside 1 to 100 and turns OK
// off. An empty field turns it off too, and a valid number turns it on again.
TEST_F(DialogFrameworkTest, NumberEntryGivesTheLow16BitsAndEnablesOkForValidNumbers)
{
    PnRegisterDialogTemplate(&NumberTemplate);
    Percent dialog;
    dialog.SetValue(50);
    // Each flag starts as the opposite of what is expected, so a step that never runs fails the
    // test.
    bool okForMinusOne = true, okForEmpty = true, okForFifty = false;
    WhenBoxIsUp([&](HWND box) {
        SetFocus(GetDlgItem(box, FirstNumberEdit));
        // Selects the whole text, so that the typing replaces the initial 50 instead of adding to
        // it.
        SendDlgItemMessageA(box, FirstNumberEdit, EM_SETSEL, 0, -1);
        TypeText("-1");
        // The keys take effect only once the dialog's message loop has handled them, so each look
        // at the OK button waits for the next idle moment. box is captured by value because the
        // outer action has returned by then; the other captures live until RunModal returns.
        WhenIdle([&, box] {
            okForMinusOne = OkEnabled(box);
            // Two backspaces for the two characters of -1, leaving the field empty.
            PressKey(VK_BACK);
            PressKey(VK_BACK);
            WhenIdle([&, box] {
                okForEmpty = OkEnabled(box);
                // Full-width digits, as typed with a Japanese input method, must be read as the
                // number 50.
                TypeText("５０");
                WhenIdle([&, box] {
                    okForFifty = OkEnabled(box);
                    PressKey(VK_RETURN);
                    return true;
                });
                return true;
            });
            return true;
        });
    });
    EXPECT_EQ(IDOK, dialog.RunModal());
    EXPECT_NE(dialog.seen.end(), std::find(dialog.seen.begin(), dialog.seen.end(), 65535));
    EXPECT_FALSE(okForMinusOne);
    EXPECT_FALSE(okForEmpty);
    EXPECT_TRUE(okForFifty);
    EXPECT_EQ(50, dialog.GetValue());
    EXPECT_TRUE(dialog.HasValue());
}

// Both fields count: correcting one field leaves OK off while the other is still wrong.
TEST_F(DialogFrameworkTest, TwoNumbersEnableOkOnlyWhenBothAreValid)
{
    PnRegisterDialogTemplate(&TwoNumberTemplate);
    Split dialog;
    dialog.SetValues(5, 2);
    // The states in order: 5 and 2 are valid; 5 and 200 are not; 4 and 200 are still not, because
    // 200 is above 100 although 4 times 200 is only 800; 4 and 20 are valid again.
    std::vector<bool> okStates;
    // Selects everything in the field before typing, so the new text takes the place of the old.
    auto replace = [](HWND box, int id, const char* text) {
        SetFocus(GetDlgItem(box, id));
        SendDlgItemMessageA(box, id, EM_SETSEL, 0, -1);
        TypeText(text);
    };
    WhenBoxIsUp([&](HWND box) {
        okStates.push_back(OkEnabled(box));
        replace(box, SecondNumberEdit, "200");
        WhenIdle([&, box] {
            okStates.push_back(OkEnabled(box));
            replace(box, FirstNumberEdit, "4");
            WhenIdle([&, box] {
                okStates.push_back(OkEnabled(box));
                PressKey(VK_RETURN);  // the disabled default only beeps
                // The dialog must still be open at this point, since the next step types into it;
                // the Enter before it must have had no effect.
                WhenIdle([&, box] {
                    replace(box, SecondNumberEdit, "20");
                    WhenIdle([&, box] {
                        okStates.push_back(OkEnabled(box));
                        PressKey(VK_RETURN);
                        return true;
                    });
                    return true;
                });
                return true;
            });
            return true;
        });
    });
    EXPECT_EQ(IDOK, dialog.RunModal());
    EXPECT_EQ((std::vector<bool>{true, false, false, true}), okStates);
    // The values are read after the dialog has closed, so they must outlive its edit controls.
    EXPECT_EQ(4, dialog.GetFirstValue());
    EXPECT_EQ(20, dialog.GetSecondValue());
}

// The IME is closed from before the box's window exists until after its run, then reopened.
TEST_F(DialogFrameworkTest, MessageBoxClosesTheImeWhileShown)
{
    ImeAttach(MakeMainFrame());
    SetImeOpen(true);
    // Starts as true so that the test fails if the action never runs.
    bool openWhileShown = true;
    WhenBoxIsUp([&](HWND) {
        openWhileShown = IsImeOpen();
        PressKey(VK_RETURN);
    });
    ShowMessage("本文", MB_OK);
    EXPECT_FALSE(openWhileShown);
    EXPECT_TRUE(IsImeOpen());
    // Second half: a guard that finds the IME closed must not open it on leaving. The inner braces
    // end the guard's life before the last check.
    SetImeOpen(false);
    {
        ImeGuard guard;
        EXPECT_FALSE(IsImeOpen());
    }
    EXPECT_FALSE(IsImeOpen()) << "a closed IME stays closed";
    ResetImeControl();
}

// Saves a picture of two typical boxes and has no expectation of its own; the answers to the boxes
// are ignored.
TEST_F(DialogFrameworkTest, MessageBoxesLookRight)
{
    MakeMainFrame(60, 40, 900, 680);
    WhenBoxIsUp([](HWND) {
        pn::testing::SaveScreen(ScreenPath("pennmsg-yesnocancel").c_str());
        PressKey(VK_ESCAPE);
    });
    ShowMessage("「新規文書1」は変更されています。保存しますか?", MB_YESNOCANCEL | MB_ICONQUESTION);
    WhenBoxIsUp([](HWND) {
        pn::testing::SaveScreen(ScreenPath("pennmsg-stop").c_str());
        PressKey(VK_RETURN);
    });
    ShowMessage("ファイル「C:\\文書\\手紙.pn」の書き込みに失敗しました。", MB_OK | MB_ICONHAND);
}

// A message that wraps in the box's own width keeps the rules for the ends of Japanese lines:
// no line begins with 「、」 or 「」」, none ends with 「「」, and every character is shown.
TEST_F(DialogFrameworkTest, AWrappedMessageKeepsTheRulesForTheEndsOfLines)
{
    MakeMainFrame(60, 40, 900, 680);
    struct Case
    {
        const char* text;
        const char* picture;
    } cases[] = {
        {"選択範囲が大きすぎるため、コピーできません。", "pennmsg-kinsoku-copy"},
        {"変更を保存できません。「手紙」は読み取り専用です。", "pennmsg-kinsoku-brackets"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> lines;
        WhenBoxIsUp([&](HWND dialog) {
            HWND text = GetDlgItem(dialog, MessageTextItem);
            RECT area = {};
            GetWindowRect(text, &area);
            // Needed only for its device context, in which text is measured; nothing is drawn, so
            // one pixel is enough.
            Canvas measure(1, 1);
            // Line breaks depend on the font, so the control's own font is selected for measuring.
            HGDIOBJ old = SelectObject(measure.dc(), reinterpret_cast<HFONT>(SendMessageA(text, WM_GETFONT, 0, 0)));
            // The lines are worked out from the text, the font and the control's width, not read
            // back from the screen.
            lines = LinesOf(measure.dc(), c.text, area.right - area.left, DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX);
            // The font belongs to the control, so it is taken out of the context before the canvas
            // goes away.
            SelectObject(measure.dc(), old);
            pn::testing::SaveScreen(ScreenPath(c.picture).c_str());
            PressKey(VK_RETURN);
        });
        ShowMessage(c.text, MB_OK | MB_ICONEXCLAMATION);
        // With a single line the checks on line ends below would pass without testing anything.
        ASSERT_GE(lines.size(), 2u) << c.picture;
        std::string joined;
        for (size_t n = 0; n < lines.size(); ++n)
        {
            joined += lines[n];
            // The first line is exempt from the beginning rule and the last from the ending rule,
            // as no break was made there.
            EXPECT_FALSE(n > 0 && BeginsWithClosingMark(lines[n])) << c.picture << ": " << lines[n];
            EXPECT_FALSE(n + 1 < lines.size() && EndsWithOpeningMark(lines[n])) << c.picture << ": " << lines[n];
        }
        // Joining the lines must give the text back exactly, so no character was lost or repeated
        // at a break.
        EXPECT_EQ(c.text, joined) << c.picture;
    }
}

} // namespace

namespace {

// Counts the close timer's messages and still passes them on, so About behaves as it does without
// the counter.
class TimedAbout : public About
{
public:
    explicit TimedAbout(int kind) : About(kind) {}
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_TIMER && wParam == AboutCloseTimerId)
            ++ticks;
        return About::WndProc(message, wParam, lParam);
    }
    int ticks = 0;
};

// Only the start-up box gets the five-second timer, once; stopping it kills the timer.
TEST_F(DialogFrameworkTest, AboutCloseTimerRunsOnlyForTheStartUpBox)
{
    // Kind 1 is the start-up box; kind 2 must ignore the request for a timer.
    for (int kind : {1, 2})
    {
        TimedAbout about(kind);
        about.ShowModeless();
        ASSERT_NE(nullptr, about.GetHwnd());
        about.StartCloseTimer();
        // The repeated call must not lead to a second tick.
        about.StartCloseTimer();
        EXPECT_EQ(kind == 1, about.HasCloseTimer());
        // 4999 and then 2 milliseconds step across the five-second mark: no tick before it, one
        // just after it for kind 1.
        pn::testing::RunFor(4999);
        EXPECT_EQ(0, about.ticks);
        pn::testing::RunFor(2);
        EXPECT_EQ(kind == 1 ? 1 : 0, about.ticks) << kind;
        about.StopCloseTimer();
        // Ten more seconds would bring further ticks if the timer were still running.
        pn::testing::RunFor(10000);
        EXPECT_EQ(kind == 1 ? 1 : 0, about.ticks) << kind;
    }
}

// Number fields, buttons and message boxes take their keys plain: they have no input context,
// whatever the input method's status. Name fields keep it and compose.
TEST_F(DialogFrameworkTest, NumberFieldsAndButtonsHaveNoInputContextAndNameFieldsHaveIt)
{
    struct Case
    {
        const char* name;
        // A factory rather than a finished dialog, so that each one is built only when its turn
        // comes and is gone before the next.
        std::function<std::unique_ptr<DialogBase>()> make;
        std::vector<int> plain;
        std::vector<int> composing;
    };
    const Case cases[] = {
        {"line spacing", [] { return std::make_unique<NumberDialog>("LineDistDlg", 0, 1000, 50); }, {FirstNumberEdit, IDOK}, {}},
        {"indents", [] { return std::make_unique<IndentDialog>(360, -180, 0); },
         {IndentDialog::FirstLineItem, IndentDialog::StartItem, IndentDialog::EndItem}, {}},
        {"paper", [] { return std::make_unique<PageSizeDialog>(1, 4209, 2976, 283, 283, 283, 283, 0); },
         {PaperHeightEdit, PaperWidthEdit, TopMarginEdit, BottomMarginEdit, RightMarginEdit, LeftMarginEdit}, {}},
        {"frame line kind", [] { return std::make_unique<FBorderDlg>(0, 0, 0, 0); }, {LineKindDialog::WidthItem}, {}},
        {"message box", [] { return std::make_unique<PennMsg>("保存しますか?", MB_YESNOCANCEL); }, {IDYES, IDNO, IDCANCEL}, {}},
        {"style name", [] { return std::make_unique<DefCharStyle>("見出し"); }, {IDOK}, {DefStyle::NameItem}},
    };
    for (const Case& c : cases)
    {
        std::unique_ptr<DialogBase> dialog = c.make();
        // The ids that break the rule are collected, so a failure names the controls and not
        // merely a count.
        std::vector<int> withContext, withoutContext;
        // Waits for a window of the standard dialog class. Like the other watches, it must be set
        // up before RunModal blocks.
        WhenWindowAppears(WC_DIALOG, nullptr, [&](HWND box) {
            for (int id : c.plain)
                if (ImmGetContext(GetDlgItem(box, id)) != nullptr)
                    withContext.push_back(id);
            for (int id : c.composing)
                if (ImmGetContext(GetDlgItem(box, id)) == nullptr)
                    withoutContext.push_back(id);
            // Each dialog is left with Escape; its result is not used.
            PressKey(VK_ESCAPE);
        });
        dialog->RunModal();
        EXPECT_EQ(std::vector<int>{}, withContext) << c.name;
        EXPECT_EQ(std::vector<int>{}, withoutContext) << c.name;
    }
}

} // namespace
