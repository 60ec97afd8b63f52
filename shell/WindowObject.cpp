/*
 * Ties Win32 window handles to C++ objects. For plain windows and MDI children the object pointer
 * travels in the creation data and is stored in the window's own memory at WM_CREATE; the
 * dispatchers then hand messages to the object's WndProc and cut the link on both sides at
 * WM_NCDESTROY. The calls that act on the window, DefWndProc aside, first check that it still
 * exists and otherwise do nothing or answer zero, FALSE or null.
 */
#include "shell/WindowObject.h"

#include "platform/win32/Mdi.h"
#include "shell/Application.h"
#include "shell/SharedGdiResources.h"

WindowObject::~WindowObject()
{
    Destroy();
}

// Swallows the message without default handling, so a derived procedure must itself call
// DefWndProc for what it leaves.
LRESULT WindowObject::WndProc(UINT, WPARAM, LPARAM)
{
    return 0;
}

// A handle whose window is gone (destroyed by its parent) is left alone.
void WindowObject::Destroy()
{
    if (window_ == nullptr)
        return;
    if (IsWindow(window_))
        DestroyWindow(window_);
    // For a bound window WM_NCDESTROY has already cleared this during DestroyWindow; a stale
    // handle is dropped here.
    window_ = nullptr;
}

bool WindowObject::Exists() const
{
    return window_ != nullptr && IsWindow(window_);
}

BOOL WindowObject::Show(int command)
{
    return Exists() ? ShowWindow(window_, command) : FALSE;
}

// A null rect marks the whole client area; the background is not erased, unlike in InvalidateAll.
void WindowObject::InvalidateRect(const RECT* rect)
{
    if (Exists())
        ::InvalidateRect(window_, rect, FALSE);
}

void WindowObject::InvalidateAll()
{
    if (Exists())
        ::InvalidateRect(window_, nullptr, TRUE);
}

void WindowObject::Update()
{
    if (Exists())
        UpdateWindow(window_);
}

LRESULT WindowObject::Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    return Exists() ? SendMessageA(window_, message, wParam, lParam) : 0;
}

// An object behind an MDI child or a dialog-class window needs an override if it passes messages
// on, since those windows have default procedures of their own.
LRESULT WindowObject::DefWndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(window_, message, wParam, lParam);
}

BOOL WindowObject::Enable(BOOL enable)
{
    return Exists() ? EnableWindow(window_, enable) : FALSE;
}

BOOL WindowObject::GetClientRect(RECT* rect)
{
    return Exists() ? ::GetClientRect(window_, rect) : FALSE;
}

BOOL WindowObject::SetPos(HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    return Exists() ? SetWindowPos(window_, insertAfter, x, y, width, height, flags) : FALSE;
}

BOOL WindowObject::BringToTop()
{
    return Exists() ? BringWindowToTop(window_) : FALSE;
}

HWND WindowObject::TakeFocus()
{
    return Exists() ? SetFocus(window_) : nullptr;
}

WindowObject* WindowObjectOf(HWND window, int index)
{
    return reinterpret_cast<WindowObject*>(GetWindowLongPtrA(window, index));
}

namespace {

// The last message of a window: no later message may reach the object, and the object must not
// destroy a window that is gone.
LRESULT DeliverAndUnbindAtEnd(WindowObject* object, HWND window, int index, UINT message, WPARAM wParam,
                              LPARAM lParam)
{
    // The object is used again after WM_NCDESTROY, so its procedure must not delete it in that
    // message.
    LRESULT result = object->WndProc(message, wParam, lParam);
    if (message == WM_NCDESTROY)
    {
        SetWindowLongPtrA(window, index, 0);
        if (object->GetHwnd() == window)
            object->SetHwnd(nullptr);
    }
    return result;
}

WindowObject* BindAtCreate(HWND window, WindowObject* object)
{
    if (object == nullptr)
        return nullptr;
    // Set before WM_CREATE is delivered, so the object's procedure can already use its handle.
    object->SetHwnd(window);
    SetWindowLongPtrA(window, ObjectWindowLong, reinterpret_cast<LONG_PTR>(object));
    return object;
}

} // namespace

LRESULT DispatchWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowObject* object = WindowObjectOf(window);
    // Messages sent before WM_CREATE, such as WM_NCCREATE, find no object and get default
    // handling. The creation parameter must have been passed as a WindowObject pointer, since it
    // comes back through void.
    if (object == nullptr && message == WM_CREATE)
        object = BindAtCreate(window, static_cast<WindowObject*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
    if (object == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    return DeliverAndUnbindAtEnd(object, window, ObjectWindowLong, message, wParam, lParam);
}

// Does not bind at WM_CREATE: while the slot is empty, messages go to the dialog default.
LRESULT DispatchDialogWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowObject* object = WindowObjectOf(window, ObjectDialogWindowLong);
    if (object == nullptr)
        return DefDlgProcA(window, message, wParam, lParam);
    return DeliverAndUnbindAtEnd(object, window, ObjectDialogWindowLong, message, wParam, lParam);
}

LRESULT DispatchMdiChildMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    WindowObject* object = WindowObjectOf(window);
    if (object == nullptr && message == WM_CREATE)
    {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        // MDI creation wraps the parameter: lpCreateParams points to the MDICREATESTRUCT, and the
        // object is in its lParam.
        auto* mdiCreate = static_cast<MDICREATESTRUCTA*>(create->lpCreateParams);
        if (mdiCreate != nullptr)
            object = BindAtCreate(window, reinterpret_cast<WindowObject*>(mdiCreate->lParam));
    }
    if (object == nullptr)
        return DefMDIChildProcA(window, message, wParam, lParam);
    return DeliverAndUnbindAtEnd(object, window, ObjectWindowLong, message, wParam, lParam);
}

LRESULT ObjectWindowCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchWindowMessage(window, message, wParam, lParam);
}

LRESULT ObjectDialogWindowCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchDialogWindowMessage(window, message, wParam, lParam);
}

LRESULT MdiChildWindowCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchMdiChildMessage(window, message, wParam, lParam);
}

void CenterWindow(WindowObject* object)
{
    HWND window = object->GetHwnd();
    RECT rect;
    if (!GetWindowRect(window, &rect))
        return;
    int width = rect.right - rect.left;
    int height = rect.bottom - rect.top;
    int screenWidth = SystemMetrics.screenWidth > 0 ? SystemMetrics.screenWidth : GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = SystemMetrics.screenHeight > 0 ? SystemMetrics.screenHeight : GetSystemMetrics(SM_CYSCREEN);
    RECT reference = {0, 0, screenWidth, screenHeight};
    if (MainFrameHandle != nullptr && IsWindow(MainFrameHandle) && !IsIconic(MainFrameHandle))
        GetWindowRect(MainFrameHandle, &reference);
    // With the main window from 600 to 1000 and a window 500 wide, left is (600 + 1000 - 500) / 2
    // = 550; on a screen 1024 wide the right edge would be 1050, so left becomes 524.
    int left = (reference.left + reference.right - width) / 2;
    int top = (reference.top + reference.bottom - height) / 2;
    if (left + width > screenWidth)
        left = screenWidth - width;
    if (top + height > screenHeight)
        top = screenHeight - height;
    // Must follow the far-edge test, which can go negative: 1000 wide on a screen of 800 gives
    // -200, then 0.
    if (left < 0)
        left = 0;
    if (top < 0)
        top = 0;
    MoveWindow(window, left, top, width, height, FALSE);
}
