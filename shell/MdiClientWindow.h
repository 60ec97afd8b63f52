#pragma once
// The main frame's MDI client: the system class does the work; the object adds the window
// commands.

#include "shell/WindowObject.h"

class MdiChildWindow;

class MdiClientWindow : public WindowObject
{
public:
    // The window menu is submenu 6 of the frame's menu.
    explicit MdiClientWindow(HWND frame);
    ~MdiClientWindow() override;

    MdiChildWindow* GetActiveChild();
    void DestroyChild(HWND child);
    LRESULT HandleCommand(int commandId, int notificationCode);
};

constexpr int WindowCascadeCommand = 0x1f04;
constexpr int WindowTileCommand = 0x1f05;
constexpr int WindowMenuPosition = 6;
constexpr UINT FirstMdiChildId = 4096;

// The one client, owned by the main frame; none before it.
extern MdiClientWindow* MdiClientObject;
