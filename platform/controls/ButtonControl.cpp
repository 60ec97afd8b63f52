/*
 * Implements the window procedure behind push buttons, check boxes, radio buttons, group boxes and
 * owner-drawn buttons. Each window owns one heap-allocated state record, made at WM_NCCREATE and
 * deleted at WM_NCDESTROY; the kind of button is read from the style bits whenever it is needed.
 * Mouse and keyboard messages only change that record and ask for a repaint, and a completed press
 * goes through one click routine, which updates the check mark before it notifies the parent.
 * Painting reads the record and the style and changes neither, so a message that alters the look
 * must invalidate the window itself.
 */
#include "platform/controls/ButtonControl.h"

#include "platform/controls/ControlSupport.h"
#include "platform/dialogs/DialogManager.h"
#include "platform/user/LookDrawing.h"
#include "platform/win32/Dialogs.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"

#include <string>
#include <vector>

namespace pn::controls {

namespace {

// The data kept for one button window. It is reached through the window handle, so it must not be
// used after WM_NCDESTROY has deleted it.
struct ButtonState {
    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE; BM_SETCHECK keeps the last of these to the
    // two three-state types.
    UINT check = BST_UNCHECKED;
    bool pushed = false;  // drawn pressed
    bool focused = false;
    bool tracking = false;  // mouse captured after a press
    // Set while a space press is waiting for its key-up. Losing the focus clears it, so a key-up
    // that arrives later does not click.
    bool spaceDown = false;
    // The font given by WM_SETFONT, null until then. The button hands it back through WM_GETFONT
    // and does not delete it.
    HFONT font = nullptr;
};

// Null before WM_NCCREATE and after WM_NCDESTROY, so callers check it before use.
ButtonState* State(HWND hwnd) { return ControlSupport::StateOf<ButtonState>(hwnd); }
LONG Style(HWND hwnd) { return GetWindowLongA(hwnd, GWL_STYLE); }
// The type is a number inside the mask, not a set of flags, so it must be compared for equality:
// BS_AUTORADIOBUTTON is 9 and would pass a bit test for BS_DEFPUSHBUTTON, which is 1.
LONG Type(HWND hwnd) { return Style(hwnd) & BS_TYPEMASK; }

bool IsPush(LONG type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }
bool IsRadio(LONG type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }
bool IsCheck(LONG type)
{
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

// No background erase is asked for, because painting covers the client area itself and an erase
// first would flicker.
void Redraw(HWND hwnd) { InvalidateRect(hwnd, nullptr, FALSE); }

// The auto radio button's group: the siblings between WS_GROUP marks around it.
void ClearGroupMates(HWND hwnd)
{
    // The siblings are listed in z-order, which is the order that WS_GROUP marks divide. With
    // A(group), B, C(group), D and a click on B, the walk back stops at A and the walk forward
    // stops before C, so only A can be cleared.
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    std::vector<HWND> siblings;
    for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) siblings.push_back(w);
    size_t at = 0;
    while (at < siblings.size() && siblings[at] != hwnd) ++at;
    if (at == siblings.size()) return;
    // The backward walk tests the button itself first: one that carries WS_GROUP starts its own
    // group and nothing before it is touched. Without a mark the group reaches back to the first
    // sibling.
    size_t first = at;
    while (first > 0 && !(GetWindowLongA(siblings[first], GWL_STYLE) & WS_GROUP)) --first;
    // The forward walk starts one past the button, so its own WS_GROUP mark does not end the group
    // at once. The end is exclusive.
    size_t end = at + 1;
    while (end < siblings.size() && !(GetWindowLongA(siblings[end], GWL_STYLE) & WS_GROUP)) ++end;
    for (size_t i = first; i < end; ++i) {
        HWND mate = siblings[i];
        if (mate == hwnd) continue;
        // Mates are asked through messages rather than through their state, so a sibling of
        // another window class is left alone unless it answers as a radio button. Only checked
        // ones are sent BM_SETCHECK.
        if ((SendMessageA(mate, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) && SendMessageA(mate, BM_GETCHECK, 0, 0))
            SendMessageA(mate, BM_SETCHECK, BST_UNCHECKED, 0);
    }
}

// Carries out a finished click from the mouse, the space key or BM_CLICK. The automatic types
// change their mark first, so a parent that queries the button on BN_CLICKED finds the new value;
// the other types only notify.
void Click(HWND hwnd)
{
    LONG type = Type(hwnd);
    ButtonState* state = State(hwnd);
    if (!state) return;
    switch (type) {
    // An indeterminate mark counts as checked here and is cleared.
    case BS_AUTOCHECKBOX: SendMessageA(hwnd, BM_SETCHECK, state->check ? BST_UNCHECKED : BST_CHECKED, 0); break;
    // Steps from unchecked (0) to checked (1) to indeterminate (2) and back to 0.
    case BS_AUTO3STATE: SendMessageA(hwnd, BM_SETCHECK, (state->check + 1) % 3, 0); break;
    case BS_AUTORADIOBUTTON:
        SendMessageA(hwnd, BM_SETCHECK, BST_CHECKED, 0);
        ClearGroupMates(hwnd);
        break;
    default: break;
    }
    // Comes last, because the parent's handler may destroy the button; nothing after it touches
    // the state.
    ControlSupport::Notify(hwnd, BN_CLICKED);
}

// Draws the caption for push buttons, check boxes and radio buttons. At most 511 characters fit
// the buffer, and an empty caption draws nothing.
void DrawText(HWND hwnd, HDC hdc, RECT area, UINT format, bool enabled)
{
    char text[512];
    int length = GetWindowTextA(hwnd, text, sizeof text);
    if (length <= 0) return;
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
    if (Style(hwnd) & BS_MULTILINE) {
        RECT measure = area;
        // DT_VCENTER works only for single lines, so a wrapped caption is measured first and then
        // centred by hand. In an area 40 high, text measuring 16 is placed 12 below the top.
        DrawTextA(hdc, text, length, &measure, (format & ~(DT_SINGLELINE | DT_VCENTER)) | DT_WORDBREAK | DT_CALCRECT);
        int height = measure.bottom - measure.top;
        RECT placed = area;
        placed.top = area.top + (area.bottom - area.top - height) / 2;
        pn::user::look::LabelText(hdc, text, length, placed, (format & ~(DT_SINGLELINE | DT_VCENTER)) | DT_WORDBREAK,
                                  enabled);
        return;
    }
    pn::user::look::LabelText(hdc, text, length, area, format | DT_SINGLELINE | DT_VCENTER, enabled);
}

// Hands the drawing to the parent through WM_DRAWITEM. The structure lives on this stack frame,
// which is enough because SendMessageA returns only after the parent has handled it.
void PaintOwnerDrawn(HWND hwnd, HDC hdc, ButtonState* state)
{
    DRAWITEMSTRUCT item{};
    item.CtlType = ODT_BUTTON;
    item.CtlID = UINT(GetDlgCtrlID(hwnd));
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = (state->pushed ? ODS_SELECTED : 0) | (state->focused ? ODS_FOCUS : 0) |
                     (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    item.hwndItem = hwnd;
    item.hDC = hdc;
    GetClientRect(hwnd, &item.rcItem);
    SendMessageA(GetParent(hwnd), WM_DRAWITEM, WPARAM(item.CtlID), reinterpret_cast<LPARAM>(&item));
}

// Draws the whole button for its current type and state. The selected font is put back on both
// ways out, so the device context leaves with the font it came with.
void Paint(HWND hwnd, HDC hdc, ButtonState* state)
{
    LONG type = Type(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    HGDIOBJ oldFont = SelectObject(hdc, ControlSupport::FontOrSystem(state->font));
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    if (type == BS_OWNERDRAW) {
        // The parent draws with the context's own font, so the button's font is taken out before
        // it is asked.
        SelectObject(hdc, oldFont);
        PaintOwnerDrawn(hwnd, hdc, state);
        return;
    }
    HBRUSH background = ControlSupport::ParentBrush(hwnd, hdc, WM_CTLCOLORBTN);
    if (IsPush(type)) {
        ControlSupport::Fill(hdc, client, GetSysColor(COLOR_BTNFACE));
        RECT edge = client;
        // The default button spends its outer pixel on a black frame and everything else moves in
        // by one. With a client of 75 by 23 the edge runs from (1,1) to (74,22) and the text area
        // from (4,4) to (71,19).
        if (type == BS_DEFPUSHBUTTON) {
            FrameRect(hdc, &edge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            InflateRect(&edge, -1, -1);
        }
        ControlSupport::RaisedEdge(hdc, edge, state->pushed);
        RECT text = edge;
        InflateRect(&text, -3, -3);
        // The caption moves one pixel right and down with the pressed edge; the focus rectangle
        // stays where it is.
        if (state->pushed) OffsetRect(&text, 1, 1);
        DrawText(hwnd, hdc, text, DT_CENTER, enabled);
        if (state->focused) {
            RECT focus = edge;
            InflateRect(&focus, -3, -3);
            ControlSupport::FocusRect(hdc, focus);
        }
    } else if (type == BS_GROUPBOX) {
        FillRect(hdc, &client, background);
        TEXTMETRICA metrics{};
        GetTextMetricsA(hdc, &metrics);
        // The frame's top line runs through the middle of the caption's height: with a font 16
        // high it starts 8 pixels down.
        int top = metrics.tmHeight / 2;
        RECT frame{client.left, client.top + top, client.right, client.bottom};
        COLORREF shadow = GetSysColor(COLOR_BTNSHADOW), light = GetSysColor(COLOR_BTNHIGHLIGHT);
        // Two rectangles one pixel apart, a shadow one and a light one below and to the right of
        // it, give the etched look.
        ControlSupport::Line(hdc, frame.left, frame.top, frame.right - 1, frame.top, shadow);
        ControlSupport::Line(hdc, frame.left, frame.top, frame.left, frame.bottom - 1, shadow);
        ControlSupport::Line(hdc, frame.left, frame.bottom - 2, frame.right - 1, frame.bottom - 2, shadow);
        ControlSupport::Line(hdc, frame.right - 2, frame.top, frame.right - 2, frame.bottom - 1, shadow);
        ControlSupport::Line(hdc, frame.left + 1, frame.top + 1, frame.right - 2, frame.top + 1, light);
        ControlSupport::Line(hdc, frame.left + 1, frame.top + 1, frame.left + 1, frame.bottom - 2, light);
        ControlSupport::Line(hdc, frame.left, frame.bottom - 1, frame.right, frame.bottom - 1, light);
        ControlSupport::Line(hdc, frame.right - 1, frame.top, frame.right - 1, frame.bottom, light);
        char text[256];
        int length = GetWindowTextA(hwnd, text, sizeof text);
        if (length > 0) {
            RECT label{client.left + 8, client.top, client.right - 8, client.top + metrics.tmHeight};
            RECT measure = label;
            DrawTextA(hdc, text, length, &measure, DT_SINGLELINE | DT_CALCRECT);
            // The background is filled two pixels beyond the text on both sides, so the frame line
            // breaks around the caption instead of crossing it. A caption 40 wide starts at 8 and
            // clears from 6 to 50; the left edge then returns to 8 for the text.
            label.right = measure.right + 2;
            label.left -= 2;
            FillRect(hdc, &label, background);
            label.left += 2;
            SetBkMode(hdc, TRANSPARENT);
            SetTextColor(hdc, GetSysColor(COLOR_BTNTEXT));
            pn::user::look::LabelText(hdc, text, length, label, DT_SINGLELINE, enabled);
        }
    } else {
        FillRect(hdc, &client, background);
        constexpr int box = 13;
        bool leftText = (Style(hwnd) & BS_LEFTTEXT) != 0;
        // Centres the 13-pixel box in the height: a client 20 high puts it from 3 to 16.
        int boxTop = (client.bottom - client.top - box) / 2;
        RECT mark{leftText ? client.right - box : client.left, boxTop, 0, boxTop + box};
        mark.right = mark.left + box;
        COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
        if (IsRadio(type)) {
            // A circle of 12 pixels drawn by rows.
            static const int kHalf[12] = {2, 4, 5, 5, 6, 6, 6, 6, 5, 5, 4, 2};
            int cx = mark.left + 6;
            // Each row is drawn in the shadow colour and then overdrawn one pixel shorter at both
            // ends with the fill, which leaves an outline. The first and last rows stay wholly
            // shadow and close the circle.
            for (int row = 0; row < 12; ++row) {
                int y = mark.top + row, half = kHalf[row];
                ControlSupport::Line(hdc, cx - half, y, cx + half, y, GetSysColor(COLOR_BTNSHADOW));
                if (row > 0 && row < 11)
                    ControlSupport::Line(hdc, cx - half + 1, y, cx + half - 1, y,
                                         GetSysColor(state->pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW));
            }
            if (state->check)
                for (int row = 4; row < 8; ++row) ControlSupport::Line(hdc, cx - 2, mark.top + row, cx + 2, mark.top + row, text);
        } else {
            ControlSupport::Fill(hdc, mark, GetSysColor(state->pushed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW));
            ControlSupport::SunkenEdge(hdc, mark);
            if (state->check) {
                COLORREF tick = state->check == BST_INDETERMINATE ? GetSysColor(COLOR_GRAYTEXT) : text;
                // The tick is one two-stroke line drawn three times, each a pixel lower, to give
                // it thickness.
                for (int i = 0; i < 3; ++i) {
                    ControlSupport::Line(hdc, mark.left + 3, mark.top + 5 + i, mark.left + 5, mark.top + 7 + i, tick);
                    ControlSupport::Line(hdc, mark.left + 5, mark.top + 7 + i, mark.left + 10, mark.top + 2 + i, tick);
                }
            }
        }
        RECT label = client;
        if (leftText)
            label.right = mark.left - 4;
        else
            label.left = mark.right + 4;
        DrawText(hwnd, hdc, label, leftText ? DT_RIGHT : DT_LEFT, enabled);
        if (state->focused) {
            RECT focus = label;
            char buffer[512];
            int length = GetWindowTextA(hwnd, buffer, sizeof buffer);
            RECT measure = label;
            DrawTextA(hdc, buffer, length, &measure, DT_SINGLELINE | DT_CALCRECT);
            focus.left = label.left - 1;
            focus.right = measure.right + 1;
            // The rectangle follows the height of the text, not of the control, and stands one
            // pixel outside it. For a label 20 high and text 14 high it runs from 2 to 18.
            int height = measure.bottom - measure.top;
            focus.top = label.top + (label.bottom - label.top - height) / 2 - 1;
            focus.bottom = focus.top + height + 2;
            if (length > 0) ControlSupport::FocusRect(hdc, focus);
        }
    }
    SelectObject(hdc, oldFont);
}

// Lets a dialog move the default look to the button that gained the focus. Parents without dialog
// state are skipped.
void NoteFocus(HWND hwnd)
{
    HWND parent = GetParent(hwnd);
    if (parent && pn::dialogs::DialogManager::StateOf(parent)) pn::dialogs::DialogManager::UpdateDefaultLook(parent, hwnd);
}

}  // namespace

LRESULT ButtonControl::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Looked up before the first switch, so it is still null during WM_NCCREATE; that message
    // makes it.
    ButtonState* state = State(hwnd);
    switch (message) {
    case WM_NCCREATE:
        ControlSupport::SetState(hwnd, new ButtonState());
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
        delete state;
        // Clears the link to the deleted record, so a later message finds null and takes the
        // default path.
        ControlSupport::SetState(hwnd, nullptr);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    default: break;
    }
    if (!state) return DefWindowProcA(hwnd, message, wParam, lParam);
    LONG type = Type(hwnd);
    switch (message) {
    case WM_GETDLGCODE:
        // Dialog code tells the button kinds apart by these answers, and the clearing of radio
        // groups relies on DLGC_RADIOBUTTON.
        if (type == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
        if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
        if (IsRadio(type)) return DLGC_BUTTON | DLGC_RADIOBUTTON;
        if (type == BS_GROUPBOX) return DLGC_STATIC;
        return DLGC_BUTTON;
    case WM_NCHITTEST:
        // A group box lets the mouse through, so the controls inside its frame get their clicks.
        if (type == BS_GROUPBOX) return HTTRANSPARENT;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_SETFONT:
        state->font = reinterpret_cast<HFONT>(wParam);
        if (lParam) Redraw(hwnd);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
    case WM_SETTEXT: {
        LRESULT answer = DefWindowProcA(hwnd, message, wParam, lParam);
        Redraw(hwnd);
        return answer;
    }
    case WM_ENABLE: Redraw(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return ControlSupport::PaintClient(hwnd, state, Paint);
    case BM_GETCHECK: return IsCheck(type) || IsRadio(type) ? state->check : 0;
    case BM_SETCHECK: {
        if (!IsCheck(type) && !IsRadio(type)) return 0;
        UINT check = UINT(wParam);
        // Values out of range, and indeterminate on a two-state type, become plain checked: 2 sent
        // to a BS_AUTOCHECKBOX is stored as 1.
        if (check > BST_INDETERMINATE || (check == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE))
            check = check ? BST_CHECKED : BST_UNCHECKED;
        if (state->check != check) {
            state->check = check;
            Redraw(hwnd);
        }
        return 0;
    }
    case BM_GETSTATE:
        return state->check | (state->pushed ? BST_PUSHED : 0) | (state->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
        if (state->pushed != (wParam != 0)) {
            state->pushed = wParam != 0;
            Redraw(hwnd);
        }
        return 0;
    case BM_SETSTYLE: {
        LONG style = Style(hwnd);
        // Only the low word, which holds the button styles, is replaced; the window styles above
        // it stay. 0x50010001 with a wParam of 0 becomes 0x50010000, a default button turned
        // plain.
        SetWindowLongA(hwnd, GWL_STYLE, (style & ~0xFFFF) | (LONG(wParam) & 0xFFFF));
        if (lParam) Redraw(hwnd);
        return 0;
    }
    case BM_CLICK:
        if (!IsWindowEnabled(hwnd)) return 0;
        Click(hwnd);
        return 0;
    case WM_LBUTTONDOWN:
    // The second press of a double click counts as a press of its own, so rapid clicking loses
    // none.
    case WM_LBUTTONDBLCLK:
        if (type == BS_GROUPBOX) return 0;
        SetFocus(hwnd);
        // With the capture held, the release is delivered here even when the pointer has left the
        // button.
        SetCapture(hwnd);
        state->tracking = true;
        state->pushed = true;
        Redraw(hwnd);
        return 0;
    case WM_MOUSEMOVE:
        if (state->tracking) {
            RECT client;
            GetClientRect(hwnd, &client);
            // The coordinates must be read as signed: under capture the pointer can be left of or
            // above the client area.
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            bool inside = PtInRect(&client, point) != FALSE;
            // The pressed look follows the pointer in and out, and its value at release decides
            // whether the press counts.
            if (inside != state->pushed) {
                state->pushed = inside;
                Redraw(hwnd);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (state->tracking) {
            bool inside = state->pushed;
            // Tracking ends before ReleaseCapture, so the WM_CAPTURECHANGED this causes finds
            // nothing to cancel. The result was saved above because the pressed flag is cleared
            // too.
            state->tracking = false;
            state->pushed = false;
            ReleaseCapture();
            Redraw(hwnd);
            if (inside) Click(hwnd);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the capture in the middle of a press, which is dropped without a
        // click.
        if (state->tracking) {
            state->tracking = false;
            state->pushed = false;
            Redraw(hwnd);
        }
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_SPACE && type != BS_GROUPBOX) {
            // Key repeat only sets the same flags again; the click waits for the key-up, so
            // holding space gives one click.
            state->spaceDown = true;
            state->pushed = true;
            Redraw(hwnd);
            return 0;
        }
        break;
    case WM_KEYUP:
        if (wParam == VK_SPACE && state->spaceDown) {
            state->spaceDown = false;
            state->pushed = false;
            Redraw(hwnd);
            Click(hwnd);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        state->focused = true;
        Redraw(hwnd);
        NoteFocus(hwnd);
        if (Style(hwnd) & BS_NOTIFY) ControlSupport::Notify(hwnd, BN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        state->focused = false;
        state->spaceDown = false;
        // Drops a press made with the space key, while one being tracked by the mouse keeps its
        // look.
        if (state->pushed && !state->tracking) state->pushed = false;
        Redraw(hwnd);
        if (Style(hwnd) & BS_NOTIFY) ControlSupport::Notify(hwnd, BN_KILLFOCUS);
        return 0;
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace pn::controls
