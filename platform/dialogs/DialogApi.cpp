// The dialog calls of the program: dialogs from templates, the dialog procedure's default,
// the dialog keyboard, dialog units and the item calls.
#include "platform/dialogs/DialogFont.h"
#include "platform/dialogs/DialogManager.h"
#include "platform/dialogs/TemplateTable.h"
#include "platform/user/WindowSystem.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Strings.h"

#include <cstdio>
#include <cstdlib>

using pn::dialogs::DialogFont;
using pn::dialogs::DialogManager;
using pn::dialogs::DialogState;
using pn::dialogs::TemplateTable;

namespace {

// True when the window has room for the DWLP_ slots. A template may name a class of its own with
// fewer extra bytes, and reading or writing those slots there would go past its data.
bool HasDialogData(HWND hwnd)
{
    pn::user::Window* window = pn::user::WindowSystem::Get().FromHandle(hwnd);
    return window && window->extra.size() >= DLGWINDOWEXTRA;
}

DLGPROC ProcOf(HWND hwnd, DialogState* state)
{
    // The window data wins over the state, so a procedure the program swaps in through
    // DWLP_DLGPROC takes effect at the next message.
    if (HasDialogData(hwnd)) return reinterpret_cast<DLGPROC>(GetWindowLongPtrA(hwnd, DWLP_DLGPROC));
    return state ? state->proc : nullptr;
}

// Messages whose answer is the dialog procedure's return value itself, not DWLP_MSGRESULT.
bool AnswersDirectly(UINT message)
{
    switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_INITDIALOG: return true;
    default: return false;
    }
}

// Focus returns to the remembered control if it is still an enabled child of this dialog,
// otherwise to the first tab stop. With neither, focus stays where it is.
void RestoreFocus(HWND dialog, DialogState* state)
{
    HWND target = state ? state->savedFocus : nullptr;
    if (!target || !IsWindow(target) || !IsChild(dialog, target) || !IsWindowEnabled(target))
        target = DialogManager::NextTabItem(dialog, nullptr, false);
    if (target) DialogManager::MoveFocus(dialog, target);
}

