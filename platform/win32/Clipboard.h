#pragma once
// The clipboard. It lives inside the layer, and with the X11 backend it is the desktop's CLIPBOARD
// selection too: what the program sets other programs can paste, and what they set the program
// reads, converted (CF_TEXT from and to UTF-8, CF_DIB and CF_BITMAP from and to PNG and BMP, a
// registered format under its name). Handles from another program stay valid until the
// clipboard closes.

#include "platform/win32/Types.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_METAFILEPICT 3
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_PALETTE 9
#define CF_UNICODETEXT 13
#define CF_ENHMETAFILE 14

// Fails while it is open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Only while open; the opener becomes the owner.
BOOL EmptyClipboard();
// The clipboard takes the handle over and frees it when emptied: a global memory object; a bitmap
// for CF_BITMAP (a palette for CF_PALETTE); for CF_METAFILEPICT a global object holding a
// METAFILEPICT, whose metafile goes with it. Only while open.
HANDLE SetClipboardData(UINT format, HANDLE data);
// Only while open; the handle stays the clipboard's.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// Formats in the order they were set; 0 after the last (and when not open).
UINT EnumClipboardFormats(UINT format);
int CountClipboardFormats();
// The same number for the same name (compared without case), from 0xC000 on; 0 for a bad name.
UINT RegisterClipboardFormatA(LPCSTR name);
int GetClipboardFormatNameA(UINT format, LPSTR buffer, int size);
HWND GetClipboardOwner();
// While the clipboard is open: how many characters of the CF_TEXT taken from another program
// CP932 could not hold (each came as "?"); 0 for the program's own text.
UINT PnGetClipboardTextReplacements();
HWND GetOpenClipboardWindow();
