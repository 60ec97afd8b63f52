/*
 * Implements the combo box as a window that draws its own frame and button, with a child edit
 * unless it is a drop-down list, and a popup list that holds the items and the selection. CB_
 * messages become LB_ messages to that list. The user's actions run through Select, DropDown and
 * CloseUp, which also send the parent its notices. A notice may destroy the window, so code that
 * goes on after one looks the state up again or tests the window first.
 */
#include "platform/controls/ComboBoxControl.h"

#include "platform/controls/ControlSupport.h"
#include "platform/controls/ListBoxControl.h"
#include "platform/controls/ListBoxState.h"
#include "platform/win32/Dialogs.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"

#include <algorithm>
#include <string>

namespace pn::controls {

namespace {

constexpr int kEditId = 1001;

// Created in WM_NCCREATE and deleted in WM_NCDESTROY; a pointer to it must not be trusted across a
// call that can destroy the window.
struct ComboState {
    HWND edit = nullptr;  // none for a drop-down list
    HWND list = nullptr;
    HFONT font = nullptr;
    bool dropped = false;
    bool focused = false;
    // The height of box and open list together, taken from the height given at creation.
    int droppedHeight = 0;
    // Put back into the list when the drop-down is cancelled.
    int selectionAtDrop = -1;
    int toldSelection = -1;  // the selection the parent last heard of while dropped
    // A count, not a flag: with nested changes the edit's notices stay muted until the outermost
    // one is done.
    int settingText = 0;  // the combo box itself is changing the edit text
};

ComboState* State(HWND hwnd) { return ControlSupport::StateOf<ComboState>(hwnd); }

int ButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

int FontHeight(HWND hwnd, HFONT font)
{
    // The font must be selected into a DC to be measured, and the old one goes back before the DC
    // is released. If the metrics cannot be read they stay zero, and 16 is the answer.
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, ControlSupport::FontOrSystem(font));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return metrics.tmHeight > 0 ? metrics.tmHeight : 16;
}

void Notify(HWND hwnd, int code) { ControlSupport::Notify(hwnd, code); }

std::string ItemText(ComboState* state, int index)
{
    // The list reports the length without the closing NUL, so the buffer gets one byte more for
    // LB_GETTEXT and is cut back afterwards. A bad index gives a negative length and so an empty
    // string.
    LRESULT length = SendMessageA(state->list, LB_GETTEXTLEN, WPARAM(index), 0);
    if (length < 0) return std::string();
    std::string text(size_t(length) + 1, '\0');
    SendMessageA(state->list, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(size_t(length));
    return text;
}

void ShowSelectionText(HWND hwnd, ComboState* state)
{
    int selection = int(SendMessageA(state->list, LB_GETCURSEL, 0, 0));
    if (state->edit) {
        std::string text = selection >= 0 ? ItemText(state, selection) : std::string();
        // The edit answers WM_SETTEXT with EN_UPDATE and EN_CHANGE, which reach WM_COMMAND; the
        // count keeps them from being passed to the parent as the user's typing.
        ++state->settingText;
        SendMessageA(state->edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (GetFocus() == state->edit) SendMessageA(state->edit, EM_SETSEL, 0, -1);
        // The state is looked up again because the window may have gone during the messages; then
        // there is no count left to lower.
        if ((state = State(hwnd))) --state->settingText;
    } else {
        // Without an edit, Paint reads the selection from the list, so a repaint is enough.
        InvalidateRect(hwnd, nullptr, TRUE);
    }
}

void Layout(HWND hwnd, ComboState* state)
{
    // The closed box follows the font, not the height asked for: 3 pixels above and below the
    // text, so a 16-pixel font gives a box of 22.
    int height = FontHeight(hwnd, state->font) + 6;
    RECT rect;
    GetWindowRect(hwnd, &rect);
    if (rect.bottom - rect.top != height)
        SetWindowPos(hwnd, nullptr, 0, 0, rect.right - rect.left, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (state->edit) {
        RECT client;
        GetClientRect(hwnd, &client);
        // The edit ends where the button begins. With a client width of 100 and a button of 16 it
        // is 79 wide and spans 3 to 82, and Paint puts the button's left edge at 100 - 2 - 16 =
        // 82. A very small box gives size 0, not a negative one.
        MoveWindow(state->edit, 3, 3, std::max(0, int(client.right) - ButtonWidth() - 5), std::max(0, int(client.bottom) - 6),
                   TRUE);
    }
}

// The user's choice of an item: the edit shows it before the parent hears of it.
void Select(HWND hwnd, ComboState* state, int index)
{
    int count = int(SendMessageA(state->list, LB_GETCOUNT, 0, 0));
    if (count <= 0) return;
    // A target beyond either end stops at the first or last item; if that is already selected, the
    // parent hears nothing.
    index = std::clamp(index, 0, count - 1);
    if (index == int(SendMessageA(state->list, LB_GETCURSEL, 0, 0))) return;
    SendMessageA(state->list, LB_SETCURSEL, WPARAM(index), 0);
    // Noted before the notice goes out, so that CloseUp does not report the same selection a
    // second time.
    state->toldSelection = index;
    ShowSelectionText(hwnd, state);
    Notify(hwnd, CBN_SELCHANGE);
}

void CloseUp(HWND hwnd, bool accept)
{
    ComboState* state = State(hwnd);
    if (!state || !state->dropped) return;
    // Cleared before anything else, so a call that comes back in through hiding the list, losing
    // the focus or a notice finds nothing left to close.
    state->dropped = false;
    ShowWindow(state->list, SW_HIDE);
    if (GetCapture() == state->list) ReleaseCapture();
    // The mouse moves the list's selection without a word to the parent, keys tell it at each
    // move; the parent hears once of a selection it has not heard of yet, kept or given back.
    if (!accept) SendMessageA(state->list, LB_SETCURSEL, WPARAM(state->selectionAtDrop), 0);
    // Say the list opened at item 2. If the mouse moved it to 5 and the user accepts, 5 differs
    // from the 2 last told and CBN_SELCHANGE goes out. If keys moved it to 5, that was already
    // told: accepting sends no further change, while cancelling returns to 2 and reports that.
    int selection = int(SendMessageA(state->list, LB_GETCURSEL, 0, 0));
    if (selection != state->toldSelection) {
        ShowSelectionText(hwnd, state);
        Notify(hwnd, CBN_SELCHANGE);
        if (!(state = State(hwnd))) return;
    }
    // The parent gets the notices in a fixed order: a change of selection if there is one, then
    // accepted or cancelled, then CBN_CLOSEUP. The window is tested between them because each may
    // destroy it.
    Notify(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (IsWindow(hwnd)) Notify(hwnd, CBN_CLOSEUP);
    if (IsWindow(hwnd)) InvalidateRect(hwnd, nullptr, TRUE);
}

// How many items the dropped list shows: as many as its height holds, at least one.
int DroppedItems(HWND hwnd, ComboState* state)
{
    RECT rect;
    GetWindowRect(hwnd, &rect);
    int count = int(SendMessageA(state->list, LB_GETCOUNT, 0, 0));
    int itemHeight = int(SendMessageA(state->list, LB_GETITEMHEIGHT, 0, 0));
    // The box's own height comes off the total first. With 120 in all, a box of 22 and items of
    // 16, (120 - 22) / 16 gives room for 6. The inner max guards against dividing by an item
    // height of zero.
    int room = std::max(1, (state->droppedHeight - (rect.bottom - rect.top)) / std::max(1, itemHeight));
    // An empty list still opens one row high.
    return std::clamp(count, 1, room);
}

void DropDown(HWND hwnd)
{
    ComboState* state = State(hwnd);
    if (!state || state->dropped) return;
    // Sent before the items are counted and measured, so that a parent which fills the list on
    // this notice gets a list of the right size.
    Notify(hwnd, CBN_DROPDOWN);
    if (!(state = State(hwnd))) return;
    RECT rect;
    GetWindowRect(hwnd, &rect);
    int itemHeight = int(SendMessageA(state->list, LB_GETITEMHEIGHT, 0, 0));
    int shown = DroppedItems(hwnd, state);
    // Both start out equal, so closing without a move reports no change.
    state->selectionAtDrop = state->toldSelection = int(SendMessageA(state->list, LB_GETCURSEL, 0, 0));
    state->dropped = true;
    // The list is a popup placed in screen coordinates right under the box; the 2 extra pixels are
    // for its border. It is shown without being activated, so the focus stays where it is.
    SetWindowPos(state->list, HWND_TOP, rect.left, rect.bottom, rect.right - rect.left, shown * itemHeight + 2,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (state->selectionAtDrop >= 0) SendMessageA(state->list, LB_SETCARETINDEX, WPARAM(state->selectionAtDrop), 0);
    // With the capture the list also gets mouse input outside its own window; CloseUp releases it.
    SetCapture(state->list);
}

// The list calls this with the combo box as context, as set in WM_CREATE. Code -1 accepts the
// choice and -2 cancels it; other codes are ignored here.
void ListNotice(HWND, int code, void* context)
{
    HWND combo = static_cast<HWND>(context);
    if (code == -1) CloseUp(combo, true);
    if (code == -2) CloseUp(combo, false);
}

void Paint(HWND hwnd, HDC hdc, ComboState* state)
{
    RECT client;
    GetClientRect(hwnd, &client);
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    HBRUSH background = ControlSupport::ParentBrush(hwnd, hdc, WM_CTLCOLOREDIT);
    // Read after the parent was asked for its brush, as the parent may set the text colour in the
    // DC while answering.
    COLORREF textColour = GetTextColor(hdc);
    FillRect(hdc, &client, background);
    ControlSupport::SunkenEdge(hdc, client);
    RECT button{client.right - 2 - ButtonWidth(), client.top + 2, client.right - 2, client.bottom - 2};
    ControlSupport::Fill(hdc, button, GetSysColor(COLOR_BTNFACE));
    ControlSupport::RaisedEdge(hdc, button, state->dropped);
    ControlSupport::Arrow(hdc, button, 1, enabled);
    // With an edit, that child window shows the text, so only the frame, background and button are
    // drawn here.
    if (state->edit) return;
    RECT text{client.left + 3, client.top + 3, button.left - 1, client.bottom - 3};
    int selection = int(SendMessageA(state->list, LB_GETCURSEL, 0, 0));
    // While the list is open the box itself is not highlighted, even with the focus.
    bool highlight = state->focused && !state->dropped;
    if (highlight) ControlSupport::Fill(hdc, text, GetSysColor(COLOR_HIGHLIGHT));
    if (selection >= 0) {
        std::string shown = ItemText(state, selection);
        HGDIOBJ old = SelectObject(hdc, ControlSupport::FontOrSystem(state->font));
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, !enabled ? GetSysColor(COLOR_GRAYTEXT) : highlight ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColour);
        RECT inner = text;
        inner.left += 1;
        // DT_NOPREFIX shows an ampersand in an item as it is instead of underlining the next
        // letter.
        DrawTextA(hdc, shown.c_str(), int(shown.size()), &inner, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        SelectObject(hdc, old);
    }
    if (highlight) ControlSupport::FocusRect(hdc, text);
}

// The list's answer can go back unchanged, since LB_ERR and CB_ERR are the same value, as are
// LB_ERRSPACE and CB_ERRSPACE.
LRESULT ForwardToList(ComboState* state, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT answer = SendMessageA(state->list, message, wParam, lParam);
    return answer;
}

}  // namespace

LRESULT ComboBoxControl::ListWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A click in the list must not activate it: the box would lose the focus, and losing the focus
    // cancels the drop-down.
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return ListBoxControl::WndProc(hwnd, message, wParam, lParam);
}

LRESULT ComboBoxControl::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ComboState* state = State(hwnd);
    switch (message) {
    case WM_NCCREATE:
        ControlSupport::SetState(hwnd, new ComboState());
        // The scroll bar and border of the style belong to the list; the combo box draws its own edge.
        SetWindowLongA(hwnd, GWL_STYLE, GetWindowLongA(hwnd, GWL_STYLE) & ~(WS_VSCROLL | WS_HSCROLL | WS_BORDER));
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
        // The list is a popup, not a child, so it is destroyed here explicitly, unless it has
        // already gone along with its owner.
        if (state && state->list && IsWindow(state->list)) DestroyWindow(state->list);
        delete state;
        ControlSupport::SetState(hwnd, nullptr);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    default: break;
    }
    // Before WM_NCCREATE and after WM_NCDESTROY there is no state, and the default handling must
    // do.
    if (!state) return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_CREATE: {
        auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // The height asked for counts for the box with its list open. It is kept here because
        // Layout then shrinks the window to the closed height.
        state->droppedHeight = create ? create->cy : 100;
        DWORD style = create ? DWORD(create->style) : 0;
        HINSTANCE instance = create ? create->hInstance : nullptr;
        // The low two bits of the style give the kind of combo box; only CBS_DROPDOWNLIST, with
        // both bits set, goes without an edit.
        if ((style & 3) != CBS_DROPDOWNLIST) {
            DWORD editStyle = WS_CHILD | WS_VISIBLE | ((style & CBS_AUTOHSCROLL) ? ES_AUTOHSCROLL : 0);
            state->edit = CreateWindowExA(0, "edit", "", editStyle, 0, 0, 0, 0, hwnd,
                                          reinterpret_cast<HMENU>(INT_PTR(kEditId)), instance, nullptr);
        }
        DWORD listStyle = WS_POPUP | WS_BORDER | WS_VSCROLL | ((style & CBS_SORT) ? LBS_SORT : 0);
        state->list = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "ComboLBox", "", listStyle, 0, 0, 0, 0, hwnd,
                                      nullptr, instance, nullptr);
        // Returning -1 makes the creation of the window fail; the code that follows relies on the
        // list being there.
        if (!state->list) return -1;
        // Connects the list back to this box, so that its accept and cancel codes arrive in
        // ListNotice.
        if (auto* list = ControlSupport::StateOf<ListBoxState>(state->list)) {
            list->owner = &ListNotice;
            list->ownerContext = hwnd;
        }
        Layout(hwnd, state);
        return 0;
    }
    case WM_SIZE:
        // Same edges as in Layout, but the window's height is left alone here.
        if (state->edit) {
            RECT client;
            GetClientRect(hwnd, &client);
            MoveWindow(state->edit, 3, 3, std::max(0, int(client.right) - ButtonWidth() - 5),
                       std::max(0, int(client.bottom) - 6), TRUE);
        }
        return 0;
    case WM_GETDLGCODE: {
        LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
        auto* msg = reinterpret_cast<const MSG*>(lParam);
        // While the list is open, Enter and Escape are claimed so that a dialog does not take them
        // for its default and cancel buttons. With the list closed the dialog may have them.
        if (state->dropped && msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE))
            code |= DLGC_WANTMESSAGE;
        return code;
    }
    case WM_SETFONT:
        state->font = reinterpret_cast<HFONT>(wParam);
        if (state->edit) SendMessageA(state->edit, WM_SETFONT, wParam, lParam);
        SendMessageA(state->list, WM_SETFONT, wParam, lParam);
        // The closed height comes from the font, so a new font means a new layout.
        Layout(hwnd, state);
        if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
    case WM_SETTEXT:
        if (state->edit) {
            ++state->settingText;
            LRESULT answer = SendMessageA(state->edit, WM_SETTEXT, wParam, lParam);
            if ((state = State(hwnd))) --state->settingText;
            return answer;
        } else {
            // A drop-down list has no free text: setting it selects the item with exactly that
            // text, searched from the start (-1), and fails with CB_ERR if there is none.
            LRESULT found = lParam ? SendMessageA(state->list, LB_FINDSTRINGEXACT, WPARAM(-1), lParam) : LB_ERR;
            if (found < 0) return CB_ERR;
            SendMessageA(state->list, LB_SETCURSEL, WPARAM(found), 0);
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
    case WM_GETTEXT:
        if (state->edit) return SendMessageA(state->edit, WM_GETTEXT, wParam, lParam);
        {
            // The size counts the closing NUL, so a size of 0 must be refused before 1 is taken
            // off. With size 5 and the item "Monday", four characters, "Mond", and the NUL are
            // written, and 4 is returned.
            if (!wParam || !lParam) return 0;
            int selection = int(SendMessageA(state->list, LB_GETCURSEL, 0, 0));
            std::string text = selection >= 0 ? ItemText(state, selection) : std::string();
            size_t length = std::min(text.size(), size_t(wParam - 1));
            text.copy(reinterpret_cast<char*>(lParam), length);
            reinterpret_cast<char*>(lParam)[length] = 0;
            return LRESULT(length);
        }
    case WM_GETTEXTLENGTH:
        if (state->edit) return SendMessageA(state->edit, WM_GETTEXTLENGTH, 0, 0);
        {
            int selection = int(SendMessageA(state->list, LB_GETCURSEL, 0, 0));
            return selection >= 0 ? SendMessageA(state->list, LB_GETTEXTLEN, WPARAM(selection), 0) : 0;
        }
    case CB_ADDSTRING: return ForwardToList(state, LB_ADDSTRING, wParam, lParam);
    case CB_INSERTSTRING: return ForwardToList(state, LB_INSERTSTRING, wParam, lParam);
    case CB_DELETESTRING: return ForwardToList(state, LB_DELETESTRING, wParam, lParam);
    case CB_GETCOUNT: return ForwardToList(state, LB_GETCOUNT, 0, 0);
    case CB_GETCURSEL: return ForwardToList(state, LB_GETCURSEL, 0, 0);
    case CB_GETLBTEXT: return ForwardToList(state, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return ForwardToList(state, LB_GETTEXTLEN, wParam, 0);
    case CB_GETITEMDATA: return ForwardToList(state, LB_GETITEMDATA, wParam, 0);
    case CB_SETITEMDATA: return ForwardToList(state, LB_SETITEMDATA, wParam, lParam);
    case CB_FINDSTRING: return ForwardToList(state, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return ForwardToList(state, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_RESETCONTENT:
        SendMessageA(state->list, LB_RESETCONTENT, 0, 0);
        // With the items gone there is no selection, so this empties the edit or repaints the box
        // without text.
        ShowSelectionText(hwnd, state);
        return CB_OKAY;
    case CB_SETCURSEL: {
        LRESULT answer = SendMessageA(state->list, LB_SETCURSEL, wParam, 0);
        // A selection made by the program updates the display but sends no CBN_SELCHANGE from
        // here; that notice is for the user's choices.
        ShowSelectionText(hwnd, state);
        return answer;
    }
    case CB_SELECTSTRING: {
        // Finds an item by the beginning of its text, where WM_SETTEXT wants the whole text to
        // match. If nothing matches, selection and display stay as they were.
        LRESULT found = SendMessageA(state->list, LB_FINDSTRING, wParam, lParam);
        if (found < 0) return CB_ERR;
        SendMessageA(state->list, LB_SETCURSEL, WPARAM(found), 0);
        ShowSelectionText(hwnd, state);
        return found;
    }
    case CB_LIMITTEXT:
        if (!state->edit) return CB_ERR;
        SendMessageA(state->edit, EM_LIMITTEXT, wParam, 0);
        return TRUE;
    case CB_GETEDITSEL:
        if (!state->edit) return CB_ERR;
        return SendMessageA(state->edit, EM_GETSEL, wParam, lParam);
    case CB_SETEDITSEL:
        if (!state->edit) return CB_ERR;
        // The two halves are widened with their sign, so an end of 0xFFFF becomes -1: start 0 and
        // end -1 select the whole text.
        SendMessageA(state->edit, EM_SETSEL, WPARAM(SHORT(LOWORD(lParam))), LPARAM(SHORT(HIWORD(lParam))));
        return TRUE;
    case CB_SHOWDROPDOWN:
        // Closing by message counts as a cancel, so the selection from before the drop comes back.
        if (wParam)
            DropDown(hwnd);
        else
            CloseUp(hwnd, false);
        return TRUE;
    case CB_GETDROPPEDSTATE: return state->dropped ? TRUE : FALSE;
    case CB_GETDROPPEDCONTROLRECT:
        if (lParam) {
            RECT* rect = reinterpret_cast<RECT*>(lParam);
            GetWindowRect(hwnd, rect);
            // In screen coordinates: a box whose top is at 200 with a dropped height of 120 gives
            // a bottom of 320, however many items there are to show.
            rect->bottom = rect->top + state->droppedHeight;
        }
        return TRUE;
    case WM_COMMAND:
        if (state->edit && reinterpret_cast<HWND>(lParam) == state->edit) {
            switch (HIWORD(wParam)) {
            case EN_UPDATE:
                // Only changes that do not come from the box itself are passed on as edits.
                if (!state->settingText) Notify(hwnd, CBN_EDITUPDATE);
                break;
            case EN_CHANGE:
                if (!state->settingText) Notify(hwnd, CBN_EDITCHANGE);
                break;
            case EN_SETFOCUS:
                state->focused = true;
                Notify(hwnd, CBN_SETFOCUS);
                break;
            case EN_KILLFOCUS:
                state->focused = false;
                // Leaving the edit cancels an open list. The notices sent by that may destroy the
                // window, so it is tested before CBN_KILLFOCUS.
                CloseUp(hwnd, false);
                if (IsWindow(hwnd)) Notify(hwnd, CBN_KILLFOCUS);
                break;
            default: break;
            }
        }
        return 0;
    case WM_SETFOCUS:
        if (state->edit) {
            // The box hands the focus on to its edit. The parent's CBN_SETFOCUS then comes from
            // the edit's EN_SETFOCUS, so it is not sent here, which would give it twice.
            SetFocus(state->edit);
            SendMessageA(state->edit, EM_SETSEL, 0, -1);
        } else {
            state->focused = true;
            InvalidateRect(hwnd, nullptr, TRUE);
            Notify(hwnd, CBN_SETFOCUS);
        }
        return 0;
    case WM_KILLFOCUS:
        // With an edit, this only means the focus moved on, perhaps to the edit itself;
        // EN_KILLFOCUS handles the real loss.
        if (!state->edit) {
            state->focused = false;
            CloseUp(hwnd, false);
            if (!IsWindow(hwnd)) return 0;
            InvalidateRect(hwnd, nullptr, TRUE);
            Notify(hwnd, CBN_KILLFOCUS);
        }
        return 0;
    case WM_KEYDOWN: {
        // The list's keys move through its items, a page being what the dropped list shows.
        if (auto* list = ControlSupport::StateOf<ListBoxState>(state->list)) {
            int target = list->items.KeyTarget(UINT(wParam), DroppedItems(hwnd, state));
            // A negative target means the key does not move through the list, and it goes on to
            // the keys below. Moves work with the list closed too, and Select tells the parent of
            // each real change.
            if (target >= 0) {
                Select(hwnd, state, target);
                return 0;
            }
        }
        switch (wParam) {
        case VK_F4:
            // F4 opens the list, or closes it and keeps the choice.
            if (state->dropped)
                CloseUp(hwnd, true);
            else
                DropDown(hwnd);
            return 0;
        case VK_RETURN:
            if (state->dropped) CloseUp(hwnd, true);
            return 0;
        case VK_ESCAPE:
            if (state->dropped) CloseUp(hwnd, false);
            return 0;
        default: break;
        }
        break;
    }
    case WM_SYSKEYDOWN:
        // Alt with the up or down arrow works like F4.
        if (wParam == VK_DOWN || wParam == VK_UP) {
            if (state->dropped)
                CloseUp(hwnd, true);
            else
                DropDown(hwnd);
            return 0;
        }
        break;
    case WM_CHAR:
        if (!state->edit && wParam > ' ') {
            char prefix[2] = {char(wParam), 0};
            int current = int(SendMessageA(state->list, LB_GETCURSEL, 0, 0));
            // The search is given the current item as its start, which LB_FINDSTRING leaves for
            // last, so pressing the same letter again steps through the items that begin with it.
            // If only the current item matches, Select does nothing.
            LRESULT found = SendMessageA(state->list, LB_FINDSTRING, WPARAM(current), reinterpret_cast<LPARAM>(prefix));
            if (found >= 0) Select(hwnd, state, int(found));
            return 0;
        }
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        HWND target = state->edit ? state->edit : hwnd;
        // Focus goes to the box, which passes it on to an edit. The notices sent meanwhile may
        // destroy the window, so the state is fetched again.
        if (GetFocus() != target) SetFocus(hwnd);
        if (!(state = State(hwnd))) return 0;
        RECT client;
        GetClientRect(hwnd, &client);
        bool onButton = GET_X_LPARAM(lParam) >= client.right - 2 - ButtonWidth();
        // A drop-down list opens or closes on a click anywhere in the box; with an edit only the
        // button does, which for a width of 100 and a button of 16 begins at x = 82.
        if (onButton || !state->edit) {
            if (state->dropped)
                CloseUp(hwnd, true);
            else
                DropDown(hwnd);
        }
        return 0;
    }
    case WM_ENABLE:
        if (state->edit) EnableWindow(state->edit, wParam != 0);
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    // Paint fills the whole client area itself, so erasing it first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return ControlSupport::PaintClient(hwnd, state, Paint);
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace pn::controls
