#pragma once
// PLACEHOLDER until the PageBox is built: the readout box has no window, so it takes no message
// and has nothing to place, show or refresh.
#include "platform/win32/Types.h"

class PageBox
{
public:
    HWND GetHwnd() const { return nullptr; }
    // Made at start-up and shown at once as a modeless dialog.
    void ShowModeless() {}
    // Beside the main window's top right corner, after the frame moved or was sized.
    void Place() {}
    void Show() {}
    void Refresh() {}
};

// None until start-up makes it.
inline PageBox* PageBoxObject = nullptr;
