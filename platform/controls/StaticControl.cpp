/*
 * Draws and drives the static control: wrapped or single-line text, icons, filled rectangles,
 * frames, etched lines and owner-drawn items, chosen by the type bits of the window style. WndProc
 * makes a StaticState at WM_NCCREATE, ties it to the window through ControlSupport and frees it at
 * WM_NCDESTROY. In between, messages change the state and invalidate, and WM_PAINT hands the state
 * to Paint. The font and icon in the state belong to others: neither is destroyed here.
 */
#include "platform/controls/StaticControl.h"

#include "platform/controls/ControlSupport.h"
#include "platform/user/LookDrawing.h"
#include "platform/win32/Dialogs.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"

#include <string>

namespace pn::controls {

namespace {

struct StaticState {
    HFONT font = nullptr;
    HICON icon = nullptr;
};

StaticState* State(HWND hwnd) { return ControlSupport::StateOf<StaticState>(hwnd); }
LONG Style(HWND hwnd) { return GetWindowLongA(hwnd, GWL_STYLE); }

void LoadNamedIcon(HWND hwnd, StaticState* state, LPCSTR name)
{
    // A null or empty name keeps the current icon. Any other name replaces it, and if LoadIconA
    // finds nothing the icon becomes null and Paint shows bare background.
    if (!name || !*name) return;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(hwnd, GWLP_HINSTANCE));
    state->icon = LoadIconA(instance, name);
}

void Paint(HWND hwnd, HDC hdc, StaticState* state)
{
    RECT client;
    GetClientRect(hwnd, &client);
    LONG style = Style(hwnd);
    LONG type = style & SS_TYPEMASK;
    // Frames and rules show the parent's background inside.
    if (type >= SS_BLACKFRAME && type <= SS_WHITEFRAME) FillRect(hdc, &client, ControlSupport::ParentBrush(hwnd, hdc, WM_CTLCOLORSTATIC));
    if (type >= SS_ETCHEDHORZ && type <= SS_ETCHEDFRAME) FillRect(hdc, &client, ControlSupport::ParentBrush(hwnd, hdc, WM_CTLCOLORSTATIC));
    switch (type) {
    case SS_BLACKRECT: ControlSupport::Fill(hdc, client, GetSysColor(COLOR_WINDOWFRAME)); return;
    case SS_GRAYRECT: ControlSupport::Fill(hdc, client, GetSysColor(COLOR_BTNSHADOW)); return;
    case SS_WHITERECT: ControlSupport::Fill(hdc, client, GetSysColor(COLOR_BTNHIGHLIGHT)); return;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: {
        int colour = type == SS_BLACKFRAME ? COLOR_WINDOWFRAME : type == SS_GRAYFRAME ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT;
        HBRUSH brush = CreateSolidBrush(GetSysColor(colour));
        FrameRect(hdc, &client, brush);
        DeleteObject(brush);
        return;
    }
    case SS_ETCHEDHORZ:
        ControlSupport::Line(hdc, client.left, client.top, client.right, client.top, GetSysColor(COLOR_BTNSHADOW));
        ControlSupport::Line(hdc, client.left, client.top + 1, client.right, client.top + 1, GetSysColor(COLOR_BTNHIGHLIGHT));
        return;
    case SS_ETCHEDVERT:
        ControlSupport::Line(hdc, client.left, client.top, client.left, client.bottom, GetSysColor(COLOR_BTNSHADOW));
        ControlSupport::Line(hdc, client.left + 1, client.top, client.left + 1, client.bottom, GetSysColor(COLOR_BTNHIGHLIGHT));
        return;
    case SS_ETCHEDFRAME: {
        RECT inner = client;
        HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
        HBRUSH light = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
        OffsetRect(&inner, 1, 1);
        FrameRect(hdc, &inner, light);
        OffsetRect(&inner, -1, -1);
        inner.right -= 1;
        inner.bottom -= 1;
        FrameRect(hdc, &inner, shadow);
        DeleteObject(shadow);
        DeleteObject(light);
        return;
    }
    default: break;
    }
    HBRUSH background = ControlSupport::ParentBrush(hwnd, hdc, WM_CTLCOLORSTATIC);
    if (type == SS_ICON) {
        FillRect(hdc, &client, background);
        if (state->icon) DrawIcon(hdc, 0, 0, state->icon);
        return;
    }
    if (type == SS_OWNERDRAW) {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_STATIC;
        item.CtlID = UINT(GetDlgCtrlID(hwnd));
        item.itemAction = ODA_DRAWENTIRE;
        item.hwndItem = hwnd;
        item.hDC = hdc;
        item.rcItem = client;
        // The parent draws the item; the id in wParam and the handle in the structure tell it
        // which one. Nothing is filled here first.
        SendMessageA(GetParent(hwnd), WM_DRAWITEM, WPARAM(item.CtlID), reinterpret_cast<LPARAM>(&item));
        return;
    }
    FillRect(hdc, &client, background);
    // One byte more than the length, for the terminator GetWindowTextA writes.
    std::string text(size_t(GetWindowTextLengthA(hwnd)) + 1, '\0');
    int length = GetWindowTextA(hwnd, text.data(), int(text.size()));
    if (length <= 0) return;
    HGDIOBJ oldFont = SelectObject(hdc, ControlSupport::FontOrSystem(state->font));
    UINT format = DT_EXPANDTABS;
    if (type == SS_CENTER)
        format |= DT_CENTER | DT_WORDBREAK;
    else if (type == SS_RIGHT)
        format |= DT_RIGHT | DT_WORDBREAK;
    else if (type == SS_LEFT)
        format |= DT_WORDBREAK;
    else
        format |= DT_SINGLELINE;
    if (style & SS_NOPREFIX) format |= DT_NOPREFIX;
    if (style & SS_EDITCONTROL) format |= DT_EDITCONTROL;
    // DT_VCENTER works only with DT_SINGLELINE, so centring down the box gives up wrapping:
    // SS_CENTER with SS_CENTERIMAGE ends as DT_CENTER | DT_SINGLELINE | DT_VCENTER plus
    // DT_EXPANDTABS.
    if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    SetBkMode(hdc, TRANSPARENT);
    pn::user::look::LabelText(hdc, text.data(), length, client, format, IsWindowEnabled(hwnd) != FALSE);
    SelectObject(hdc, oldFont);
}

}  // namespace

