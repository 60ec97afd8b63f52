/*
 * Sends control notifications to the parent, gets painting brushes from it, and draws edges, focus
 * dots and arrows with plain GDI calls. Nothing is remembered between calls: each routine works
 * from the window or DC it is given, and the pens and brushes created here are deleted again
 * before the return. Edges and arrows are built from Line, which leaves out its end point, so
 * their coordinates run one pixel past the last one wanted.
 */
#include "platform/controls/ControlSupport.h"

#include "platform/win32/Gdi.h"

namespace pn::controls {

void ControlSupport::Notify(HWND control, int code)
{
    HWND parent = GetParent(control);
    if (!parent) return;
    SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code), reinterpret_cast<LPARAM>(control));
}

// Only a child window asks its parent. A null answer, or no parent to ask, falls through to the
// system colours, so the DC has usable text and background colours in that case too. The fallback
// is a system brush, so callers must not delete the result.
HBRUSH ControlSupport::ParentBrush(HWND control, HDC hdc, UINT message)
{
    HWND parent = GetParent(control);
    HBRUSH brush = nullptr;
    if (parent && (GetWindowLongA(control, GWL_STYLE) & WS_CHILD))
        brush = reinterpret_cast<HBRUSH>(
            SendMessageA(parent, message, reinterpret_cast<WPARAM>(hdc), reinterpret_cast<LPARAM>(control)));
    if (brush) return brush;
    bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
    SetBkColor(hdc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
    SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
    return GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE);
}

HFONT ControlSupport::FontOrSystem(HFONT font)
{
    return font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

void ControlSupport::Line(HDC hdc, int x1, int y1, int x2, int y2, COLORREF colour)
{
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ old = SelectObject(hdc, pen);
    MoveToEx(hdc, x1, y1, nullptr);
    LineTo(hdc, x2, y2);
    // The pen has to leave the DC before it is deleted; a pen still selected cannot be destroyed
    // properly.
    SelectObject(hdc, old);
    DeleteObject(pen);
}

void ControlSupport::Fill(HDC hdc, RECT rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(hdc, &rect, brush);
    DeleteObject(brush);
}

// Pressed is a flat one-pixel shadow frame. Otherwise the light sides are drawn first and the dark
// ones after, so the bottom left corner ends up dark; the shadow lines then lie one pixel inside
// the dark ones.
void ControlSupport::RaisedEdge(HDC hdc, RECT r, bool pressed)
{
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW),
             dark = GetSysColor(COLOR_3DDKSHADOW);
    if (pressed) {
        Line(hdc, r.left, r.bottom - 1, r.left, r.top, shadow);
        Line(hdc, r.left, r.top, r.right, r.top, shadow);
        Line(hdc, r.right - 1, r.top, r.right - 1, r.bottom - 1, shadow);
        Line(hdc, r.left, r.bottom - 1, r.right, r.bottom - 1, shadow);
        return;
    }
    Line(hdc, r.left, r.bottom - 1, r.left, r.top, light);
    Line(hdc, r.left, r.top, r.right - 1, r.top, light);
    Line(hdc, r.right - 1, r.top, r.right - 1, r.bottom - 1, dark);
    Line(hdc, r.left, r.bottom - 1, r.right, r.bottom - 1, dark);
    Line(hdc, r.right - 2, r.top + 1, r.right - 2, r.bottom - 2, shadow);
    Line(hdc, r.left + 1, r.bottom - 2, r.right - 1, r.bottom - 2, shadow);
}

void ControlSupport::SunkenEdge(HDC hdc, RECT r)
{
    COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT), shadow = GetSysColor(COLOR_BTNSHADOW),
             dark = GetSysColor(COLOR_3DDKSHADOW);
    Line(hdc, r.left, r.bottom - 1, r.left, r.top, shadow);
    Line(hdc, r.left, r.top, r.right - 1, r.top, shadow);
    Line(hdc, r.left + 1, r.bottom - 2, r.left + 1, r.top + 1, dark);
    Line(hdc, r.left + 1, r.top + 1, r.right - 2, r.top + 1, dark);
    Line(hdc, r.right - 1, r.top, r.right - 1, r.bottom - 1, light);
    Line(hdc, r.left, r.bottom - 1, r.right, r.bottom - 1, light);
}

// Sets every second pixel outright instead of inverting, so drawing it again does not remove it.
void ControlSupport::FocusRect(HDC hdc, RECT r)
{
    COLORREF colour = GetSysColor(COLOR_WINDOWTEXT);
    for (int x = r.left; x < r.right; x += 2) {
        SetPixel(hdc, x, r.top, colour);
        SetPixel(hdc, x, r.bottom - 1, colour);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        SetPixel(hdc, r.left, y, colour);
        SetPixel(hdc, r.right - 1, y, colour);
    }
}

// Four strokes, each two pixels longer or shorter than the last. For direction 0 the rows are 1,
// 3, 5 and 7 pixels wide, from cy - 2 down to cy + 1; direction 1 runs from 7 down to 1.
void ControlSupport::Arrow(HDC hdc, RECT r, int direction, bool enabled)
{
    COLORREF colour = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    for (int i = 0; i < 4; ++i) {
        switch (direction) {
        case 0: Line(hdc, cx - i, cy - 2 + i, cx + i + 1, cy - 2 + i, colour); break;
        case 1: Line(hdc, cx - 3 + i, cy - 1 + i, cx + 4 - i, cy - 1 + i, colour); break;
        case 2: Line(hdc, cx - 2 + i, cy - i, cx - 2 + i, cy + i + 1, colour); break;
        default: Line(hdc, cx - 1 + i, cy - 3 + i, cx - 1 + i, cy + 4 - i, colour); break;
        }
    }
}

}  // namespace pn::controls
