// The system controls as dialogs use them: notifications, checks, edit limits and double-byte
// text, list sorting and selection, the combo box's edit part, subclassing, the clipboard.
#include "tests/platform/DialogTestSupport.h"

#include "platform/controls/ListItems.h"
#include "platform/dialogs/DialogFont.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

using namespace dialogtest;

namespace {

// WS_GROUP on 1005 opens the radio group and WS_GROUP on 1010 ends it. Reordering the items or
// dropping one of these flags changes which buttons an automatic radio click clears, and the order
// also sets the path of the Tab key.
const PnDialogItem kItems[] = {
    {"edit", 1200, "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 7, 7, 80, 12, 0},
    {"listbox", 1000, "", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT, 7, 24, 80, 40, 0},
    {"combobox", 1007, "", WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL, 95, 7, 70, 60, 0},
    {"button", 1005, "はい", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 95, 24, 30, 10, 0},
    {"button", 1006, "いいえ", BS_AUTORADIOBUTTON, 130, 24, 30, 10, 0},
    {"button", 1010, "保存する", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 95, 38, 60, 10, 0},
    {"static", 1001, "", SS_LEFT, 95, 50, 70, 8, 0},
    {"button", IDOK, "○了解", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 80, 70, 40, 14, 0},
    {"button", IDCANCEL, "×取消", BS_PUSHBUTTON | WS_TABSTOP, 124, 70, 40, 14, 0},
};

const PnDialogTemplate kControls = {
    "ControlsDialog", "設定", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 20, 20, 171, 91, "ＭＳ Ｐゴシック", 10,
    nullptr, nullptr, kItems, int(sizeof kItems / sizeof kItems[0])};

// Gives each test a new modeless dialog made from kControls. The dialog procedure's record is
// emptied once the dialog has settled, so that the notices a test reads come from its own actions.
class ControlsTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        Register(&kControls);
        // The dialog has to outlive its OK and Cancel buttons: some tests press Cancel and then go
        // on using the controls.
        proc.endOnOkCancel = false;
        dialog = CreateDialogParamA(nullptr, "ControlsDialog", nullptr, &TestProc, 0);
        ASSERT_NE(nullptr, dialog);
        Pump(dialog);
        proc.heard.clear();
    }
    HWND Item(int id) { return GetDlgItem(dialog, id); }
    // Simulated keys and mouse input wait in the queue, so a test settles before it looks at their
    // effects. Sent messages, such as those behind SetDlgItemTextA, act at once and need no
    // settling.
    void Settle() { Pump(dialog); }

    HWND dialog = nullptr;
};

// ---------------------------------------------------------------- buttons

TEST_F(ControlsTest, ClickingAButtonNotifiesOnReleaseInside)
{
    Click(Item(IDCANCEL));
    Settle();
    EXPECT_EQ(std::vector<int>{IDCANCEL}, Commands(proc));

    // Pressed, then released outside: no click.
    proc.heard.clear();
    POINT inside = CentreOf(Item(IDCANCEL));
    pn::testing::MouseMove(inside);
    pn::testing::MouseDown(inside);
    // The pointer leaves the button while the mouse button is still down. Where the release
    // happens decides whether the press counts as a click.
    pn::testing::MouseMove(POINT{inside.x + 200, inside.y + 200});
    pn::testing::MouseUp(POINT{inside.x + 200, inside.y + 200});
    Settle();
    EXPECT_TRUE(Commands(proc).empty());
}

TEST_F(ControlsTest, SpaceClicksTheFocusedButtonAndDisabledButtonsIgnoreClicks)
{
    SetFocus(Item(1010));
    // Item 1010 is an automatic check box, so Space both toggles it from 0 to 1 and sends its
    // command.
    Press(VK_SPACE);
    Settle();
    EXPECT_EQ(1u, IsDlgButtonChecked(dialog, 1010));
    EXPECT_EQ(std::vector<int>{1010}, Commands(proc));

    proc.heard.clear();
    // The box stays checked from the first half. A click that got through would turn it back to 0,
    // so the unchanged 1 shows that it was ignored.
    EnableWindow(Item(1010), FALSE);
    Click(Item(1010));
    Settle();
    EXPECT_EQ(1u, IsDlgButtonChecked(dialog, 1010));
    EXPECT_TRUE(Commands(proc).empty());
}

TEST_F(ControlsTest, AutoRadioClickClearsItsGroupButSetCheckDoesNot)
{
    CheckDlgButton(dialog, 1005, BST_CHECKED);
    CheckDlgButton(dialog, 1006, BST_CHECKED);
    // BM_SETCHECK neither clears mates nor notifies.
    EXPECT_EQ(1u, IsDlgButtonChecked(dialog, 1005));
    EXPECT_EQ(1u, IsDlgButtonChecked(dialog, 1006));
    Settle();
    EXPECT_TRUE(Commands(proc).empty());

    // Both buttons are checked at this point. Clicking one that is already checked still has to
    // clear its mate and send its command.
    Click(Item(1005));
    Settle();
    EXPECT_EQ(1u, IsDlgButtonChecked(dialog, 1005));
    EXPECT_EQ(0u, IsDlgButtonChecked(dialog, 1006));
    // The check box after the next WS_GROUP is not a mate.
    CheckDlgButton(dialog, 1010, BST_CHECKED);
    Click(Item(1006));
    Settle();
    EXPECT_EQ(0u, IsDlgButtonChecked(dialog, 1005));
    EXPECT_EQ(1u, IsDlgButtonChecked(dialog, 1010));
    // The record is not cleared between the two clicks, so it holds both commands in order.
    EXPECT_EQ((std::vector<int>{1005, 1006}), Commands(proc));
}

