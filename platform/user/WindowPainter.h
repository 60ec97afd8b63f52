#pragma once
// Update regions, exposure and the DCs of windows. Windows draw straight onto the screen
// surface, each clipped to the part of it that is visible; the layer paints frames and the
// desktop itself.

#include "platform/gdi/RectRegion.h"
#include "platform/user/Window.h"

namespace pn::user {

class WindowPainter {
public:
    typedef pn::gdi::RectRegion Region;

    // Screen pixels of the window (or of its client) that no other window covers.
    static Region VisibleRegion(const Window* window, bool clientOnly, bool clipChildren);

    // Adds to the update region (client coordinates; none = the whole client). Children are
    // included unless the window clips them.
    static void Invalidate(Window* window, const Region* region, bool erase, bool frameToo);
    static void InvalidateWithChildren(Window* window, const Region* region, bool erase, bool children);
    static void Validate(Window* window, const Region* region);
    // Marks a screen area as needing paint wherever it shows: the desktop and every window.
    static void ExposeScreen(const Region& screen);

    // Paints pending frames and desktop areas; then finds a window that wants WM_PAINT.
    static void PaintFrames();
    static Window* NextPaintTarget(Window* within);
    static bool AnyPaintPending();

    static HDC BeginPaint(Window* window, PAINTSTRUCT* paint);
    static void EndPaint(Window* window, const PAINTSTRUCT* paint);
    static HDC WindowDc(Window* window, bool wholeWindow);
    static int ReleaseWindowDc(Window* window, HDC hdc);
    static bool Scroll(Window* window, int dx, int dy, const RECT* scrollRect, const RECT* clipRect);

    static void InstallDcHooks();
    static void ForgetDesktop();
};

}  // namespace pn::user
