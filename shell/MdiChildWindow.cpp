/*
 * Creates and destroys an MDI child through the client and decides whether an activating click
 * also counts as a click in the document. WndProc keeps UnderMouseChild up to date from cursor and
 * activation messages and reads it on WM_MOUSEACTIVATE.
 */
#include "shell/MdiChildWindow.h"

#include "shell/Application.h"
#include "shell/MdiClientWindow.h"

HWND UnderMouseChild = nullptr;

// The client is taken once, at construction. An object made before the client exists keeps null,
// and its Create returns null.
MdiChildWindow::MdiChildWindow() : mdiClient_(MdiClientObject) {}

HWND MdiChildWindow::Create(MDICREATESTRUCTA* create)
{
    if (mdiClient_ == nullptr)
        return nullptr;
    create->hOwner = AppInstance;
    create->lParam = reinterpret_cast<LPARAM>(static_cast<WindowObject*>(this));
    return reinterpret_cast<HWND>(mdiClient_->Send(WM_MDICREATE, 0, reinterpret_cast<LPARAM>(create)));
}

// The binding goes first, so the messages of the destruction reach the default procedure only.
void MdiChildWindow::Destroy()
{
    HWND window = GetHwnd();
    if (window == nullptr)
        return;
    // The window may already be gone, for instance with its parent; then only the handle is
    // cleared, which also makes a second call return early.
    if (IsWindow(window))
    {
        SetWindowLongPtrA(window, ObjectWindowLong, 0);
        if (mdiClient_ != nullptr)
            mdiClient_->DestroyChild(window);
    }
    SetHwnd(nullptr);
}

LRESULT MdiChildWindow::DefWndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefMDIChildProcA(GetHwnd(), message, wParam, lParam);
}

LRESULT MdiChildWindow::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = GetHwnd();
    switch (message)
    {
    case WM_SETCURSOR:
        UnderMouseChild = window;
        break;
    case WM_MOUSEACTIVATE:
        // The click that activates a window it did not hover first is not a click in it.
        if (UnderMouseChild == window || LOWORD(lParam) != HTCLIENT)
            return MA_ACTIVATE;
        return MA_ACTIVATEANDEAT;
    case WM_MDIACTIVATE:
        // wParam is the child losing activation and lParam the one gaining it. When A takes over
        // from B, A stores B, so a click in A's client area is swallowed until WM_SETCURSOR names
        // A. With no previous child, A stores itself and its first click counts.
        if (reinterpret_cast<HWND>(wParam) == window)
            UnderMouseChild = nullptr;
        if (reinterpret_cast<HWND>(lParam) == window)
            UnderMouseChild = wParam != 0 ? reinterpret_cast<HWND>(wParam) : window;
        break;
    default:
        break;
    }
    return DefWndProc(message, wParam, lParam);
}