TEST_F(ControlsTest, ButtonsAnswerTheirDialogCodes)
{
    EXPECT_EQ(DLGC_BUTTON | DLGC_DEFPUSHBUTTON, SendMessageA(Item(IDOK), WM_GETDLGCODE, 0, 0));
    EXPECT_EQ(DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, SendMessageA(Item(IDCANCEL), WM_GETDLGCODE, 0, 0));
    EXPECT_EQ(DLGC_BUTTON | DLGC_RADIOBUTTON, SendMessageA(Item(1005), WM_GETDLGCODE, 0, 0));
    EXPECT_EQ(DLGC_BUTTON, SendMessageA(Item(1010), WM_GETDLGCODE, 0, 0));
    EXPECT_EQ(DLGC_STATIC, SendMessageA(Item(1001), WM_GETDLGCODE, 0, 0));
    // The dialog manager moves the default button with BM_SETSTYLE, so the dialog code has to
    // follow the current style and not the one given in the template.
    SendMessageA(Item(IDCANCEL), BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    EXPECT_EQ(DLGC_BUTTON | DLGC_DEFPUSHBUTTON, SendMessageA(Item(IDCANCEL), WM_GETDLGCODE, 0, 0));
}

TEST_F(ControlsTest, OwnerDrawnButtonAsksItsParentToDraw)
{
    static const PnDialogItem items[] = {{"button", 1010, "", BS_OWNERDRAW, 4, 4, 24, 28, 0}};
    static const PnDialogTemplate drawn = {"DrawnDialog", "", WS_POPUP | WS_VISIBLE, 0, 0, 0, 40, 40, nullptr, 0,
                                           nullptr, nullptr, items, 1};
    Register(&drawn);
    UINT drawnId = 0;
    RECT drawnRect{};
    HDC drawnDc = nullptr;
    proc.extra = [&](HWND, UINT message, WPARAM, LPARAM lParam) {
        // The structure behind lParam is valid only while the message is handled, so the lambda
        // copies out the values the test checks later.
        if (message != WM_DRAWITEM) return;
        auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        drawnId = item->CtlID;
        drawnRect = item->rcItem;
        drawnDc = item->hDC;
    };
    HWND box = CreateDialogParamA(nullptr, "DrawnDialog", nullptr, &TestProc, 0);
    Pump(box);
    EXPECT_EQ(1010u, drawnId);
    EXPECT_NE(nullptr, drawnDc);
    RECT client;
    GetClientRect(GetDlgItem(box, 1010), &client);
    // The rectangle handed to the parent covers the button's whole client area, in the button's
    // own coordinates.
    EXPECT_TRUE(EqualRect(&client, &drawnRect));
    proc.heard.clear();
    // An owner-drawn button only leaves the drawing to its parent; a click still arrives as an
    // ordinary command.
    Click(GetDlgItem(box, 1010));
    Pump(box);
    EXPECT_EQ(std::vector<int>{1010}, Commands(proc));
    DestroyWindow(box);
}

TEST_F(ControlsTest, StaticsAreTransparentToTheMouse)
{
    SetDlgItemTextA(dialog, 1001, "ヘルプの文");
    EXPECT_EQ("ヘルプの文", Text(Item(1001)));
    POINT centre = CentreOf(Item(1001));
    // WM_NCHITTEST takes screen coordinates, which is what CentreOf yields, as the same point
    // serves for the click below.
    EXPECT_EQ(HTTRANSPARENT, SendMessageA(Item(1001), WM_NCHITTEST, 0, MAKELPARAM(centre.x, centre.y)));
    // The click is aimed at a screen point and not at a window. The static answers HTTRANSPARENT,
    // so the dialog beneath must receive the button press.
    Click(centre);
    Settle();
    bool dialogHeard = false;
    for (const Heard& h : proc.heard) dialogHeard |= h.message == WM_LBUTTONDOWN;
    EXPECT_TRUE(dialogHeard);
}

// ---------------------------------------------------------------- edits

TEST_F(ControlsTest, EditNotifiesUpdateThenChangeForTypingAndForProgramText)
{
    SetFocus(Item(1200));
    Settle();
    proc.heard.clear();
    // One single-byte and one double-byte character: each gives one pair of notices, so the two
    // bytes of the second must not count as two changes.
    Type("aあ");
    Settle();
    EXPECT_EQ((std::vector<int>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}), NoticeCodes(proc, 1200));
    EXPECT_EQ("aあ", Text(Item(1200)));
    proc.heard.clear();
    // Text set by the program notifies inside the call, so the codes are there without settling
    // first.
    SetDlgItemTextA(dialog, 1200, "12");
    EXPECT_EQ((std::vector<int>{EN_UPDATE, EN_CHANGE}), NoticeCodes(proc, 1200));
}

TEST_F(ControlsTest, EditLimitCountsBytesAndAppliesToTypingOnly)
{
    // The limit counts bytes: two double-byte characters fill the 4 bytes, and the third is
    // refused with EN_MAXTEXT.
    SendDlgItemMessageA(dialog, 1200, EM_LIMITTEXT, 4, 0);
    SetFocus(Item(1200));
    Type("あいう");
    Settle();
    EXPECT_EQ("あい", Text(Item(1200)));
    std::vector<int> codes = NoticeCodes(proc, 1200);
    EXPECT_NE(std::find(codes.begin(), codes.end(), EN_MAXTEXT), codes.end());
    Type("x");
    Settle();
    EXPECT_EQ("あい", Text(Item(1200)));
    // A full edit with one byte free takes no half character.
    SendDlgItemMessageA(dialog, 1200, EM_LIMITTEXT, 5, 0);
    // The edit holds 4 bytes and may hold 5. The double-byte character would make 6 and is refused
    // whole; the x makes 5 and fits.
    Type("うx");
    Settle();
    EXPECT_EQ("あいx", Text(Item(1200)));
    // These 8 characters take 16 bytes, far over the limit of 5, but text set by the program is
    // not limited.
    SetDlgItemTextA(dialog, 1200, "もっと長い文字列");
    EXPECT_EQ("もっと長い文字列", Text(Item(1200)));
}

TEST_F(ControlsTest, EditCaretBackspaceAndDeleteStepOverDoubleByteCharacters)
{
    SetFocus(Item(1200));
    // The text is 6 bytes long with the caret at 6. The two Left keys move it to 5 and then, over
    // a whole double-byte character, to 3.
    Type("aあいb");
    Press(VK_LEFT);
    Press(VK_LEFT);
    // Backspace at 3 removes both bytes of the character before it and leaves the caret at 1,
    // where Delete then removes the next double-byte character. That is why the selection ends as
    // 1, 1.
    Press(VK_BACK);
    Settle();
    EXPECT_EQ("aいb", Text(Item(1200)));
    Press(VK_DELETE);
    Settle();
    EXPECT_EQ("ab", Text(Item(1200)));
    DWORD start = 0, end = 0;
    SendDlgItemMessageA(dialog, 1200, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(1u, start);
    EXPECT_EQ(1u, end);
}

TEST_F(ControlsTest, EditSelectionByKeysAndReplaceSel)
{
    SetFocus(Item(1200));
    Type("漢字かな");
    Press(VK_HOME);
    PressWith(VK_SHIFT, VK_RIGHT);
    PressWith(VK_SHIFT, VK_RIGHT);
    Settle();
    // With no pointers to fill, the selection comes back packed in the result, as byte offsets:
    // two double-byte characters give 0 and 4.
    LRESULT selection = SendDlgItemMessageA(dialog, 1200, EM_GETSEL, 0, 0);
    EXPECT_EQ(0, LOWORD(selection));
    EXPECT_EQ(4, HIWORD(selection));
    SendDlgItemMessageA(dialog, 1200, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("仮名"));
    EXPECT_EQ("仮名かな", Text(Item(1200)));
    // The range 0 to -1 selects the whole text, so the typed z replaces all of it.
    SendDlgItemMessageA(dialog, 1200, EM_SETSEL, 0, -1);
    Type("z");
    Settle();
    EXPECT_EQ("z", Text(Item(1200)));
}

TEST_F(ControlsTest, EditMouseSelectsByDragging)
{
    SetDlgItemTextA(dialog, 1200, "abcdefgh");
    RECT rect;
    GetWindowRect(Item(1200), &rect);
    int y = (rect.top + rect.bottom) / 2;
    pn::testing::MouseMove(POINT{rect.left + 3, y});
    pn::testing::MouseDown(POINT{rect.left + 3, y});
    // The drag ends inside the edit but to the right of the text, so the selection stops at the
    // text's end, 8.
    pn::testing::MouseMove(POINT{rect.right - 3, y});
    pn::testing::MouseUp(POINT{rect.right - 3, y});
    Settle();
    EXPECT_EQ(Item(1200), GetFocus());
    LRESULT selection = SendDlgItemMessageA(dialog, 1200, EM_GETSEL, 0, 0);
    EXPECT_EQ(0, LOWORD(selection));
    EXPECT_EQ(8, HIWORD(selection));
}

TEST_F(ControlsTest, EditCutCopyPasteThroughTheClipboard)
{
    SetFocus(Item(1200));
    Type("コピー元");
    Settle();
    // Six bytes are the first three double-byte characters; the fourth stays behind when the
    // selection is cut.
    SendDlgItemMessageA(dialog, 1200, EM_SETSEL, 0, 6);
    PressWith(VK_CONTROL, 'C');
    Settle();
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The clipboard keeps ownership of this memory, so the test locks and unlocks it but does not
    // free it.
    HGLOBAL memory = static_cast<HGLOBAL>(GetClipboardData(CF_TEXT));
    ASSERT_NE(nullptr, memory);
    // The terminating NUL is counted.
    EXPECT_EQ(7u, GlobalSize(memory));
    EXPECT_STREQ("コピー", static_cast<const char*>(GlobalLock(memory)));
    GlobalUnlock(memory);
    CloseClipboard();

    // Copying left the selection in place, so the cut takes the same three characters.
    PressWith(VK_CONTROL, 'X');
    Settle();
    EXPECT_EQ("元", Text(Item(1200)));
    // The cut leaves the caret in front of the remaining character; End moves it behind, so that
    // the paste is appended.
    Press(VK_END);
    PressWith(VK_CONTROL, 'V');
    Settle();
    EXPECT_EQ("元コピー", Text(Item(1200)));
    SendMessageA(Item(1200), WM_PASTE, 0, 0);
    EXPECT_EQ("元コピーコピー", Text(Item(1200)));
}

TEST_F(ControlsTest, ReadOnlyEditRefusesTyping)
{
    // Read-only stops the user's typing, but not text set by the program.
    SendDlgItemMessageA(dialog, 1200, EM_SETREADONLY, TRUE, 0);
    SetFocus(Item(1200));
    Type("abc");
    Settle();
    EXPECT_EQ("", Text(Item(1200)));
    SetDlgItemTextA(dialog, 1200, "表示だけ");
    EXPECT_EQ("表示だけ", Text(Item(1200)));
}

// A window procedure has no context argument, so the edit's previous procedure is kept here for
// SwallowingEdit to call.
LRESULT (*originalEdit)(HWND, UINT, WPARAM, LPARAM) = nullptr;

// Drops the keyboard and mouse messages by answering 0 and passes the rest to the edit's own
// procedure. WM_SETTEXT is among those passed on, so the program can still change the text.
LRESULT SwallowingEdit(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETCURSOR:
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: return 0;
    default: return CallWindowProcA(originalEdit, hwnd, message, wParam, lParam);
    }
}

