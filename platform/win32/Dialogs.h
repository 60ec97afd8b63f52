#pragma once
// Dialog items.

#include "platform/win32/Types.h"

// The item's text into buffer (at most maxCount - 1 bytes and a terminator); the length copied.
UINT GetDlgItemTextA(HWND dialog, int itemId, LPSTR buffer, int maxCount);
BOOL SetDlgItemTextA(HWND dialog, int itemId, LPCSTR text);
