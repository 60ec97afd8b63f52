#pragma once
// The clipboard: formats, and global memory handles handed over to it.

#include "platform/win32/Types.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_DIB 8

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Frees every handle the clipboard holds; only while it is open.
BOOL EmptyClipboard();
// The clipboard takes over the handle (a global memory object; a bitmap for CF_BITMAP; for
// CF_METAFILEPICT a global object holding a METAFILEPICT, whose metafile goes with it).
HANDLE SetClipboardData(UINT format, HANDLE data);
// The clipboard keeps the handle; only while it is open.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