TEST_F(ControlsTest, SubclassedEditStillTakesProgramText)
{
    originalEdit = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(Item(1200), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SwallowingEdit)));
    ASSERT_NE(nullptr, originalEdit);
    SetFocus(Item(1200));
    Type("typed");
    Click(Item(1200));
    Settle();
    EXPECT_EQ("", Text(Item(1200)));
    SetDlgItemTextA(dialog, 1200, "100 mm");
    EXPECT_EQ("100 mm", Text(Item(1200)));
    // The edit may send other notices, such as those for the focus, so only these two codes are
    // compared. One pair means that the swallowed typing changed nothing.
    EXPECT_EQ((std::vector<int>{EN_UPDATE, EN_CHANGE}), [&] {
        std::vector<int> codes;
        for (int code : NoticeCodes(proc, 1200))
            if (code == EN_UPDATE || code == EN_CHANGE) codes.push_back(code);
        return codes;
    }());
}

TEST_F(ControlsTest, MultiLineEditKeepsCrLfAndTakesLineFeedAsABreak)
{
    static const PnDialogItem items[] = {
        {"edit", 1300, "", WS_BORDER | ES_MULTILINE | ES_WANTRETURN | WS_TABSTOP, 4, 4, 100, 40, 0}};
    static const PnDialogTemplate memo = {"MemoDialog", "", WS_POPUP | WS_VISIBLE, 0, 0, 0, 110, 50, "ＭＳ Ｐゴシック", 9,
                                          nullptr, nullptr, items, 1};
    Register(&memo);
    HWND box = CreateDialogParamA(nullptr, "MemoDialog", nullptr, &TestProc, 0);
    Pump(box);
    HWND edit = GetDlgItem(box, 1300);
    SetFocus(edit);
    Type("一");
    Press(VK_RETURN);
    Type("二");
    Pump(box);
    // This character is sent at once while typed keys are queued, so the queue is emptied first.
    // Otherwise the break would land in front of the second line's text.
    SendMessageA(edit, WM_CHAR, 10, 0);
    Type("三");
    Pump(box);
    EXPECT_EQ("一\r\n二\r\n三", Text(edit));
    EXPECT_EQ(3, SendMessageA(edit, EM_GETLINECOUNT, 0, 0));
    Press(VK_BACK);
    // The first Backspace takes the last character; this one takes CR and LF together, so that no
    // lone CR is left behind.
    Press(VK_BACK);
    Pump(box);
    EXPECT_EQ("一\r\n二", Text(edit));
    DestroyWindow(box);
}

// ---------------------------------------------------------------- list boxes

TEST(ListOrderTest, SortIsCaseInsensitiveBytewiseWithWholeDoubleByteCharacters)
{
    using pn::controls::ListItems;
    // The two differ at the sixth byte, '-' (0x2D) against 'e' (0x65), so the hyphen puts the
    // first name in front.
    EXPECT_LT(ListItems::Compare("print-quality", "printer-banding"), 0);
    EXPECT_EQ(0, ListItems::Compare("Startup-New", "startup-new"));
    EXPECT_LT(ListItems::Compare("abc", "abcd"), 0);
    // A lead byte such as 0x82 has to rank above ASCII letters, which holds only when the bytes
    // are compared as unsigned values.
    EXPECT_LT(ListItems::Compare("Zeta", "あ"), 0);
    // Trail bytes in the letter range are not folded: "ア" (83 41) and "ヂ" (83 61) differ.
    EXPECT_NE(0, ListItems::Compare("ア", "ヂ"));
}

TEST_F(ControlsTest, SortedListInsertsInOrderAndSetCurSelIsSilent)
{
    HWND list = Item(1000);
    for (const char* key : {"printer-banding", "Startup-new", "print-quality", "auto-save"})
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(key));
    std::vector<std::string> order;
    for (int i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
        char text[64];
        LRESULT length = SendMessageA(list, LB_GETTEXTLEN, i, 0);
        // Both messages answer the length without the terminating NUL, which LB_GETTEXT writes as
        // well; the buffer needs room for it.
        EXPECT_EQ(length, SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text)));
        order.push_back(text);
    }
    EXPECT_EQ((std::vector<std::string>{"auto-save", "print-quality", "printer-banding", "Startup-new"}), order);
    EXPECT_EQ(LB_ERR, SendMessageA(list, LB_GETCURSEL, 0, 0));
    EXPECT_EQ(2, SendMessageA(list, LB_SETCURSEL, 2, 0));
    EXPECT_EQ(2, SendMessageA(list, LB_GETCURSEL, 0, 0));
    // Index 9 is beyond the four items. The call fails and, as the later check of the selection
    // shows, leaves item 2 selected.
    EXPECT_EQ(LB_ERR, SendMessageA(list, LB_SETCURSEL, 9, 0));
    EXPECT_EQ(LB_ERR, SendMessageA(list, LB_GETTEXTLEN, 9, 0));
    Settle();
    EXPECT_TRUE(NoticeCodes(proc, 1000).empty());
    // LB_INSERTSTRING does not sort; -1 is the end.
    EXPECT_EQ(4, SendMessageA(list, LB_INSERTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>("aaa")));
    EXPECT_EQ(0, SendMessageA(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("zzz")));
    // The selection stays with its item and not with its index: appending at 4 left it at 2, and
    // inserting at 0 moved it to 3.
    EXPECT_EQ(3, SendMessageA(list, LB_GETCURSEL, 0, 0));
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(0, SendMessageA(list, LB_GETCOUNT, 0, 0));
    EXPECT_EQ(LB_ERR, SendMessageA(list, LB_GETCURSEL, 0, 0));
}

