#pragma once
// The mapping embedded in a document window: its device is the window's client area, whose DC
// is taken from the window and given back to it.

#include "shell/ViewMapping.h"

class WindowViewMapping : public ViewMapping
{
public:
    WindowViewMapping() : ViewMapping(true) {}
    void SetWindow(HWND hwnd) { hwnd_ = hwnd; }

    HDC MakeDC() override;
    HWND GetWindow() override { return hwnd_; }
    void ReleaseDC(HDC dc) override;

private:
    HWND hwnd_ = nullptr;
};
