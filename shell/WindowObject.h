#pragma once
// The object side of every window and dialog: one virtual message procedure, found from the
// window by the dispatchers below.

#include "platform/win32/Dialogs.h"
#include "platform/win32/User.h"

class WindowObject
{
public:
    WindowObject() = default;
    // Runs after the derived parts are gone, so messages caused by the destruction reach the
    // base procedure, which answers 0.
    virtual ~WindowObject();
    WindowObject(const WindowObject&) = delete;
    WindowObject& operator=(const WindowObject&) = delete;

    virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);

    void Destroy();
    bool Exists() const;
    HWND GetHwnd() const { return window_; }
    void SetHwnd(HWND window) { window_ = window; }

    BOOL Show(int command);
    BOOL ShowNormal() { return Show(SW_SHOW); }
    BOOL Hide() { return Show(SW_HIDE); }
    void InvalidateRect(const RECT* rect);
    void InvalidateAll();
    void Update();
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT SendWParam(UINT message, WPARAM wParam) { return Send(message, wParam, 0); }
    LRESULT SendNoParams(UINT message) { return Send(message, 0, 0); }
    virtual LRESULT DefWndProc(UINT message, WPARAM wParam, LPARAM lParam);
    BOOL Enable(BOOL enable);
    BOOL GetClientRect(RECT* rect);
    BOOL SetPos(HWND insertAfter, int x, int y, int width, int height, UINT flags);
    BOOL BringToTop();
    HWND TakeFocus();

private:
    HWND window_ = nullptr;
};

// Window long 0 of registered classes and MDI children; for dialog-template windows of an own
// class the first slot after the dialog manager's own bytes.
constexpr int ObjectWindowLong = 0;
constexpr int ObjectDialogWindowLong = DLGWINDOWEXTRA;
constexpr int ObjectWindowExtraBytes = sizeof(LONG_PTR);

WindowObject* WindowObjectOf(HWND window, int index = ObjectWindowLong);

LRESULT DispatchWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DispatchDialogWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DispatchMdiChildMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The procedures handed to the window classes.
LRESULT ObjectWindowCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT ObjectDialogWindowCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT MdiChildWindowCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Over the main window when it is shown and not minimised, else over the screen; never past
// an edge, the top-left corner winning.
void CenterWindow(WindowObject* object);
