/*
 * Wraps the system's MDI client window and carries out the cascade and tile commands on it.
 * Document windows are created and destroyed through messages to this window, and the active one
 * is found by asking it.
 */
#include "shell/MdiClientWindow.h"

#include "editing/Again.h"
#include "editing/CommandRouter.h"
#include "platform/win32/Mdi.h"
#include "platform/win32/Menus.h"
#include "shell/Application.h"
#include "shell/MdiChildWindow.h"

MdiClientWindow* MdiClientObject = nullptr;

MdiClientWindow::MdiClientWindow(HWND frame)
{
    // Windows lists the open children in this submenu and numbers them from FirstMdiChildId: the
    // first gets 4096, the second 4097. The client starts with no size; MainFrame::LayoutClient
    // gives it one.
    CLIENTCREATESTRUCT create = {GetSubMenu(GetMenu(frame), WindowMenuPosition), FirstMdiChildId};
    HWND client = CreateWindowExA(0, "mdiclient", nullptr,
                                  WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL, 0, 0, 0, 0,
                                  frame, reinterpret_cast<HMENU>(1), AppInstance, &create);
    SetHwnd(client);
    if (client != nullptr)
        ShowWindow(client, SW_SHOW);
}

MdiClientWindow::~MdiClientWindow()
{
    if (Exists())
        DestroyWindow(GetHwnd());
    SetHwnd(nullptr);
}

MdiChildWindow* MdiClientWindow::GetActiveChild()
{
    auto active = reinterpret_cast<HWND>(Send(WM_MDIGETACTIVE, 0, 0));
    if (active == nullptr)
        return nullptr;
    // The cast is unchecked, so the children of this client must be bound to MdiChildWindow
    // objects.
    return static_cast<MdiChildWindow*>(WindowObjectOf(active));
}

void MdiClientWindow::DestroyChild(HWND child)
{
    // The client must destroy its children itself, so that it can activate another child and
    // update the window menu.
    Send(WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
}

LRESULT MdiClientWindow::HandleCommand(int commandId, int notificationCode)
{
    if (commandId != WindowCascadeCommand && commandId != WindowTileCommand)
        return 0;
    // A state query answers 1 when there is no child to arrange and must change nothing, so it
    // returns before the repeat record is cancelled.
    if (IsStateQuery(notificationCode))
        return GetActiveChild() == nullptr ? 1 : 0;
    CancelAgainRecord();
    SendNoParams(commandId == WindowCascadeCommand ? WM_MDICASCADE : WM_MDITILE);
    return 0;
}
