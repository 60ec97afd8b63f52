/*
 * Lends out the window's DC and takes it back; without a window MakeDC gives null.
 */
#include "shell/WindowViewMapping.h"

#include "platform/win32/User.h"

HDC WindowViewMapping::MakeDC()
{
    return hwnd_ ? ::GetDC(hwnd_) : nullptr;
}

void WindowViewMapping::ReleaseDC(HDC dc)
{
    if (hwnd_)
        ::ReleaseDC(hwnd_, dc);
}