LRESULT StaticControl::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    StaticState* state = State(hwnd);
    switch (message) {
    case WM_NCCREATE: {
        auto* made = new StaticState();
        ControlSupport::SetState(hwnd, made);
        auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // For an icon the caption is the name of an icon resource, not text to show, so it is
        // loaded and the message ends here without DefWindowProcA.
        if (create && (DWORD(create->style) & SS_TYPEMASK) == SS_ICON && create->lpszName) {
            LoadNamedIcon(hwnd, made, create->lpszName);
            return TRUE;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    case WM_NCDESTROY:
        delete state;
        ControlSupport::SetState(hwnd, nullptr);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    default: break;
    }
    // Messages can arrive before WM_NCCREATE or after WM_NCDESTROY, when there is no state; the
    // cases below this check rely on having one.
    if (!state) return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_NCHITTEST:
        // HTTRANSPARENT passes the mouse to the window beneath; only SS_NOTIFY makes the control a
        // mouse target.
        if (Style(hwnd) & SS_NOTIFY) return HTCLIENT;
        return HTTRANSPARENT;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_SETFONT:
        state->font = reinterpret_cast<HFONT>(wParam);
        if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
    case WM_SETTEXT: {
        // Setting the text of an icon static loads a new icon by that name; the message does not
        // reach DefWindowProcA.
        if ((Style(hwnd) & SS_TYPEMASK) == SS_ICON) {
            LoadNamedIcon(hwnd, state, reinterpret_cast<LPCSTR>(lParam));
            InvalidateRect(hwnd, nullptr, TRUE);
            return TRUE;
        }
        LRESULT answer = DefWindowProcA(hwnd, message, wParam, lParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return answer;
    }
    case STM_SETICON: {
        // The previous icon goes back to the sender, who decides what becomes of it.
        HICON old = state->icon;
        state->icon = reinterpret_cast<HICON>(wParam);
        InvalidateRect(hwnd, nullptr, TRUE);
        return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON: return reinterpret_cast<LRESULT>(state->icon);
    // Paint passes the enabled state to LabelText, so a change needs a repaint.
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    // Backgrounds are laid during WM_PAINT, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return ControlSupport::PaintClient(hwnd, state, Paint);
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace pn::controls