TEST_F(ControlsTest, ListNotifiesUserSelectionByKeysAndMouseAndDoubleClicks)
{
    HWND list = Item(1000);
    // LBS_SORT puts these in the order alpha, beta, delta, gamma, which the indexes below rely on.
    for (const char* key : {"alpha", "beta", "gamma", "delta"})
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(key));
    SetFocus(list);
    Settle();
    proc.heard.clear();
    // With nothing selected, Down selects item 0. End then goes to 3, and the letter B finds beta
    // at 1, with one notice for each of the three moves.
    Press(VK_DOWN);
    Press(VK_END);
    Press('B');
    Settle();
    EXPECT_EQ(1, SendMessageA(list, LB_GETCURSEL, 0, 0));
    EXPECT_EQ((std::vector<int>{LBN_SELCHANGE, LBN_SELCHANGE, LBN_SELCHANGE}), NoticeCodes(proc, 1000));

    proc.heard.clear();
    RECT item;
    SendMessageA(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
    POINT point{item.left + 5, (item.top + item.bottom) / 2};
    // LB_GETITEMRECT answers in client coordinates of the list, while the simulated mouse works in
    // screen coordinates.
    ClientToScreen(list, &point);
    Click(point);
    // The second click on the same spot makes a double click. The selection does not move again,
    // so LBN_DBLCLK comes without another LBN_SELCHANGE.
    Click(point);
    Settle();
    EXPECT_EQ(2, SendMessageA(list, LB_GETCURSEL, 0, 0));
    EXPECT_EQ((std::vector<int>{LBN_SELCHANGE, LBN_DBLCLK}), NoticeCodes(proc, 1000));
}

