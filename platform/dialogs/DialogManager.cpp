/*
 * Builds dialogs from templates, runs the modal loop and gives dialogs their keyboard. Create
 * makes the hidden window and its controls, sends WM_INITDIALOG and shows the result; RunModal
 * then pumps messages through HandleMessage, which moves the focus, presses buttons or dispatches.
 * A DialogState sits in one map keyed by window handle; during creation it waits in pendingState
 * until the first StateOf call for the new window claims it, and Forget frees it. A message sent
 * to the program can end or destroy the dialog, which is why windows and states are looked up
 * again after such calls.
 */
#include "platform/dialogs/DialogManager.h"

#include "platform/controls/StandardClasses.h"
#include "platform/dialogs/DialogFont.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/WindowSystem.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Strings.h"

#include <algorithm>
#include <cctype>
#include <strings.h>
#include <memory>
#include <unordered_map>

namespace pn::dialogs {

namespace {

using pn::user::Window;
using pn::user::WindowSystem;

std::unordered_map<HWND, std::unique_ptr<DialogState>>& States()
{
    static std::unordered_map<HWND, std::unique_ptr<DialogState>> states;
    return states;
}

// The state of the window Create is making; taken by its first message.
DialogState* pendingState = nullptr;

// The predefined class numbers of dialog templates become names; a real name or an unknown number
// goes through unchanged.
LPCSTR ControlClass(LPCSTR name)
{
    if (!IS_INTRESOURCE(name)) return name;
    switch (LOWORD(reinterpret_cast<ULONG_PTR>(name))) {
    case 0x0080: return "button";
    case 0x0081: return "edit";
    case 0x0082: return "static";
    case 0x0083: return "listbox";
    case 0x0084: return "scrollbar";
    case 0x0085: return "combobox";
    default: return name;
    }
}

// Looks at the control's own style bits, not at its parents, so it also works while Create still
// keeps the dialog hidden.
bool Usable(HWND hwnd)
{
    LONG style = GetWindowLongA(hwnd, GWL_STYLE);
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

LRESULT DlgCode(HWND hwnd, const MSG* msg)
{
    return SendMessageA(hwnd, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg));
}

bool IsPushButton(HWND hwnd)
{
    return (DlgCode(hwnd, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

bool IsControlParent(HWND hwnd)
{
    return (GetWindowLongA(hwnd, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) && (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD);
}

// The dialog's controls in tab order; a visible child dialog (WS_EX_CONTROLPARENT) gives its own
// controls in its place.
std::vector<HWND> Children(HWND dialog)
{
    std::vector<HWND> out;
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        // Hidden or disabled controls are listed too; callers filter with Usable where it matters.
        // A hidden child dialog is left out with its contents.
        if (!IsControlParent(child)) {
            out.push_back(child);
        } else if (GetWindowLongA(child, GWL_STYLE) & WS_VISIBLE) {
            std::vector<HWND> inner = Children(child);
            out.insert(out.end(), inner.begin(), inner.end());
        }
    }
    return out;
}

// The mnemonic of a text: the character after a single "&", lower-cased; 0 for none.
int Mnemonic(const char* text)
{
    for (const char* p = text; *p; ++p) {
        if (IsDBCSLeadByte(BYTE(*p))) {
            if (!p[1]) break;
            ++p;
            continue;
        }
        if (*p != '&') continue;
        // Two ampersands stand for a printed one: "A&&B &Copy" gives 'c'.
        if (p[1] == '&') {
            ++p;
            continue;
        }
        BYTE c = BYTE(p[1]);
        return c < 0x80 ? std::tolower(c) : c;
    }
    return 0;
}

bool HandleMnemonic(HWND dialog, BYTE typed)
{
    int wanted = typed < 0x80 ? std::tolower(typed) : typed;
    if (!wanted) return false;
    std::vector<HWND> children = Children(dialog);
    HWND focus = DialogManager::DirectChild(dialog, GetFocus());
    // The search starts after the focus control, so a repeated mnemonic moves along.
    size_t start = 0;
    for (size_t i = 0; i < children.size(); ++i)
        if (children[i] == focus) start = i + 1;
    for (size_t n = 0; n < children.size(); ++n) {
        // With five controls and the focus on index 2 the order is 3, 4, 0, 1, 2: the focus
        // control itself comes last.
        HWND child = children[(start + n) % children.size()];
        if (!Usable(child)) continue;
        LRESULT code = DlgCode(child, nullptr);
        // Only statics are tested for SS_NOPREFIX, because the same bit means something else in
        // the styles of other classes.
        if ((code & DLGC_STATIC) && (GetWindowLongA(child, GWL_STYLE) & SS_NOPREFIX)) continue;
        char text[256];
        GetWindowTextA(child, text, sizeof text);
        if (Mnemonic(text) != wanted) continue;
        if (code & DLGC_STATIC) {
            // A label's mnemonic goes to the control after it.
            HWND next = DialogManager::NextTabItem(dialog, child, false);
            if (next) DialogManager::MoveFocus(dialog, next);
            return true;
        }
        if (code & DLGC_BUTTON) {
            LONG type = GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK;
            // A group box does not take the focus, so its mnemonic goes to the next tab stop, as a
            // label's does.
            if (type == BS_GROUPBOX) {
                HWND next = DialogManager::NextTabItem(dialog, child, false);
                if (next) DialogManager::MoveFocus(dialog, next);
                return true;
            }
            DialogManager::MoveFocus(dialog, child);
            SendMessageA(child, BM_CLICK, 0, 0);
            return true;
        }
        DialogManager::MoveFocus(dialog, child);
        return true;
    }
    return false;
}

void SendCommand(HWND dialog, int id, HWND control)
{
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// A button of a child dialog reports to that child dialog, not to the outer one.
HWND CommandTarget(HWND dialog, HWND control)
{
    HWND parent = control ? GetParent(control) : nullptr;
    return parent && IsControlParent(parent) && IsChild(dialog, parent) ? parent : dialog;
}

}  // namespace

// A lookup with a side effect: while pendingState is set, the first unknown handle asked about
// takes it. CreateWindowExA sends messages before it returns the handle, so this is how
// DefDlgProcA finds the state of a window still being made. With nothing pending, an unknown
// handle gives null.
DialogState* DialogManager::StateOf(HWND hwnd)
{
    auto it = States().find(hwnd);
    if (it != States().end()) return it->second.get();
    if (pendingState && !pendingState->hwnd && hwnd) {
        DialogState* state = pendingState;
        state->hwnd = hwnd;
        States()[hwnd].reset(state);
        pendingState = nullptr;
        // The dialog procedure is in the window data before any message is handled.
        Window* window = WindowSystem::Get().FromHandle(hwnd);
        if (window && window->extra.size() >= DLGWINDOWEXTRA)
            SetWindowLongPtrA(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(state->proc));
        return state;
    }
    return nullptr;
}

// Called at WM_NCDESTROY; pointers that StateOf returned for this handle are dead afterwards.
void DialogManager::Forget(HWND hwnd) { States().erase(hwnd); }

void DialogManager::Reset()
{
    States().clear();
    pendingState = nullptr;
}

// Returns null when the dialog or a control cannot be made, and also when a handler destroys the
// dialog on the way, hence the IsWindow checks after calls that run program code. A null return
// leaves no half-built window behind.
HWND DialogManager::Create(const PnDialogTemplate& t, HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM param,
                           bool modal)
{
    pn::controls::RegisterStandardClasses();
    WindowSystem& system = WindowSystem::Get();
    if (owner && !system.FromHandle(owner)) owner = nullptr;
    // A dialog is owned by a top-level window.
    if (owner) owner = system.FromHandle(owner)->TopLevel()->handle;

    const DialogFont* font = DialogFont::For(t.fontFace, t.pointSize);
    // The layer draws every frame before any client is painted, so a dialog must not paint over
    // the frames of its controls.
    DWORD style = (t.style & ~WS_VISIBLE) | WS_CLIPCHILDREN;
    bool child = (style & WS_CHILD) != 0;
    // Menus arrive with the menu stage of the layer; until then a template's menu is not shown.
    HMENU menu = nullptr;

    // The template gives the client size and AdjustWindowRectEx adds the frame around it. With
    // base units 8 and 16, 200 by 100 units make a client of 400 by 200 pixels; left and top can
    // turn negative, so the size is taken as a difference.
    RECT frame{0, 0, font->ToPixelsX(t.cx), font->ToPixelsY(t.cy)};
    AdjustWindowRectEx(&frame, style, menu != nullptr, t.exStyle);
    int x = font->ToPixelsX(t.x), y = font->ToPixelsY(t.y);
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    if (t.style & DS_CENTER) {
        RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (owner) GetWindowRect(owner, &area);
        x = area.left + (area.right - area.left - width) / 2;
        y = area.top + (area.bottom - area.top - height) / 2;
        // Centred on a small or half-hidden owner, the dialog still stands wholly on the screen.
        x = std::max(0, std::min(x, GetSystemMetrics(SM_CXSCREEN) - width));
        y = std::max(0, std::min(y, GetSystemMetrics(SM_CYSCREEN) - height));
    } else if (owner && !child && !(t.style & DS_ABSALIGN)) {
        POINT origin{0, 0};
        // Template positions count from the owner's client area; a child is placed relative to its
        // parent already, and DS_ABSALIGN means screen coordinates.
        ClientToScreen(owner, &origin);
        x += origin.x;
        y += origin.y;
    }

    auto state = std::make_unique<DialogState>();
    state->proc = proc;
    state->font = font;
    state->currentFont = font->font;
    state->modal = modal;
    DialogState* made = state.get();
    pendingState = state.release();
    LPCSTR className = t.className ? t.className : WC_DIALOG;
    DWORD exStyle = t.exStyle | (style & DS_MODALFRAME ? WS_EX_DLGMODALFRAME : 0) | (style & DS_CONTROL ? WS_EX_CONTROLPARENT : 0);
    HWND hwnd = CreateWindowExA(exStyle, className,
                                t.caption ? t.caption : "", style, x, y, width, height, owner, child ? nullptr : menu,
                                instance, reinterpret_cast<LPVOID>(param));
    if (pendingState == made) {
        // No message reached the dialog manager: the class does not pass its messages on.
        delete pendingState;
        pendingState = nullptr;
        // The old state is freed by now. With a window in hand, a new one is entered directly so
        // that EndDialog, RunModal and MoveFocus find it.
        if (hwnd) {
            made = new DialogState();
            made->hwnd = hwnd;
            made->proc = proc;
            made->font = font;
            made->currentFont = font->font;
            made->modal = modal;
            States()[hwnd].reset(made);
        }
    }
    // Creation may fail after the state was claimed and freed again, so made is not used before
    // this check.
    if (!hwnd) return nullptr;
    // From here DefDlgProcA passes messages to proc; those of the creation itself got default
    // answers.
    made->procActive = true;
    Window* dialog = system.FromHandle(hwnd);

    if (!font->isSystem) SendMessageA(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font->font), FALSE);
    if (!IsWindow(hwnd)) return nullptr;

    for (int i = 0; i < t.itemCount; ++i) {
        const PnDialogItem& item = t.items[i];
        LPCSTR itemClass = ControlClass(item.className);
        DWORD itemStyle = (item.style | WS_CHILD | WS_VISIBLE) & ~WS_POPUP;
        DWORD itemExStyle = item.exStyle | WS_EX_NOPARENTNOTIFY;
        // The dialogs of the time draw bordered edits and lists sunken.
        if ((itemStyle & WS_BORDER) && !IS_INTRESOURCE(itemClass) &&
            (strcasecmp(itemClass, "edit") == 0 || strcasecmp(itemClass, "listbox") == 0)) {
            // The border is replaced, not added to, so the control does not get two edges. Testing
            // IS_INTRESOURCE before the comparison keeps a class number from being read as a
            // string pointer.
            itemStyle &= ~WS_BORDER;
            itemExStyle |= WS_EX_CLIENTEDGE;
        }
        HWND control = CreateWindowExA(itemExStyle, itemClass, item.text ? item.text : "", itemStyle, font->ToPixelsX(item.x),
                                       font->ToPixelsY(item.y), font->ToPixelsX(item.cx), font->ToPixelsY(item.cy),
                                       hwnd, reinterpret_cast<HMENU>(INT_PTR(item.id)), instance, nullptr);
        // Comes before dialog->children is touched: once the window is destroyed, that pointer is
        // no longer valid.
        if (!IsWindow(hwnd)) return nullptr;
        if (!control) {
            // A control that cannot be made (a misspelled class) fails the whole dialog, unless
            // the template asks to open without it.
            if (t.style & DS_NOFAILCREATE) continue;
            DestroyWindow(hwnd);
            return nullptr;
        }
        // Tab order is template order: each control goes below the ones made before it.
        if (Window* w = system.FromHandle(control)) {
            dialog->RemoveChild(w);
            dialog->children.push_back(w);
        }
        if (!font->isSystem) SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font->font), FALSE);
    }
    if (!IsWindow(hwnd)) return nullptr;
    // The template's default push button is the dialog's default until DM_SETDEFID says otherwise.
    for (HWND child : Children(hwnd))
        if (DlgCode(child, nullptr) & DLGC_DEFPUSHBUTTON) {
            made->defId = GetDlgCtrlID(child);
            break;
        }

    HWND first = NextTabItem(hwnd, nullptr, false);
    // A non-zero answer asks for the focus on first; zero means that the procedure has seen to the
    // focus itself.
    LRESULT answer = SendMessageA(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!IsWindow(hwnd)) return nullptr;
    if (answer && first && IsWindow(first)) {
        // Remembered even if the dialog stays hidden, so RestoreFocus can use it when the dialog
        // is activated later.
        made->savedFocus = first;
        if (IsWindowVisible(hwnd) || (t.style & WS_VISIBLE)) MoveFocus(hwnd, first);
    }
    if (!IsWindow(hwnd)) return nullptr;
    // WS_VISIBLE was taken out at creation, so the dialog appears only now, after WM_INITDIALOG
    // has filled it in.
    if ((t.style & WS_VISIBLE) && !IsWindowVisible(hwnd)) ShowWindow(hwnd, SW_SHOWNORMAL);
    return IsWindow(hwnd) ? hwnd : nullptr;
}

// Needs a dialog from Create and destroys it before returning. Gives the result set by EndDialog,
// 0 when the dialog was destroyed under the loop, and -1 when it has no state at the start.
INT_PTR DialogManager::RunModal(HWND hwnd, HWND owner)
{
    DialogState* state = StateOf(hwnd);
    if (!state) return -1;
    state->modal = true;
    if (!state->ended && !IsWindowVisible(hwnd)) ShowWindow(hwnd, SW_SHOWNORMAL);
    bool disabled = false;
    // An owner that is already disabled, for instance under another modal dialog, is left alone
    // and so stays disabled afterwards. The state is fetched again because ShowWindow runs
    // handlers.
    if (owner && IsWindow(owner) && IsWindowEnabled(owner) && (state = StateOf(hwnd)) && !state->ended) {
        EnableWindow(owner, FALSE);
        disabled = true;
    }
    bool askedCancel = false;
    for (;;) {
        state = StateOf(hwnd);
        if (!state || state->ended || !IsWindow(hwnd)) break;
        MSG msg;
        // No window filter: other windows of the program keep working while the dialog is open.
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (pn::user::MessageQueue::Get().WaitForMessage(nullptr, 0, 0)) continue;
            // What ran while waiting may have ended the dialog already.
            state = StateOf(hwnd);
            if (!state || state->ended || !IsWindow(hwnd)) continue;
            // Nothing can ever arrive (a headless run nobody answers): the dialog is cancelled as
            // Escape would, and ended if it takes no notice.
            if (state->hasStarvedAnswer) {
                EndDialog(hwnd, state->starvedAnswer);
                continue;
            }
            if (!askedCancel) {
                // Asked once only; the next time nothing can arrive the dialog is ended directly,
                // so the loop cannot spin.
                askedCancel = true;
                SendCommand(hwnd, IDCANCEL, GetDlgItem(hwnd, IDCANCEL));
                continue;
            }
            EndDialog(hwnd, IDCANCEL);
            continue;
        }
        if (msg.message == WM_QUIT) {
            // Posted again so that the loop outside the dialog also sees the quit.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        if (CallMsgFilterA(&msg, MSGF_DIALOGBOX)) continue;
        // HandleMessage dispatches what belongs to the dialog, so the two calls below serve other
        // windows.
        if (HandleMessage(hwnd, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    state = StateOf(hwnd);
    // Copied now, as DestroyWindow frees the state.
    INT_PTR result = state ? state->result : 0;
    // Read before the dialog is hidden. The owner is enabled and activated first too, since a
    // disabled window cannot take the activation and hiding the dialog could hand it elsewhere.
    bool wasActive = GetActiveWindow() == hwnd;
    if (disabled && IsWindow(owner)) EnableWindow(owner, TRUE);
    if (wasActive && owner && IsWindow(owner)) SetActiveWindow(owner);
    if (IsWindow(hwnd)) {
        ShowWindow(hwnd, SW_HIDE);
        DestroyWindow(hwnd);
    }
    return result;
}

// Climbs from a window inside the dialog to the control that Children lists: the edit inside a
// combo box gives the combo box. The dialog itself, an owned popup and a child dialog directly
// inside it give null.
HWND DialogManager::DirectChild(HWND dialog, HWND hwnd)
{
    WindowSystem& system = WindowSystem::Get();
    Window* outer = system.FromHandle(dialog);
    for (Window* w = system.FromHandle(hwnd); w && outer; w = w->parent) {
        if (w->parent == outer) return w->IsChild() && !IsControlParent(w->handle) ? w->handle : nullptr;
        if (!w->IsChild()) return nullptr;
        if (w->parent && IsControlParent(w->parent->handle) && IsChild(dialog, w->parent->handle)) return w->handle;
    }
    return nullptr;
}

HWND DialogManager::NextTabItem(HWND dialog, HWND control, bool previous)
{
    std::vector<HWND> children = Children(dialog);
    if (children.empty()) return nullptr;
    size_t count = children.size();
    size_t start = previous ? 0 : count - 1;  // from nothing: the first (or last) tab stop
    for (size_t i = 0; i < count; ++i)
        if (children[i] == control) start = i;
    for (size_t n = 1; n <= count; ++n) {
        // Adding count before subtracting keeps the unsigned index from wrapping. At n == count
        // the search is back at the start control, which is tried last.
        size_t i = previous ? (start + count - n) % count : (start + n) % count;
        HWND child = children[i];
        if (!(GetWindowLongA(child, GWL_STYLE) & WS_TABSTOP) || !Usable(child)) continue;
        // Into a group of radio buttons: to its checked one.
        if (DlgCode(child, nullptr) & DLGC_RADIOBUTTON) {
            // Ends when the circle returns to child, which is usable; if no mate is checked, child
            // itself is the answer.
            for (HWND mate = NextGroupItem(dialog, child, false); mate && mate != child;
                 mate = NextGroupItem(dialog, mate, false))
                if ((DlgCode(mate, nullptr) & DLGC_RADIOBUTTON) && SendMessageA(mate, BM_GETCHECK, 0, 0)) return mate;
        }
        return child;
    }
    return control && Usable(control) ? control : nullptr;
}

HWND DialogManager::NextGroupItem(HWND dialog, HWND control, bool previous)
{
    std::vector<HWND> children = Children(dialog);
    if (children.empty()) return nullptr;
    size_t count = children.size(), at = count;
    for (size_t i = 0; i < count; ++i)
        if (children[i] == control) at = i;
    if (at == count) {
        for (HWND child : children)
            if (Usable(child)) return child;
        return nullptr;
    }
    // The group: from the last WS_GROUP at or before the control up to the next WS_GROUP.
    size_t first = at;
    while (first > 0 && !(GetWindowLongA(children[first], GWL_STYLE) & WS_GROUP)) --first;
    size_t end = at + 1;
    while (end < count && !(GetWindowLongA(children[end], GWL_STYLE) & WS_GROUP)) ++end;
    // With WS_GROUP on 2 and 5 and the control at 4, first is 2, end is 5 and size is 3; one step
    // forward gives 2 + (2 + 1) % 3 = 2, back to the top.
    size_t size = end - first;
    for (size_t n = 1; n < size; ++n) {
        size_t offset = at - first;
        size_t i = first + (previous ? (offset + size - n) % size : (offset + n) % size);
        if (Usable(children[i])) return children[i];
    }
    return control;
}

// Gives the default look to one push button at most: the focused one, else the dialog's default.
// defId is not changed, so the look returns to the default when the focus leaves the buttons.
void DialogManager::UpdateDefaultLook(HWND dialog, HWND focus)
{
    focus = DirectChild(dialog, focus);
    HWND wanted = nullptr;
    if (focus && IsPushButton(focus)) {
        wanted = focus;
    } else {
        LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
        if (HIWORD(def) == DC_HASDEFID) wanted = GetDlgItem(dialog, LOWORD(def));
        if (wanted && !IsPushButton(wanted)) wanted = nullptr;
    }
    for (HWND child : Children(dialog)) {
        LRESULT code = DlgCode(child, nullptr);
        if ((code & DLGC_DEFPUSHBUTTON) && child != wanted) SendMessageA(child, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
    }
    if (wanted && (DlgCode(wanted, nullptr) & DLGC_UNDEFPUSHBUTTON))
        SendMessageA(wanted, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
}

HWND DialogManager::DefaultButton(HWND dialog)
{
    DialogState* state = StateOf(dialog);
    if (state && state->defId) return GetDlgItem(dialog, state->defId);
    for (HWND child : Children(dialog))
        if (DlgCode(child, nullptr) & DLGC_DEFPUSHBUTTON) return child;
    return nullptr;
}

void DialogManager::MoveFocus(HWND dialog, HWND control)
{
    if (!control) return;
    // Controls with a text selection, such as edits, are entered with their whole text selected.
    if (DlgCode(control, nullptr) & DLGC_HASSETSEL) SendMessageA(control, EM_SETSEL, 0, -1);
    SetFocus(control);
    if (DialogState* state = StateOf(dialog)) state->savedFocus = control;
    UpdateDefaultLook(dialog, control);
}

// True means the message was used or already dispatched; false only that it is not for this
// dialog.
bool DialogManager::HandleMessage(HWND dialog, MSG* msg)
{
    if (!msg || !IsWindow(dialog)) return false;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return false;
    UINT message = msg->message;
    if (message == WM_KEYDOWN) {
        LRESULT code = DlgCode(msg->hwnd, msg);
        // A control that wants the key gets it by normal dispatch, before Tab, arrows, Enter and
        // Escape are tried.
        if (code & (DLGC_WANTMESSAGE | DLGC_WANTALLKEYS)) goto dispatch;
        switch (msg->wParam) {
        case VK_TAB: {
            if (code & DLGC_WANTTAB) break;
            bool back = GetKeyState(VK_SHIFT) < 0;
            HWND from = DirectChild(dialog, msg->hwnd);
            HWND next = NextTabItem(dialog, from, back);
            if (next) MoveFocus(dialog, next);
            return true;
        }
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN: {
            if (code & DLGC_WANTARROWS) break;
            bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
            HWND from = DirectChild(dialog, msg->hwnd);
            HWND next = NextGroupItem(dialog, from, back);
            if (next && next != from) {
                MoveFocus(dialog, next);
                if (DlgCode(next, nullptr) & DLGC_RADIOBUTTON) SendMessageA(next, BM_CLICK, 0, 0);
            }
            return true;
        }
        case VK_RETURN: {
            HWND focus = DirectChild(dialog, GetFocus());
            // A focused push button carries the default look, so Enter presses it rather than the
            // dialog's default.
            if (focus && (DlgCode(focus, nullptr) & DLGC_DEFPUSHBUTTON) && IsWindowEnabled(focus)) {
                SendCommand(CommandTarget(dialog, focus), GetDlgCtrlID(focus), focus);
                return true;
            }
            LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
            // An id without a control still sends its command, with a null handle; a disabled
            // button only beeps.
            if (HIWORD(def) == DC_HASDEFID) {
                HWND button = GetDlgItem(dialog, LOWORD(def));
                if (button && !IsWindowEnabled(button))
                    MessageBeep(0);
                else
                    SendCommand(dialog, LOWORD(def), button);
            } else {
                SendCommand(dialog, IDOK, GetDlgItem(dialog, IDOK));
            }
            return true;
        }
        case VK_ESCAPE: {
            HWND button = GetDlgItem(dialog, IDCANCEL);
            if (button && !IsWindowEnabled(button))
                MessageBeep(0);
            else
                SendCommand(dialog, IDCANCEL, button);
            return true;
        }
        default: break;
        }
    } else if (message == WM_CHAR) {
        LRESULT code = DlgCode(msg->hwnd, msg);
        // A plain letter works as a mnemonic only if the control takes no characters; spaces and
        // control characters never do.
        if (!(code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE | DLGC_WANTALLKEYS)) && msg->wParam > ' ' &&
            HandleMnemonic(dialog, BYTE(msg->wParam)))
            return true;
    } else if (message == WM_SYSCHAR) {
        // With Alt held the control is not asked; a letter that no control has goes on to the
        // dispatch.
        if (HandleMnemonic(dialog, BYTE(msg->wParam))) return true;
    }
dispatch:
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return true;
}

}  // namespace pn::dialogs
