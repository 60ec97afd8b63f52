#pragma once
// The one off-screen bitmap that every document window paints through. It only grows, so that
// painting allocates nothing in the common case.

#include "platform/win32/Gdi.h"

// At least width × height, compatible with the DC; none when `screen-flicker` asks for direct
// painting (the bitmap is then deleted) or when it cannot be made.
HBITMAP EnsureOffscreenBitmap(HDC compatibleWith, int width, int height);
void DeleteOffscreenBitmap();