TEST_F(ControlsTest, ListScrollsTheSelectionIntoView)
{
    HWND list = Item(1000);
    char text[8];
    for (int i = 0; i < 30; ++i) {
        // The two-digit form keeps the sorted order equal to the numeric one; without it k10 would
        // come before k2, and index 25 would not be k25.
        wsprintfA(text, "k%02d", i);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SendMessageA(list, LB_SETCURSEL, 25, 0);
    int top = int(SendMessageA(list, LB_GETTOPINDEX, 0, 0));
    RECT client;
    GetClientRect(list, &client);
    int visible = client.bottom / int(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_LE(top, 25);
    // Item 25 has to lie among the whole items in view, from top up to top + visible - 1.
    EXPECT_GT(top + visible, 25);
    // The scroll bar counts in items, so its position equals the index of the top item.
    EXPECT_EQ(top, GetScrollPos(list, SB_VERT));
    SendMessageA(list, WM_VSCROLL, SB_TOP, 0);
    EXPECT_EQ(0, SendMessageA(list, LB_GETTOPINDEX, 0, 0));
}

// ---------------------------------------------------------------- combo boxes

TEST_F(ControlsTest, ComboSetCurSelShowsTheItemWithoutNotifying)
{
    HWND combo = Item(1007);
    EXPECT_EQ(CB_ERR, SendMessageA(combo, CB_GETCURSEL, 0, 0));
    for (const char* name : {"なし", "細線", "太線"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    EXPECT_EQ(3, SendMessageA(combo, CB_GETCOUNT, 0, 0));
    EXPECT_EQ(1, SendMessageA(combo, CB_SETCURSEL, 1, 0));
    EXPECT_EQ("細線", Text(combo));
    char text[16];
    // Two double-byte characters count as 4 bytes, without the NUL.
    EXPECT_EQ(4, SendMessageA(combo, CB_GETLBTEXTLEN, 2, 0));
    EXPECT_EQ(4, SendMessageA(combo, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(text)));
    EXPECT_STREQ("太線", text);
    EXPECT_EQ(2, SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("太線")));
    // The search must match a whole item: the first character of an item alone finds nothing,
    // although it is a prefix.
    EXPECT_EQ(CB_ERR, SendMessageA(combo, CB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>("太")));
    SetDlgItemTextA(dialog, 1007, "自由入力");
    EXPECT_EQ("自由入力", Text(combo));
    Settle();
    // Unlike an edit, the combo box stays silent when the program sets its text or its selection.
    EXPECT_TRUE(NoticeCodes(proc, 1007).empty());
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(0, SendMessageA(combo, CB_GETCOUNT, 0, 0));
    EXPECT_EQ("", Text(combo));
}

TEST_F(ControlsTest, ComboArrowKeysShowTheNewItemBeforeSelChange)
{
    HWND combo = Item(1007);
    for (const char* name : {"一", "二", "三"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    std::vector<std::string> textAtSelChange;
    // Reads the text from inside the notice, since a dialog's handler does the same: the edit part
    // must already show the new item by then.
    proc.extra = [&](HWND hwnd, UINT message, WPARAM wParam, LPARAM) {
        if (message == WM_COMMAND && LOWORD(wParam) == 1007 && HIWORD(wParam) == CBN_SELCHANGE) {
            char text[16];
            GetDlgItemTextA(hwnd, 1007, text, sizeof text);
            textAtSelChange.push_back(text);
        }
    };
    SetFocus(combo);
    Press(VK_DOWN);
    Press(VK_DOWN);
    Settle();
    EXPECT_EQ((std::vector<std::string>{"一", "二"}), textAtSelChange);
    EXPECT_EQ(1, SendMessageA(combo, CB_GETCURSEL, 0, 0));
}

TEST_F(ControlsTest, ComboTypingSendsEditUpdateThenEditChangeAndObeysTheLimit)
{
    HWND combo = Item(1007);
    // The limit is in bytes: after "ab" the double-byte character would make 4, so it is refused
    // whole.
    SendMessageA(combo, CB_LIMITTEXT, 3, 0);
    SetFocus(combo);
    Settle();
    proc.heard.clear();
    Type("abあ");
    Settle();
    EXPECT_EQ("ab", Text(combo));
    std::vector<int> codes;
    for (int code : NoticeCodes(proc, 1007))
        if (code == CBN_EDITUPDATE || code == CBN_EDITCHANGE) codes.push_back(code);
    // Two pairs for the two characters taken; the refused one sends neither notice.
    EXPECT_EQ((std::vector<int>{CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}), codes);
}

TEST_F(ControlsTest, ComboDropDownAndPickAnItemWithTheMouse)
{
    HWND combo = Item(1007);
    for (const char* name : {"A4", "B5", "Letter"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    RECT rect;
    GetWindowRect(combo, &rect);
    // The arrow sits at the right end of the box, so a point just inside that edge opens the list.
    POINT arrow{rect.right - 4, (rect.top + rect.bottom) / 2};
    Click(arrow);
    Settle();
    EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    // Showing the list must not take activation away from the dialog.
    EXPECT_EQ(dialog, GetActiveWindow());
    // The second item of the list shown under the combo box.
    HWND list = pn::testing::FindWindowOf("ComboLBox");
    ASSERT_NE(nullptr, list);
    RECT item;
    SendMessageA(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    POINT point{item.left + 5, (item.top + item.bottom) / 2};
    ClientToScreen(list, &point);
    Click(point);
    Settle();
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_EQ("B5", Text(combo));
    // The click also moves the focus, so the focus notices are left out. The order of the rest
    // matters to handlers: the choice is told and confirmed before the list reports that it
    // closed.
    EXPECT_EQ((std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}), [&] {
        std::vector<int> codes;
        for (int code : NoticeCodes(proc, 1007))
            if (code != CBN_SETFOCUS && code != CBN_KILLFOCUS) codes.push_back(code);
        return codes;
    }());
}

TEST_F(ControlsTest, ComboDropDownEscapeCancels)
{
    HWND combo = Item(1007);
    for (const char* name : {"A4", "B5"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SendMessageA(combo, CB_SETCURSEL, 0, 0);
    SetFocus(combo);
    // Alt+Down opens the list from the keyboard, whereas a plain Down would change the selection.
    PressWith(VK_MENU, VK_DOWN);
    Settle();
    EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    Press(VK_ESCAPE);
    Settle();
    EXPECT_FALSE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0));
    EXPECT_TRUE(IsWindow(dialog));
    std::vector<int> codes = NoticeCodes(proc, 1007);
    EXPECT_NE(std::find(codes.begin(), codes.end(), CBN_SELENDCANCEL), codes.end());
    // Escape closed the list only; the dialog heard no Cancel.
    EXPECT_TRUE(Commands(proc).empty());
}

// ---------------------------------------------------------------- clipboard

TEST_F(ControlsTest, ClipboardKeepsFormatsInOrderAndNamesOnce)
{
    UINT mine = RegisterClipboardFormatA("Pennaril");
    // Registered formats are numbered from 0xC000, apart from the predefined ones such as CF_TEXT.
    // Names ignore case, so both spellings give the same number.
    EXPECT_GE(mine, 0xC000u);
    EXPECT_EQ(mine, RegisterClipboardFormatA("PENNARIL"));
    EXPECT_NE(mine, RegisterClipboardFormatA("Other"));

    ASSERT_TRUE(OpenClipboard(dialog));
    // While one window has the clipboard open, another window cannot open it.
    EXPECT_FALSE(OpenClipboard(Item(1200)));
    // Emptying makes the window that opened the clipboard its owner, which the last check of the
    // test reads back after the close.
    EXPECT_TRUE(EmptyClipboard());
    HGLOBAL privateData = GlobalAlloc(GMEM_MOVEABLE, 8);
    HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 3);
    std::memcpy(GlobalLock(text), "hi", 3);
    GlobalUnlock(text);
    // From here on the clipboard owns both blocks, so the test does not free them.
    SetClipboardData(mine, privateData);
    SetClipboardData(CF_TEXT, text);
    // Enumeration starts with 0, and each answer is passed in to get the next. The formats come in
    // the order they were set, and 0 marks the end.
    EXPECT_EQ(mine, EnumClipboardFormats(0));
    EXPECT_EQ(UINT(CF_TEXT), EnumClipboardFormats(mine));
    EXPECT_EQ(0u, EnumClipboardFormats(CF_TEXT));
    EXPECT_TRUE(CloseClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    // Closed, nothing can be read.
    EXPECT_EQ(nullptr, GetClipboardData(CF_TEXT));
    EXPECT_EQ(dialog, GetClipboardOwner());
}

}  // namespace

namespace {

// A wider mix than kItems, for looking at the drawing: a group box, '&' mnemonics, a black frame,
// and a label whose long text has to wrap at 90 units between double-byte characters.
const PnDialogItem kLookItems[] = {
    {"button", -1, "線の種類", BS_GROUPBOX, 7, 4, 110, 48, 0},
    {"button", 1005, "実線(&S)", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 14, 16, 45, 10, 0},
    {"button", 1006, "点線(&D)", BS_AUTORADIOBUTTON, 64, 16, 45, 10, 0},
    {"button", 1010, "二重線にする(&W)", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP, 14, 32, 90, 10, 0},
    {"static", -1, "幅(&H):", SS_LEFT, 124, 8, 30, 8, 0},
    {"edit", 1200, "", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 156, 6, 40, 12, 0},
    {"static", -1, "mm", SS_LEFT, 200, 8, 14, 8, 0},
    {"combobox", 1007, "", WS_VSCROLL | WS_TABSTOP | CBS_DROPDOWN | CBS_AUTOHSCROLL, 124, 24, 90, 60, 0},
    {"listbox", 1000, "", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_SORT, 7, 58, 110, 40, 0},
    {"static", 1001, "長い説明の文は、ラベルの幅で二重バイト文字の間で折り返されます。", SS_LEFT, 124, 42, 90, 32, 0},
    {"static", -1, "", SS_BLACKFRAME, 124, 78, 90, 20, 0},
    {"button", IDOK, "○了解", BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 130, 104, 40, 14, 0},
    {"button", IDCANCEL, "×取消", BS_PUSHBUTTON | WS_TABSTOP, 174, 104, 40, 14, 0},
};

const PnDialogTemplate kLook = {
    "LookDialog", "罫線の設定", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER, 0, 0, 0, 221, 125,
    "ＭＳ Ｐゴシック", 10, nullptr, nullptr, kLookItems, int(sizeof kLookItems / sizeof kLookItems[0])};

TEST_F(DialogTest, DialogOfStandardControlsDrawsOnTheScreen)
{
    Register(&kLook);
    std::string path = "/tmp/pn-dialog.png";
    // The environment variable moves the picture below another root; otherwise it goes to /tmp.
    if (const char* root = std::getenv("PENNARIL_TEST_ROOT")) path = std::string(root) + "/dialog.png";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The call that makes this dialog returns only when it closes, so the controls are filled in
    // during WM_INITDIALOG, before anything is drawn.
    proc.extra = [](HWND hwnd, UINT message, WPARAM, LPARAM) {
        if (message != WM_INITDIALOG) return;
        CheckRadioButton(hwnd, 1005, 1006, 1005);
        CheckDlgButton(hwnd, 1010, BST_CHECKED);
        SetDlgItemTextA(hwnd, 1200, "0.5");
        for (const char* name : {"細線", "太線", "なし"}) SendDlgItemMessageA(hwnd, 1007, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        SendDlgItemMessageA(hwnd, 1007, CB_SETCURSEL, 1, 0);
        for (const char* key : {"printer-banding", "print-quality", "auto-save", "startup-new", "make-backup"})
            SendDlgItemMessageA(hwnd, 1000, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(key));
        // The list is sorted, so index 1 is make-backup and not the second name added. The combo
        // box has no sort style, and its index 1 is the second name added.
        SendDlgItemMessageA(hwnd, 1000, LB_SETCURSEL, 1, 0);
    };
    COLORREF editInside = 0, textBack = 0;
    Script script;
    // The step is prepared before the modal call and has to run while that call is in progress,
    // since the dialog can be captured only then.
    script.Then([&] {
        HWND edit = GetDlgItem(proc.hwnd, 1200);
        RECT rect;
        GetWindowRect(edit, &rect);
        // The lower right corner inside the border is clear of the short text at the left, so this
        // pixel shows the plain background of the edit.
        editInside = pn::testing::ScreenPixel(rect.right - 4, rect.bottom - 4, false);
        // Text without a selection is drawn on the window colour.
        textBack = pn::testing::ScreenPixel(rect.left + 3, (rect.top + rect.bottom) / 2, false);
        EXPECT_TRUE(pn::testing::SaveScreen(path.c_str()));
        // Escape ends the modal dialog; without it DialogBoxParamA below would not return.
        Press(VK_ESCAPE);
    });
    DialogBoxParamA(nullptr, "LookDialog", nullptr, &TestProc, 0);
    EXPECT_EQ(GetSysColor(COLOR_WINDOW), editInside);
    EXPECT_NE(GetSysColor(COLOR_HIGHLIGHT), textBack);
    EXPECT_TRUE(std::filesystem::exists(path));
}

}  // namespace

namespace {

TEST_F(ControlsTest, DialogGetsItsFocusBackWhenActivatedAgain)
{
    WNDCLASSA other{};
    other.lpfnWndProc = &DefWindowProcA;
    other.lpszClassName = "OtherTop";
    RegisterClassA(&other);
    HWND main = CreateWindowExA(0, "OtherTop", "main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                                nullptr, nullptr, nullptr);
    SetActiveWindow(dialog);
    SetFocus(Item(1010));
    // Activating the other window takes the focus out of the dialog, which therefore has to
    // remember the control that had it.
    SetActiveWindow(main);
    EXPECT_FALSE(IsChild(dialog, GetFocus()));
    SetActiveWindow(dialog);
    EXPECT_EQ(Item(1010), GetFocus());
    // The window goes first, because a class cannot be unregistered while a window of it exists.
    DestroyWindow(main);
    UnregisterClassA("OtherTop", nullptr);
}

TEST_F(ControlsTest, DropDownListChoosesByKeysAndShowsNoEdit)
{
    static const PnDialogItem items[] = {
        {"combobox", 336, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 4, 4, 80, 60, 0}};
    static const PnDialogTemplate page = {"PageKindDialog", "", WS_POPUP | WS_VISIBLE, 0, 0, 0, 90, 30, "ＭＳ Ｐゴシック",
                                          10, nullptr, nullptr, items, 1};
    Register(&page);
    HWND box = CreateDialogParamA(nullptr, "PageKindDialog", nullptr, &TestProc, 0);
    Pump(box);
    HWND combo = GetDlgItem(box, 336);
    // A drop-down list draws its choice itself and has no edit as a child window, unlike the
    // CBS_DROPDOWN box in the other tests.
    EXPECT_EQ(nullptr, GetWindow(combo, GW_CHILD));
    for (const char* name : {"縦", "横"}) SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    SetFocus(combo);
    proc.heard.clear();
    Press(VK_DOWN);
    Pump(box);
    EXPECT_EQ(0, SendMessageA(combo, CB_GETCURSEL, 0, 0));
    EXPECT_EQ("縦", Text(combo));
    EXPECT_EQ(std::vector<int>{CBN_SELCHANGE}, NoticeCodes(proc, 336));
    // The text of a drop-down list can only name one of its items.
    EXPECT_EQ(CB_ERR, SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("斜め")));
    // Text equal to an item is accepted and selects that item: index 1 follows from the name
    // alone.
    EXPECT_EQ(TRUE, SendMessageA(combo, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("横")));
    EXPECT_EQ(1, SendMessageA(combo, CB_GETCURSEL, 0, 0));
    DestroyWindow(box);
}

// Home and End reach the ends, Page Up and Page Down move by the items in view less one, in a
// list box, a drop-down list closed and the same list dropped; each move is told, a key that
// stays where it is tells nothing.
TEST_F(ControlsTest, ListKeysReachTheEndsAndMoveByAPage)
{
    static const PnDialogItem items[] = {
        {"listbox", 1000, "", WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY, 4, 4, 80, 60, 0},
        {"combobox", 336, "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 90, 4, 80, 120, 0}};
    static const PnDialogTemplate page = {"ListKeysDialog", "", WS_POPUP | WS_VISIBLE, 0, 0, 0, 180, 140,
                                          "ＭＳ Ｐゴシック", 10, nullptr, nullptr, items, 2};
    Register(&page);
    HWND box = CreateDialogParamA(nullptr, "ListKeysDialog", nullptr, &TestProc, 0);
    Pump(box);
    HWND list = GetDlgItem(box, 1000), combo = GetDlgItem(box, 336);
    const int count = 28;
    char name[16];
    for (int i = 0; i < count; ++i) {
        wsprintfA(name, "用紙%02d", i);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    auto inView = [](HWND shown) {
        RECT client;
        GetClientRect(shown, &client);
        return int(client.bottom / SendMessageA(shown, LB_GETITEMHEIGHT, 0, 0));
    };
    // A page is one item less than fits in view, so one item of the old page stays visible after
    // the move.
    const int listPage = inView(list) - 1;
    SetFocus(combo);
    PressWith(VK_MENU, VK_DOWN);
    Pump(box);
    // The list window is found while it is dropped. The handle is kept and used again for each
    // later drop, so the combo box must reuse the same window.
    HWND dropped = pn::testing::FindWindowOf("ComboLBox");
    ASSERT_NE(nullptr, dropped);
    const int comboPage = inView(dropped) - 1;
    Press(VK_ESCAPE);
    Pump(box);
    ASSERT_GT(listPage, 1);
    ASSERT_GT(comboPage, 1);
    // These bounds make the cases meaningful. A page above 1 differs from an arrow key and makes
    // Page Down from 25 stop at item 27; a combo page below 14 keeps the full moves from 0 and
    // from 20 inside the 28 items.
    ASSERT_LT(comboPage, count / 2);

    enum Control { List, Closed, Dropped };
    struct Case {
        Control control;
        UINT key;
        int from;
        int pages;  // the answer in pages from `from`, or...
        int to;     // ...this item when pages is 0
    } cases[] = {
        {List, VK_HOME, 10, 0, 0},  {List, VK_END, 10, 0, count - 1},  {List, VK_NEXT, 0, 1, 0},
        {List, VK_PRIOR, 20, -1, 0}, {List, VK_NEXT, 25, 0, count - 1}, {List, VK_PRIOR, 2, 0, 0},
        {List, VK_HOME, 0, 0, 0},    {Closed, VK_HOME, 10, 0, 0},       {Closed, VK_END, 10, 0, count - 1},
        {Closed, VK_NEXT, 0, 1, 0},  {Closed, VK_PRIOR, 20, -1, 0},     {Closed, VK_NEXT, 25, 0, count - 1},
        {Closed, VK_END, count - 1, 0, count - 1},
        {Dropped, VK_HOME, 10, 0, 0}, {Dropped, VK_END, 10, 0, count - 1}, {Dropped, VK_NEXT, 0, 1, 0},
        {Dropped, VK_PRIOR, 20, -1, 0}, {Dropped, VK_PRIOR, 2, 0, 0},
    };
    for (const Case& c : cases) {
        bool isList = c.control == List;
        HWND control = isList ? list : combo;
        int page = isList ? listPage : comboPage;
        // If a combo page were 8 items, Page Up from 20 with pages -1 would expect 20 - 8 = 12.
        // Moves cut short by an end have pages 0 and name the item in `to`.
        int expected = c.pages ? c.from + c.pages * page : c.to;
        SendMessageA(control, isList ? LB_SETCURSEL : CB_SETCURSEL, WPARAM(c.from), 0);
        SetFocus(control);
        if (c.control == Dropped) PressWith(VK_MENU, VK_DOWN);
        Pump(box);
        // Cleared after the list was opened, so that the notices of the set-up, such as
        // CBN_DROPDOWN, do not count.
        proc.heard.clear();
        Press(c.key);
        Pump(box);
        std::string label = std::to_string(int(c.control)) + " key " + std::to_string(c.key) + " from " + std::to_string(c.from);
        EXPECT_EQ(expected, SendMessageA(control, isList ? LB_GETCURSEL : CB_GETCURSEL, 0, 0)) << label;
        if (c.control == Dropped) {
            // The list stays open with the item in view, and the combo box shows it; Enter
            // takes it without telling the move twice.
            EXPECT_TRUE(SendMessageA(combo, CB_GETDROPPEDSTATE, 0, 0)) << label;
            int top = int(SendMessageA(dropped, LB_GETTOPINDEX, 0, 0));
            // comboPage is one less than the items in view, so top + comboPage is the last one
            // that is wholly visible.
            EXPECT_TRUE(expected >= top && expected <= top + comboPage) << label;
            wsprintfA(name, "用紙%02d", expected);
            EXPECT_EQ(name, Text(combo)) << label;
            // Enter also closes the list, so the next case starts from a closed box.
            Press(VK_RETURN);
            Pump(box);
            EXPECT_EQ(expected, SendMessageA(combo, CB_GETCURSEL, 0, 0)) << label;
        }
        std::vector<int> codes;
        for (int code : NoticeCodes(proc, GetDlgCtrlID(control)))
            if (code == LBN_SELCHANGE || code == CBN_SELCHANGE) codes.push_back(code);
        std::vector<int> told;
        // A key that left the selection in place, such as Home at item 0, expects an empty list;
        // any real move expects exactly one notice.
        if (expected != c.from) told.push_back(isList ? LBN_SELCHANGE : CBN_SELCHANGE);
        EXPECT_EQ(told, codes) << label;
    }
    // Escape gives the item of before the drop back, and the parent hears of that too.
    SendMessageA(combo, CB_SETCURSEL, 3, 0);
    PressWith(VK_MENU, VK_DOWN);
    Pump(box);
    proc.heard.clear();
    Press(VK_END);
    Press(VK_ESCAPE);
    Pump(box);
    EXPECT_EQ(3, SendMessageA(combo, CB_GETCURSEL, 0, 0));
    EXPECT_EQ("用紙03", Text(combo));
    // End tells the move from 3 to 27 and Escape tells the move back to 3, which gives two
    // CBN_SELCHANGE before the cancel. CBN_DROPDOWN is absent because the record was cleared after
    // the list opened.
    EXPECT_EQ((std::vector<int>{CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_CLOSEUP}), NoticeCodes(proc, 336));
    DestroyWindow(box);
}

TEST_F(ControlsTest, ListTabStopsPlaceTheTextAfterATab)
{
    static const PnDialogItem items[] = {
        {"listbox", 2920, "", WS_BORDER | LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT, 4, 4, 150, 40, 0}};
    static const PnDialogTemplate printers = {"PrinterDialog", "", WS_POPUP | WS_VISIBLE, 0, 0, 0, 160, 50, "ＭＳ Ｐゴシック",
                                              10, nullptr, nullptr, items, 1};
    Register(&printers);
    // Four horizontal dialog units make one base width, hence the division by 4 in the cases
    // below.
    const int baseX = LOWORD(GetDialogBaseUnits());
    // The stops in dialog units; where the text after the tab starts, for a name that ends at
    // `nameEnd` pixels: the first stop beyond the name, or past the last stop the next multiple of
    // the last stop's width. A name never runs into what follows it.
    struct Case {
        std::vector<INT> stops;
        // If baseX were 8 and the name ended at 70 pixels, the stop {20} would repeat every 40
        // pixels and give (70 / 40 + 1) * 40 = 80. The stops {10, 25} go on in steps of 25 - 10 =
        // 15 units, or 30 pixels, and give 90.
        std::function<int(int nameEnd)> start;
    } cases[] = {
        {{100}, [&](int) { return 100 * baseX / 4; }},
        {{20}, [&](int nameEnd) { return (nameEnd / (20 * baseX / 4) + 1) * (20 * baseX / 4); }},
        {{10, 25}, [&](int nameEnd) { return (nameEnd / (15 * baseX / 4) + 1) * (15 * baseX / 4); }},
    };
    const char* line = "Pennaril PDF\tPDF:";
    for (const Case& c : cases) {
        HWND box = CreateDialogParamA(nullptr, "PrinterDialog", nullptr, &TestProc, 0);
        HWND list = GetDlgItem(box, 2920);
        EXPECT_TRUE(SendMessageA(list, LB_SETTABSTOPS, WPARAM(c.stops.size()), reinterpret_cast<LPARAM>(c.stops.data())));
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        Pump(box);
        HDC dc = GetDC(list);
        // The list's own font is selected before measuring, so that the width agrees with what the
        // list drew; the old font goes back in before the DC is released.
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageA(list, WM_GETFONT, 0, 0)));
        SIZE name{};
        // The first 12 bytes are the name in front of the tab.
        GetTextExtentPoint32A(dc, line, 12, &name);
        SelectObject(dc, old);
        ReleaseDC(list, dc);
        const int stopX = c.start(name.cx) + 2;
        // The first pixel column of ink beyond the name.
        RECT item;
        SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
        POINT origin{0, 0};
        ClientToScreen(list, &origin);
        COLORREF window = GetSysColor(COLOR_WINDOW);
        const pn::testing::ScreenImage screen = pn::testing::CaptureScreen(false);
        int firstInk = -1;
        // Starts a little to the right of the name, so that its last letter is not taken for the
        // text after the tab. Columns are scanned from left to right, and both loops end at the
        // first pixel that is not background.
        for (int x = name.cx + 4; x < item.right && firstInk < 0; ++x)
            for (int y = item.top; y < item.bottom && firstInk < 0; ++y)
                if (screen.At(origin.x + x, origin.y + y) != window) firstInk = x;
        EXPECT_GE(firstInk, stopX) << c.stops[0];
        // The few pixels of tolerance allow for the blank space at the left of the first letter.
        EXPECT_LE(firstInk, stopX + 4) << c.stops[0];
        char text[32];
        SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
        // Tab stops affect the drawing only; the stored text keeps its tab character.
        EXPECT_STREQ(line, text);
        DestroyWindow(box);
    }
}

}  // namespace

namespace {

TEST_F(ControlsTest, EditShowsTheIBeamAndScrollBarControlsTellTheirParent)
{
    pn::testing::MouseMove(CentreOf(Item(1200)));
    Settle();
    EXPECT_EQ(LoadCursorA(nullptr, IDC_IBEAM), pn::testing::CurrentCursor());

    // For a child window the menu argument carries the control id, here 77.
    HWND bar = CreateWindowExA(0, "scrollbar", "", WS_CHILD | WS_VISIBLE | SBS_VERT, 300, 10, 16, 100, dialog,
                               reinterpret_cast<HMENU>(INT_PTR(77)), nullptr, nullptr);
    ASSERT_NE(nullptr, bar);
    SendMessageA(bar, SBM_SETRANGE, 0, 10);
    SendMessageA(bar, SBM_SETPOS, 4, TRUE);
    EXPECT_EQ(4, SendMessageA(bar, SBM_GETPOS, 0, 0));
    // SBM_SETPOS answers the previous position, 4, while the new one is held within the range, so
    // 20 becomes 10.
    EXPECT_EQ(4, SendMessageA(bar, SBM_SETPOS, 20, TRUE));
    EXPECT_EQ(10, SendMessageA(bar, SBM_GETPOS, 0, 0));
    std::vector<WORD> codes;
    proc.extra = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
        // A scroll bar control names itself in lParam, which tells its messages apart from those
        // of a window's own scroll bar.
        if (message == WM_VSCROLL && reinterpret_cast<HWND>(lParam) == bar) codes.push_back(LOWORD(wParam));
    };
    RECT rect;
    GetWindowRect(bar, &rect);
    // This point lies on the arrow at the lower end. Pressing it sends SB_LINEDOWN and releasing
    // it SB_ENDSCROLL.
    Click(POINT{(rect.left + rect.right) / 2, rect.bottom - 3});
    Settle();
    EXPECT_EQ((std::vector<WORD>{SB_LINEDOWN, SB_ENDSCROLL}), codes);
}

TEST_F(DialogTest, TemplateNamingAClassMakesTheDialogOfThatClass)
{
    static int created = 0;
    // The window procedure below is a lambda without captures, so it counts in a static variable,
    // which is set back here in case the test runs more than once.
    created = 0;
    WNDCLASSA palette{};
    palette.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
        if (message == WM_CREATE) ++created;
        // Passing everything on to DefDlgProcA is what makes a window of this class behave as a
        // dialog.
        return DefDlgProcA(hwnd, message, wParam, lParam);
    };
    // The dialog manager keeps its own data in the first DLGWINDOWEXTRA bytes, so a dialog class
    // has to reserve at least those; space of its own comes after them.
    palette.cbWndExtra = DLGWINDOWEXTRA + int(sizeof(void*));
    palette.lpszClassName = "TestPalette";
    RegisterClassA(&palette);
    static const PnDialogItem items[] = {{"button", 5, "\xE9", BS_PUSHBUTTON | WS_TABSTOP, 2, 2, 12, 12, 0}};
    static const PnDialogTemplate t = {"TestPaletteBox", "欧文文字", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 0, 40, 20,
                                       "ＭＳ Ｐゴシック", 9, "TestPalette", nullptr, items, 1};
    Register(&t);
    // A null dialog procedure: the class's own procedure does the work.
    HWND box = CreateDialogParamA(nullptr, "TestPaletteBox", nullptr, nullptr, 0);
    ASSERT_NE(nullptr, box);
    char name[32];
    GetClassNameA(box, name, sizeof name);
    EXPECT_STREQ("TestPalette", name);
    EXPECT_EQ(1, created);
    EXPECT_NE(nullptr, GetDlgItem(box, 5));
    RECT units{4, 8, 0, 0};
    EXPECT_TRUE(MapDialogRect(box, &units));
    // Four horizontal units are one base width, so the mapped left edge equals the base width of
    // the template's font.
    EXPECT_EQ(pn::dialogs::DialogFont::For("ＭＳ Ｐゴシック", 9)->baseX, units.left);
    DestroyWindow(box);
    UnregisterClassA("TestPalette", nullptr);
}

}  // namespace

namespace {

// EnterIsLineBreak gets no context argument, so the edit's previous procedure is kept here.
WNDPROC memoOriginal = nullptr;

// The memo dialog's subclass: Enter becomes a line break, so it never presses OK.
LRESULT EnterIsLineBreak(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The edit's own procedure never sees the Enter key, so it cannot pass it to the default
    // button; it gets a line feed instead, which a multi-line edit takes as a break.
    if (message == WM_KEYDOWN && wParam == VK_RETURN) return CallWindowProcA(memoOriginal, hwnd, WM_CHAR, 10, lParam);
    return CallWindowProcA(memoOriginal, hwnd, message, wParam, lParam);
}

TEST_F(ControlsTest, MultiLineEditInADialogLeavesEnterTabAndEscapeToTheDialog)
{
    static const PnDialogItem items[] = {
        {"edit", 9, "", WS_BORDER | ES_MULTILINE | WS_TABSTOP, 4, 4, 100, 40, 0},
        {"button", IDOK, "○了解", BS_DEFPUSHBUTTON | WS_TABSTOP, 4, 48, 40, 14, 0},
        {"button", IDCANCEL, "×取消", BS_PUSHBUTTON | WS_TABSTOP, 48, 48, 40, 14, 0}};
    static const PnDialogTemplate memo = {"MemoEditBox", "メモ", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 0, 110, 66,
                                          "ＭＳ Ｐゴシック", 10, nullptr, nullptr, items, 3};
    Register(&memo);
    HWND box = CreateDialogParamA(nullptr, "MemoEditBox", nullptr, &TestProc, 0);
    HWND edit = GetDlgItem(box, 9);
    Pump(box);
    proc.heard.clear();
    SetFocus(edit);
    Type("上");
    // Without ES_WANTRETURN a multi-line edit leaves Enter to the default button, so OK is pressed
    // and the text stays as it was.
    Press(VK_RETURN);
    Pump(box);
    EXPECT_EQ(std::vector<int>{IDOK}, Commands(proc));
    EXPECT_EQ("上", Text(edit));
    // Ctrl+Enter still inserts a line break, so the user can write several lines without the
    // style.
    PressWith(VK_CONTROL, VK_RETURN);
    Type("下");
    Pump(box);
    EXPECT_EQ("上\r\n下", Text(edit));
    Press(VK_TAB);
    Pump(box);
    EXPECT_EQ(GetDlgItem(box, IDOK), GetFocus());

    proc.heard.clear();
    memoOriginal = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EnterIsLineBreak)));
    SetFocus(edit);
    // A start of -1 removes any selection, so that the Enter below adds a line and does not
    // replace selected text.
    SendMessageA(edit, EM_SETSEL, WPARAM(-1), 0);
    Press(VK_END);
    Press(VK_RETURN);
    Pump(box);
    EXPECT_TRUE(Commands(proc).empty());
    EXPECT_EQ("上\r\n下\r\n", Text(edit));
    // The subclass changes Enter only, so Escape still reaches the dialog as Cancel.
    Press(VK_ESCAPE);
    Pump(box);
    EXPECT_EQ(std::vector<int>{IDCANCEL}, Commands(proc));
    DestroyWindow(box);
}

}  // namespace