LRESULT DefaultAnswer(HWND hwnd, DialogState* state, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(hwnd, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
        SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_CLOSE: {
        // The close box is Cancel, unless Cancel is disabled.
        HWND cancel = GetDlgItem(hwnd, IDCANCEL);
        // Posted, not sent, so the close has returned before the command handler runs. A dialog
        // without a Cancel button still gets IDCANCEL, with a null handle.
        if (!cancel || IsWindowEnabled(cancel))
            PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        return 0;
    }
    case WM_ACTIVATE:
        if (!state) break;
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (focus && IsChild(hwnd, focus)) state->savedFocus = focus;
        } else if (!HIWORD(wParam)) {
            // A focus the dialog already holds (set while it was hidden) stays.
            HWND focus = GetFocus();
            if (!focus || !IsChild(hwnd, focus)) RestoreFocus(hwnd, state);
        }
        return 0;
    case WM_SETFOCUS:
        if (!state) break;
        RestoreFocus(hwnd, state);
        return 0;
    case WM_SHOWWINDOW:
        if (state && !wParam) {
            HWND focus = GetFocus();
            if (focus && IsChild(hwnd, focus)) state->savedFocus = focus;
        }
        break;
    case DM_GETDEFID: {
        // Zero in the high word means no default button. A default with id 1 answers MAKELONG(1,
        // DC_HASDEFID); callers test the high word before they use the low one.
        if (state && state->ended) return 0;
        if (state && state->defId) return MAKELONG(state->defId, DC_HASDEFID);
        HWND button = DialogManager::DefaultButton(hwnd);
        return button ? MAKELONG(GetDlgCtrlID(button), DC_HASDEFID) : 0;
    }
    case DM_SETDEFID: {
        if (!state) return FALSE;
        // Read before defId changes, since DefaultButton looks at defId first and would return the
        // new button.
        HWND old = DialogManager::DefaultButton(hwnd);
        state->defId = int(wParam);
        HWND now = GetDlgItem(hwnd, int(wParam));
        if (old && old != now && (SendMessageA(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
            SendMessageA(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
        if (now && (SendMessageA(now, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
            SendMessageA(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
        return TRUE;
    }
    case DM_REPOSITION: return 0;
    case WM_NEXTDLGCTL: {
        HWND target;
        // A non-zero low word makes wParam the control itself; otherwise wParam only gives the
        // direction, non-zero for backwards.
        if (LOWORD(lParam))
            target = reinterpret_cast<HWND>(wParam);
        else
            target = DialogManager::NextTabItem(hwnd, DialogManager::DirectChild(hwnd, GetFocus()), wParam != 0);
        if (target && IsChild(hwnd, target)) DialogManager::MoveFocus(hwnd, target);
        return 0;
    }
    case WM_SETFONT:
        // Dialog units keep using state->font, so a later font change does not alter what
        // MapDialogRect returns.
        if (state) state->currentFont = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT: return state ? reinterpret_cast<LRESULT>(state->currentFont) : 0;
    case WM_INITDIALOG:
    case WM_COMMAND: return 0;
    case WM_NCDESTROY: {
        LRESULT answer = DefWindowProcA(hwnd, message, wParam, lParam);
        // Last, because Forget frees the state; nothing after this may use the pointer.
        DialogManager::Forget(hwnd);
        return answer;
    }
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Returns -1 when the template is missing or the dialog could not be made. A dialog that ended
// itself during WM_INITDIALOG still goes to RunModal, which returns its result and destroys it.
INT_PTR RunTemplate(const PnDialogTemplate* found, HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM param)
{
    if (!found) return -1;
    HWND dialog = DialogManager::Create(*found, instance, owner, proc, param, true);
    if (!dialog) return -1;
    // Create may have replaced the owner by its top-level window or dropped it, so the one to
    // disable is read from the dialog.
    HWND realOwner = GetWindow(dialog, GW_OWNER);
    return DialogManager::RunModal(dialog, realOwner);
}

}  // namespace

LRESULT DefDlgProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!IsWindow(hwnd)) return 0;
    DialogState* state = DialogManager::StateOf(hwnd);
    DLGPROC proc = ProcOf(hwnd, state);
    // While Create is still inside CreateWindowExA, procActive is false and the messages get
    // default answers only. A window with no state is called through the procedure in its data.
    bool call = proc && (!state || state->procActive);
    if (call) {
        // Cleared so that a handler that returns TRUE without setting a result answers 0 and not
        // the value of an earlier message.
        if (HasDialogData(hwnd)) SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, 0);
        INT_PTR handled = proc(hwnd, message, wParam, lParam);
        if (!IsWindow(hwnd)) return handled;
        if (handled) {
            if (AnswersDirectly(message)) return handled;
            return HasDialogData(hwnd) ? GetWindowLongPtrA(hwnd, DWLP_MSGRESULT) : 0;
        }
        state = DialogManager::StateOf(hwnd);
    }
    return DefaultAnswer(hwnd, state, message, wParam, lParam);
}

INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param)
{
    return RunTemplate(TemplateTable::Find(templateName), instance, owner, proc, param);
}

HWND CreateDialogParamA(HINSTANCE instance, LPCSTR templateName, HWND owner, DLGPROC proc, LPARAM param)
{
    const PnDialogTemplate* found = TemplateTable::Find(templateName);
    if (!found) return nullptr;
    return DialogManager::Create(*found, instance, owner, proc, param, false);
}

// Only marks the dialog: RunModal sees the flag at its next turn, hides and destroys the window
// and returns the result. A call from WM_INITDIALOG works too, before the loop has begun.
BOOL EndDialog(HWND dialog, INT_PTR result)
{
    DialogState* state = DialogManager::StateOf(dialog);
    if (!state) return FALSE;
    state->ended = true;
    state->result = result;
    // A modeless dialog is only hidden; its owner destroys it.
    if (!state->modal) ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

// TRUE means the message is used up, by the filter or by HandleMessage, which also dispatches it;
// the caller must not dispatch it again.
BOOL IsDialogMessageA(HWND dialog, LPMSG msg)
{
    if (!msg || !IsWindow(dialog)) return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
    if (CallMsgFilterA(msg, MSGF_DIALOGBOX)) return TRUE;
    return DialogManager::HandleMessage(dialog, msg) ? TRUE : FALSE;
}

// With base units 8 and 16, the rectangle 4, 8, 54, 22 becomes 8, 16, 108, 44. A missing dialog or
// a null rectangle changes nothing.
BOOL MapDialogRect(HWND dialog, LPRECT rect)
{
    DialogState* state = DialogManager::StateOf(dialog);
    if (!state || !rect) return FALSE;
    const DialogFont* font = state->font ? state->font : DialogFont::System();
    rect->left = font->ToPixelsX(rect->left);
    rect->right = font->ToPixelsX(rect->right);
    rect->top = font->ToPixelsY(rect->top);
    rect->bottom = font->ToPixelsY(rect->bottom);
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    const DialogFont* font = DialogFont::System();
    return MAKELONG(font->baseX, font->baseY);
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous)
{
    if (!IsWindow(dialog)) return nullptr;
    // DirectChild turns an inner window, such as the edit of a combo box, into the control that
    // stands in the tab order; a null control starts from the beginning or, backwards, from the
    // end.
    return DialogManager::NextTabItem(dialog, control ? DialogManager::DirectChild(dialog, control) : nullptr,
                                      previous != FALSE);
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous)
{
    if (!IsWindow(dialog)) return nullptr;
    return DialogManager::NextGroupItem(dialog, control ? DialogManager::DirectChild(dialog, control) : nullptr,
                                        previous != FALSE);
}

UINT GetDlgItemTextA(HWND dialog, int itemId, LPSTR buffer, int maxCount)
{
    if (buffer && maxCount > 0) buffer[0] = 0;
    HWND item = GetDlgItem(dialog, itemId);
    if (!item || !buffer || maxCount <= 0) return 0;
    return UINT(SendMessageA(item, WM_GETTEXT, WPARAM(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

BOOL SetDlgItemTextA(HWND dialog, int itemId, LPCSTR text)
{
    HWND item = GetDlgItem(dialog, itemId);
    if (!item) return FALSE;
    return SendMessageA(item, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE : FALSE;
}

BOOL SetDlgItemInt(HWND dialog, int itemId, UINT value, BOOL isSigned)
{
    // The longest result, -2147483648, takes 12 bytes with its terminator.
    char text[16];
    if (isSigned)
        std::snprintf(text, sizeof text, "%d", int(value));
    else
        std::snprintf(text, sizeof text, "%u", value);
    return SetDlgItemTextA(dialog, itemId, text);
}

// Accepts spaces, an optional sign when isSigned is set, digits, then spaces; anything else fails.
// Zero is also a valid number, so only *translated separates it from failure.
UINT GetDlgItemInt(HWND dialog, int itemId, BOOL* translated, BOOL isSigned)
{
    if (translated) *translated = FALSE;
    char text[64];
    if (!GetDlgItemTextA(dialog, itemId, text, sizeof text) && !GetDlgItem(dialog, itemId)) return 0;
    const char* p = text;
    while (*p == ' ') ++p;
    bool negative = false;
    if (isSigned && (*p == '-' || *p == '+')) negative = *p++ == '-';
    if (*p < '0' || *p > '9') return 0;
    unsigned long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + unsigned(*p - '0');
        // Checked at each digit, so value stays far below the 64-bit limit however many digits
        // follow.
        if (value > 0xFFFFFFFFull) return 0;
    }
    while (*p == ' ') ++p;
    if (*p) return 0;
    // The negative side reaches one further: -2147483648 passes and 2147483648 fails.
    if (isSigned && value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) return 0;
    if (translated) *translated = TRUE;
    return negative ? UINT(0u - UINT(value)) : UINT(value);
}

LRESULT SendDlgItemMessageA(HWND dialog, int itemId, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND item = GetDlgItem(dialog, itemId);
    return item ? SendMessageA(item, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int itemId, UINT check)
{
    HWND item = GetDlgItem(dialog, itemId);
    if (!item) return FALSE;
    SendMessageA(item, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int itemId)
{
    HWND item = GetDlgItem(dialog, itemId);
    return item ? UINT(SendMessageA(item, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    if (!IsWindow(dialog)) return FALSE;
    // Both ends count, and ids with no control are skipped. A checkId outside the range clears
    // them all.
    for (int id = firstId; id <= lastId; ++id)
        if (HWND item = GetDlgItem(dialog, id)) SendMessageA(item, BM_SETCHECK, id == checkId ? BST_CHECKED : 0, 0);
    return TRUE;
}
