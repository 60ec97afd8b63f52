#include "platform/win32/Dialogs.h"

// The window manager does not exist yet, so no handle names a dialog: Win32 answers an invalid
// handle with an empty text and failure.

UINT GetDlgItemTextA(HWND, int, LPSTR buffer, int maxCount)
{
    if (buffer != nullptr && maxCount > 0)
        buffer[0] = 0;
    return 0;
}

BOOL SetDlgItemTextA(HWND, int, LPCSTR)
{
    return FALSE;
}
