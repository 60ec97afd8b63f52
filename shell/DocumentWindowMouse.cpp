// The mouse of a document window: capture while the left button is held, the drag threshold,
// scrolling when the pointer leaves the client area, and dispatch to the current mouse mode.
#include <algorithm>

#include "document/Document.h"
#include "editing/EditController.h"
#include "editing/MouseModeContext.h"
#include "editing/MouseModeTable.h"
#include "editing/SelectionTracker.h"
#include "platform/win32/User.h"
#include "shell/DocumentWindow.h"
#include "shell/Settings.h"

namespace {

LPARAM PackPoint(POINT p)
{
    return MAKELPARAM(WORD(short(p.x)), WORD(short(p.y)));
}

} // namespace

void DocumentWindow::DispatchMouse(UINT message, WPARAM keys, POINT point)
{
    const int mode = GetMouseMode();
    const LPARAM lParam = PackPoint(point);
    if (mode == 1)
        editor_->GetSelectionTracker()->Mouse(this, message, keys, lParam);
    else if (document_ && document_->GetMouseModeContext())
        document_->GetMouseModeContext()->Mouse(mode, this, message, keys, lParam);
}

void DocumentWindow::HandleMouse(UINT message, WPARAM keys, LPARAM lParam)
{
    POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message)
    {
    case WM_MOUSEMOVE:
    {
        // Moves reach the modes only in the current window.
        if (CurrentDocumentWindow != this || !hwnd_)
            return;
        RECT client;
        ::GetClientRect(hwnd_, &client);
        const int width = client.right - client.left;
        const int height = client.bottom - client.top;
        POINT screen;
        GetCursorPos(&screen);
        // At the screen's edge the pointer cannot leave the window: a quarter of the client beyond.
        if (screen.x <= 1)
            point.x = client.left - width / 4;
        else if (screen.x >= GetSystemMetrics(SM_CXSCREEN) - 2)
            point.x = client.right + width / 4;
        if (screen.y <= 1)
            point.y = client.top - height / 4;
        else if (screen.y >= GetSystemMetrics(SM_CYSCREEN) - 2)
            point.y = client.bottom + height / 4;
        const POINT clamped = {std::clamp<LONG>(point.x, client.left, client.right - 1),
                               std::clamp<LONG>(point.y, client.top, client.bottom - 1)};
        if (clamped.x != point.x || clamped.y != point.y)
        {
            ScrollByDevice(point.x - clamped.x, point.y - clamped.y);
            point = clamped;
        }
        if (!(mouseFlags_ & ButtonHeldFlag))
        {
            DispatchMouse(message, keys, point);
            return;
        }
        const POINT doc = view_.DeviceToDocPoint(point);
        if (mouseFlags_ & DraggingFlag)
        {
            if (doc.x == lastDragPoint_.x && doc.y == lastDragPoint_.y)
                return;
            lastDragPoint_ = doc;
            DispatchMouse(message, keys, point);
            return;
        }
        // The drag starts once the pointer has moved far enough from the press.
        const int dx = point.x - pressPoint_.x;
        const int dy = point.y - pressPoint_.y;
        if (dx * dx + dy * dy < MouseMinMove * MouseMinMove)
            return;
        mouseFlags_ |= DraggingFlag;
        lastDragPoint_ = doc;
        DispatchMouse(message, keys, point);
        return;
    }
    case WM_LBUTTONUP:
        ReleaseCapture();
        if (hwnd_)
            ::KillTimer(hwnd_, 1);
        mouseFlags_ &= ~ButtonHeldFlag;
        mouseButtonHeld_ = false;
        DispatchMouse(message, keys, point);
        return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (!(keys & (MK_RBUTTON | MK_MBUTTON)))
        {
            ::SetCapture(hwnd_);
            pressPoint_ = point;
            mouseFlags_ = (mouseFlags_ | ButtonHeldFlag) & ~DraggingFlag;
            mouseButtonHeld_ = true;
        }
        DispatchMouse(message, keys, point);
        return;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        // A right press cancels a drag; alone it means nothing.
        if (mouseFlags_ & ButtonHeldFlag)
            DispatchMouse(message, keys, point);
        return;
    default:
        return;
    }
}
