#include "platform/win32/Dialogs.h"
#include "platform/win32/User.h"

// A dialog item is the child with that id; a handle that names no window gets an empty text
// and failure, as in Win32.

UINT GetDlgItemTextA(HWND dialog, int itemId, LPSTR buffer, int maxCount)
{
    if (buffer != nullptr && maxCount > 0)
        buffer[0] = 0;
    HWND item = GetDlgItem(dialog, itemId);
    if (!item || buffer == nullptr || maxCount <= 0)
        return 0;
    return UINT(GetWindowTextA(item, buffer, maxCount));
}

BOOL SetDlgItemTextA(HWND dialog, int itemId, LPCSTR text)
{
    HWND item = GetDlgItem(dialog, itemId);
    return item ? SetWindowTextA(item, text) : FALSE;
}
