#pragma once
// What the system controls share: their state in the window data, notifications to the parent,
// the colours from the parent, and the 3-D drawing of the time.

#include "platform/win32/Controls.h"
#include "platform/win32/User.h"

namespace pn::controls {

class ControlSupport {
public:
    // The control's own object, kept in the first pointer of its window data.
    template <class T> static T* StateOf(HWND hwnd) { return reinterpret_cast<T*>(GetWindowLongPtrA(hwnd, 0)); }
    static void SetState(HWND hwnd, void* state) { SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(state)); }

    // WM_PAINT: each control draws its whole client area itself (which is why it skips WM_ERASEBKGND).
    template <class T> static LRESULT PaintClient(HWND hwnd, T* state, void (*paint)(HWND, HDC, T*))
    {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        paint(hwnd, hdc, state);
        EndPaint(hwnd, &ps);
        return 0;
    }

    static void Notify(HWND control, int code);
    // The brush the parent gives for painting (WM_CTLCOLOR...), with the DC's colours set.
    static HBRUSH ParentBrush(HWND control, HDC hdc, UINT message);
    static HFONT FontOrSystem(HFONT font);

    static void RaisedEdge(HDC hdc, RECT rect, bool pressed);
    static void SunkenEdge(HDC hdc, RECT rect);
    static void FocusRect(HDC hdc, RECT rect);
    static void Line(HDC hdc, int x1, int y1, int x2, int y2, COLORREF colour);
    static void Fill(HDC hdc, RECT rect, COLORREF colour);
    // The small arrow of scroll bars and combo boxes: 0 up, 1 down, 2 left, 3 right.
    static void Arrow(HDC hdc, RECT rect, int direction, bool enabled);
};

}  // namespace pn::controls
