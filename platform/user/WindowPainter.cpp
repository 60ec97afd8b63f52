/*
 * Tracks which parts of windows need repainting, and hands out device contexts clipped to what is
 * really visible. Damage arrives in client coordinates through Invalidate or in screen coordinates
 * through ExposeScreen, and collects in each window's update region and flags. PaintFrames then
 * fills the desktop and draws frames, while NextPaintTarget picks the window whose client area is
 * to be painted between BeginPaint and EndPaint. Scroll moves pixels already on the screen and
 * adds what it could not fill to the update region.
 */
#include "platform/user/WindowPainter.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiBitmap.h"
#include "platform/gdi/ScreenDamage.h"
#include "platform/user/Caret.h"
#include "platform/user/NonClient.h"
#include "platform/user/SystemLook.h"
#include "platform/user/WindowSystem.h"
#include "platform/win32/Gdi.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>
#include <vector>

namespace pn::user {

namespace {

using Region = pn::gdi::RectRegion;
using Op = pn::gdi::RectRegion::Op;

Region And(const Region& a, const Region& b) { return Region::Combine(a, b, Op::And); }
Region Or(const Region& a, const Region& b) { return Region::Combine(a, b, Op::Or); }
Region Diff(const Region& a, const Region& b) { return Region::Combine(a, b, Op::Diff); }
Region Moved(Region r, int dx, int dy)
{
    r.Offset(dx, dy);
    return r;
}

// Records the contexts made here and not yet freed; a handle missing from this set is refused on
// release.
std::unordered_set<HDC>& WindowDcs()
{
    static std::unordered_set<HDC> dcs;
    return dcs;
}

// Makes a context drawing on the screen surface. The region is relative to the origin, so callers
// shift a screen region by the negated origin first.
HDC MakeDc(POINT origin, const Region& visibleDevice)
{
    pn::gdi::GdiBitmap* screen = pn::gdi::DeviceContext::ScreenSurface();
    auto* dc = pn::gdi::DeviceContext::CreateOnSurface(screen, origin, visibleDevice, origin,
                                                       pn::gdi::DeviceInfo::ForScreen(screen->Width(), screen->Height()));
    if (!dc) return nullptr;
    HDC hdc = pn::gdi::ToHandle(dc);
    WindowDcs().insert(hdc);
    return hdc;
}

void FreeDc(HDC hdc)
{
    // Erasing from the set first makes a second release of the same handle do nothing, where it
    // would otherwise delete twice.
    if (!WindowDcs().erase(hdc)) return;
    delete pn::gdi::FromHdc(hdc);
}

HDC GetDcHook(HWND hwnd)
{
    Window* window = WindowSystem::Get().FromHandle(hwnd);
    return window ? WindowPainter::WindowDc(window, false) : nullptr;
}

int ReleaseDcHook(HWND hwnd, HDC hdc)
{
    Window* window = WindowSystem::Get().FromHandle(hwnd);
    if (!WindowDcs().count(hdc)) return 0;
    // The window may have been destroyed while its context was out; the context still has to be
    // freed.
    if (!window) {
        FreeDc(hdc);
        return 1;
    }
    return WindowPainter::ReleaseWindowDc(window, hdc);
}

// Spreads a damaged screen area down the tree. Windows covering one another are not considered: a
// covered window is marked too, and VisibleRegion clips its drawing later.
void ExposeWindow(Window* window, const Region& screen)
{
    if (!window->IsVisible()) return;
    Region part = And(screen, Region::FromRect(window->ScreenWindowRect()));
    if (part.IsEmpty()) return;
    Region clientScreen = Region::FromRect(window->ScreenClientRect());
    if (!Diff(part, clientScreen).IsEmpty()) window->ncDirty = true;
    Region clientPart = And(part, clientScreen);
    if (clientPart.IsEmpty()) return;
    POINT origin = window->ClientOrigin();
    // With a client origin of (100, 50), the screen area (110, 60, 130, 80) is added as (10, 10,
    // 30, 30).
    window->update = Or(window->update, Moved(clientPart, -origin.x, -origin.y));
    window->erasePending = true;
    for (Window* child : window->children) ExposeWindow(child, clientPart);
}

bool AnyPending(const Window* window)
{
    if (!window->IsVisible()) return false;
    if (window->ncDirty || !window->update.IsEmpty() || window->internalPaint) return true;
    for (const Window* child : window->children)
        if (AnyPending(child)) return true;
    return false;
}

void DrawFrames(Window* window)
{
    if (!window->IsVisible()) return;
    if (window->ncDirty) {
        // Cleared before drawing, so a frame marked dirty again meanwhile is not lost.
        window->ncDirty = false;
        NonClient::Draw(window);
    }
    for (Window* child : window->children) DrawFrames(child);
}

// Finds the first window in the subtree with client painting to do, a parent before its children
// and upper siblings before lower ones. A dirty frame alone does not count, as PaintFrames draws
// those.
Window* FindTarget(Window* window)
{
    if (!window->IsVisible()) return nullptr;
    if (!window->update.IsEmpty() || window->internalPaint) return window;
    for (Window* child : window->children)
        if (Window* found = FindTarget(child)) return found;
    return nullptr;
}

}  // namespace

// Works out, in screen coordinates, the part of a window not hidden by others. It starts from the
// full rectangle, cuts it to every ancestor's client area, and takes away the siblings stacked
// above at each level.
WindowPainter::Region WindowPainter::VisibleRegion(const Window* window, bool clientOnly, bool clipChildren)
{
    if (!window->IsShownOnScreen()) return Region();
    Region visible = Region::FromRect(clientOnly ? window->ScreenClientRect() : window->ScreenWindowRect());
    if (window->IsDesktop()) {
        // Nothing lies above the desktop but the top-level windows, so they are taken out and the
        // walk up is not needed.
        for (const Window* top : window->children)
            if (top->IsVisible()) visible = Diff(visible, Region::FromRect(top->ScreenWindowRect()));
        return visible;
    }
    for (const Window* level = window; level->parent; level = level->parent) {
        const Window* parent = level->parent;
        visible = And(visible, Region::FromRect(parent->ScreenClientRect()));
        // Top-level windows are clipped by those above them whatever their style; a child without
        // WS_CLIPSIBLINGS may draw over its siblings.
        bool clipsSiblings = !level->IsChild() || (level->style & WS_CLIPSIBLINGS);
        if (!clipsSiblings) continue;
        for (const Window* sibling : parent->children) {
            // The list runs from the top down, so the siblings after this one lie beneath it and
            // hide nothing.
            if (sibling == level) break;
            if (sibling->IsVisible()) visible = Diff(visible, Region::FromRect(sibling->ScreenWindowRect()));
        }
    }
    if (clipChildren)
        for (const Window* child : window->children)
            if (child->IsVisible()) visible = Diff(visible, Region::FromRect(child->ScreenWindowRect()));
    return visible;
}

void WindowPainter::Invalidate(Window* window, const Region* region, bool erase, bool frameToo)
{
    // WM_SETREDRAW FALSE: the window collects no paint until it is allowed again.
    if (!window->IsShownOnScreen() || window->IsDesktop() || window->redrawSuspended) return;
    Region area = Region::FromRect(window->ClientArea());
    // The region is in client coordinates, and null stands for the whole client area.
    if (region) area = And(area, *region);
    if (!area.IsEmpty()) {
        window->update = Or(window->update, area);
        // The flag is raised here and not lowered: a later call without erase does not cancel an
        // erase already asked for.
        if (erase) window->erasePending = true;
    }
    if (frameToo) window->ncDirty = true;
}

void WindowPainter::InvalidateWithChildren(Window* window, const Region* region, bool erase, bool children)
{
    // The frame is included just when the whole window is invalidated along with its children.
    Invalidate(window, region, erase, region == nullptr && children);
    if (!children) return;
    Region area = Region::FromRect(window->ClientArea());
    if (region) area = And(area, *region);
    for (Window* child : window->children) {
        if (!child->IsVisible()) continue;
        RECT rect = child->windowRect;
        // A child's rectangles are in this window's client coordinates, so they can be cut against
        // the area directly. Take a child window of (20, 20, 120, 60) with its client at (22, 22,
        // 118, 58): an area of (0, 0, 50, 50) overlaps it in (20, 20, 50, 50). In the child's own
        // coordinates that is (-2, -2, 28, 28), which Invalidate trims to (0, 0, 28, 28).
        Region childArea = And(area, Region::FromRect(rect));
        if (childArea.IsEmpty()) continue;
        // To the child's client coordinates.
        Region inChild = Moved(childArea, -child->clientRect.left, -child->clientRect.top);
        // Damage reaching past the child's client area has touched its frame.
        if (!Diff(childArea, Region::FromRect(child->clientRect)).IsEmpty()) child->ncDirty = true;
        InvalidateWithChildren(child, &inChild, erase, true);
    }
}

void WindowPainter::Validate(Window* window, const Region* region)
{
    window->update = region ? Diff(window->update, *region) : Region();
    // While part of the region remains, the erase request must stay with it.
    if (window->update.IsEmpty()) {
        window->erasePending = false;
        window->internalPaint = false;
    }
}

void WindowPainter::ExposeScreen(const Region& screen)
{
    Window* desktop = WindowSystem::Get().Desktop();
    // The desktop collects the whole area, even where windows cover it; PaintFrames takes the
    // covered parts out.
    desktop->update = Or(desktop->update, And(screen, Region::FromRect(desktop->windowRect)));
    for (Window* top : desktop->children) ExposeWindow(top, screen);
}

void WindowPainter::PaintFrames()
{
    Window* desktop = WindowSystem::Get().Desktop();
    if (!desktop->update.IsEmpty()) {
        Region area = And(desktop->update, VisibleRegion(desktop, false, true));
        // Emptied even if nothing of it is visible, or AnyPaintPending would go on reporting work.
        desktop->update = Region();
        if (!area.IsEmpty()) {
            HDC hdc = MakeDc(POINT{0, 0}, area);
            if (hdc) {
                RECT all = desktop->windowRect;
                FillRect(hdc, &all, SystemLook::ColourBrush(COLOR_BACKGROUND));
                FreeDc(hdc);
            }
        }
    }
    for (Window* top : desktop->children) DrawFrames(top);
}

Window* WindowPainter::NextPaintTarget(Window* within)
{
    if (within) return FindTarget(within);
    for (Window* top : WindowSystem::Get().Desktop()->children)
        if (Window* found = FindTarget(top)) return found;
    return nullptr;
}

bool WindowPainter::AnyPaintPending()
{
    Window* desktop = WindowSystem::Get().Desktop();
    // NextPaintTarget does not return the desktop; its background waits for PaintFrames.
    if (!desktop->update.IsEmpty()) return true;
    for (Window* top : desktop->children)
        if (AnyPending(top)) return true;
    return false;
}

HDC WindowPainter::BeginPaint(Window* window, PAINTSTRUCT* paint)
{
    if (!paint) return nullptr;
    std::memset(paint, 0, sizeof *paint);
    // The frame is brought up to date first, in case PaintFrames has not run since it was marked.
    if (window->ncDirty && window->IsShownOnScreen()) {
        window->ncDirty = false;
        NonClient::Draw(window);
    }
    // Paired with the Show in EndPaint, so the caret is not on the screen while the window draws.
    Caret::Get().Hide(window);
    ++window->paintDepth;
    bool erase = window->erasePending;
    // The pending state is taken and cleared before WM_ERASEBKGND is sent, so whatever the handler
    // invalidates counts as new damage and brings another paint.
    Region area = And(window->update, Region::FromRect(window->ClientArea()));
    window->update = Region();
    window->erasePending = false;
    window->internalPaint = false;

    POINT origin = window->ClientOrigin();
    Region visible = Moved(VisibleRegion(window, true, (window->style & WS_CLIPCHILDREN) != 0), -origin.x, -origin.y);
    // Drawing is limited to what is both damaged and visible, while rcPaint below is the bounding
    // box of the damage alone.
    HDC hdc = MakeDc(origin, And(visible, area));
    paint->hdc = hdc;
    paint->rcPaint = area.IsEmpty() ? RECT{0, 0, 0, 0} : area.Box();
    paint->fErase = TRUE;
    if (erase && hdc) {
        // The erase handler may destroy the window, so the handle is kept and looked up again
        // before the result is used.
        HWND hwnd = window->handle;
        LRESULT erased = WindowSystem::Get().Send(window, WM_ERASEBKGND, WPARAM(hdc), 0);
        if (WindowSystem::Get().FromHandle(hwnd)) paint->fErase = erased ? FALSE : TRUE;
    } else {
        paint->fErase = FALSE;
    }
    return hdc;
}

void WindowPainter::EndPaint(Window* window, const PAINTSTRUCT* paint)
{
    // The context is freed even when the window is gone and null is passed.
    if (paint && paint->hdc) FreeDc(paint->hdc);
    // Without a matching BeginPaint the caret was not hidden, so it must not be shown.
    if (window && window->paintDepth > 0) {
        --window->paintDepth;
        Caret::Get().Show(window);
    }
}

// For the whole window the origin is the corner of its frame and children are always cut out;
// otherwise it is the client corner, and WS_CLIPCHILDREN decides.
HDC WindowPainter::WindowDc(Window* window, bool wholeWindow)
{
    POINT origin = wholeWindow ? POINT{window->ScreenWindowRect().left, window->ScreenWindowRect().top}
                               : window->ClientOrigin();
    bool clipChildren = (window->style & WS_CLIPCHILDREN) != 0 || wholeWindow;
    Region visible = Moved(VisibleRegion(window, !wholeWindow, clipChildren), -origin.x, -origin.y);
    return MakeDc(origin, visible);
}

int WindowPainter::ReleaseWindowDc(Window*, HDC hdc)
{
    if (!WindowDcs().count(hdc)) return 0;
    FreeDc(hdc);
    return 1;
}

bool WindowPainter::Scroll(Window* window, int dx, int dy, const RECT* scrollRect, const RECT* clipRect)
{
    Region client = Region::FromRect(window->ClientArea());
    Region source = scrollRect ? And(client, Region::FromRect(*scrollRect)) : client;
    Region clip = clipRect ? And(client, Region::FromRect(*clipRect)) : client;
    POINT origin = window->ClientOrigin();
    Region visible = Moved(VisibleRegion(window, true, (window->style & WS_CLIPCHILDREN) != 0), -origin.x, -origin.y);

    // Pixels that really move: from the visible source into the visible, clipped target.
    Region moved = And(Moved(And(source, visible), dx, dy), And(clip, visible));
    if (!moved.IsEmpty() && (dx || dy)) {
        pn::gdi::GdiBitmap* screen = pn::gdi::DeviceContext::ScreenSurface();
        screen->Flush();
        pn::gdi::PixelImage pixels = screen->Pixels();
        RECT box = moved.Box();
        int width = box.right - box.left;
        // Source and target usually overlap, so the pixels pass through a buffer; copying in place
        // could read a row already overwritten.
        std::vector<uint32_t> copy(size_t(width) * (box.bottom - box.top));
        for (int y = box.top; y < box.bottom; ++y) {
            // Each target row takes its content from dy rows back: with dy = -10, row 0 is filled
            // from row 10.
            int sy = y - dy + origin.y;
            if (sy < 0 || sy >= pixels.height) continue;
            for (int x = box.left; x < box.right; ++x) {
                int sx = x - dx + origin.x;
                if (sx >= 0 && sx < pixels.width) copy[size_t(y - box.top) * width + (x - box.left)] = pixels.Row(sy)[sx];
            }
        }
        // The copy covered the bounding box, but pixels are written back in the region's own
        // rectangles, so windows lying over the box are not drawn on.
        for (const RECT& r : moved.Rects())
            for (int y = r.top; y < r.bottom; ++y) {
                int ty = y + origin.y;
                if (ty < 0 || ty >= pixels.height) continue;
                for (int x = r.left; x < r.right; ++x) {
                    int tx = x + origin.x;
                    if (tx >= 0 && tx < pixels.width)
                        pixels.Row(ty)[tx] = copy[size_t(y - box.top) * width + (x - box.left)];
                }
            }
        screen->MarkDirty();
        pn::gdi::ScreenDamage::Add(
            RECT{box.left + origin.x, box.top + origin.y, box.right + origin.x, box.bottom + origin.y});
    }
    // A pending update region travels with the content it covers.
    Region pendingInside = And(window->update, source);
    // With dy = -10, pending rows 30 to 40 become 20 to 30; whatever leaves the clip is dropped.
    Region pending = Or(Diff(window->update, pendingInside), And(Moved(pendingInside, dx, dy), clip));
    // In a fully visible client 100 rows high, dy = -10 moves content into rows 0 to 90 and leaves
    // 90 to 100 to repaint. Places whose source was hidden under another window also fall in here,
    // as no pixels could be copied for them.
    Region uncovered = Diff(And(Or(source, Moved(source, dx, dy)), clip), moved);
    window->update = Or(pending, uncovered);
    if (!uncovered.IsEmpty()) window->erasePending = true;

    Caret& caret = Caret::Get();
    if (caret.Owner() == window->handle) caret.SetPosition(caret.Position().x + dx, caret.Position().y + dy);
    // Children travel along when the whole client area scrolls, not when a rectangle was given.
    if (!scrollRect) {
        for (Window* child : window->children) {
            // Shifted before the message goes out, so WM_MOVE carries the new position.
            child->OffsetBy(dx, dy);
            WindowSystem::Get().Send(child, WM_MOVE, 0,
                                     MAKELPARAM(WORD(SHORT(child->clientRect.left)), WORD(SHORT(child->clientRect.top))));
        }
    }
    return true;
}

// Makes window contexts requested through DeviceContext come from this painter, clipped like its
// own.
void WindowPainter::InstallDcHooks() { pn::gdi::DeviceContext::SetWindowDcHooks(&GetDcHook, &ReleaseDcHook); }

// Drops the desktop's pending damage, so the next PaintFrames does not fill the background for it.
void WindowPainter::ForgetDesktop() { WindowSystem::Get().Desktop()->update = Region(); }

}  // namespace pn::user
