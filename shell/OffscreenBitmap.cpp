/*
 * Hands out one shared bitmap and replaces it only when a request exceeds its width or height.
 */
#include "shell/OffscreenBitmap.h"

#include "shell/Settings.h"

namespace {
HBITMAP offscreen = nullptr;
int offscreenWidth = 0;
int offscreenHeight = 0;
} // namespace

HBITMAP EnsureOffscreenBitmap(HDC compatibleWith, int width, int height)
{
    if (ScreenFlicker)
    {
        DeleteOffscreenBitmap();
        return nullptr;
    }
    if (offscreen && width <= offscreenWidth && height <= offscreenHeight)
        return offscreen;
    // Each side keeps its larger size: after 800 × 600, a request for 600 × 700 makes 800 × 700,
    // which then serves both.
    const int w = width > offscreenWidth ? width : offscreenWidth;
    const int h = height > offscreenHeight ? height : offscreenHeight;
    DeleteOffscreenBitmap();
    offscreen = CreateCompatibleBitmap(compatibleWith, w > 0 ? w : 1, h > 0 ? h : 1);
    if (offscreen)
    {
        offscreenWidth = w;
        offscreenHeight = h;
    }
    return offscreen;
}

void DeleteOffscreenBitmap()
{
    // Any handle given out earlier is invalid after this.
    if (offscreen)
        DeleteObject(offscreen);
    offscreen = nullptr;
    offscreenWidth = 0;
    offscreenHeight = 0;
}
