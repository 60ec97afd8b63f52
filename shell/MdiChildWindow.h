#pragma once
// The base of the document window: an MDI child bound at its WM_CREATE.

#include "platform/win32/Mdi.h"
#include "shell/WindowObject.h"

class MdiClientWindow;

// The MDI child that last received WM_SETCURSOR, adjusted on MDI activation.
extern HWND UnderMouseChild;

class MdiChildWindow : public WindowObject
{
public:
    MdiChildWindow();
    ~MdiChildWindow() override = default;

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The caller fills class, title, position, size and style; the window is bound when its
    // WM_CREATE arrives. Answers the new window.
    HWND Create(MDICREATESTRUCTA* create);
    void Destroy();

    MdiClientWindow* GetMdiClient() const { return mdiClient_; }

private:
    MdiClientWindow* mdiClient_;
};
