// Update regions, WM_PAINT, window DCs and scrolling.
#include "platform/gdi/Handles.h"
#include "platform/win32/Gdi.h"
#include "platform/user/MessageQueue.h"
#include "platform/user/WindowPainter.h"
#include "platform/user/WindowSystem.h"

using namespace pn::user;
using Region = pn::gdi::RectRegion;

namespace {

// Each entry point in this file resolves its handle here; a null result marks a handle that does
// not name a window now.
Window* Lookup(HWND hwnd) { return WindowSystem::Get().FromHandle(hwnd); }

// Without WS_CLIPCHILDREN the parent paints across its children, so an invalidation of the parent
// has to reach them too.
bool IncludesChildren(const Window* window) { return (window->style & WS_CLIPCHILDREN) == 0; }

// Paints the window and then, depth first, its visible children. A WM_PAINT handler may destroy or
// create windows, so the child list is read only after the send, kept as handles rather than
// pointers, and each handle is looked up again just before its turn.
void UpdateNow(Window* window)
{
    HWND hwnd = window->handle;
    WindowPainter::PaintFrames();
    // internalPaint asks for WM_PAINT even when the update region is empty.
    if (!window->update.IsEmpty() || window->internalPaint) WindowSystem::Get().Send(window, WM_PAINT, 0, 0);
    Window* alive = Lookup(hwnd);
    if (!alive) return;
    std::vector<HWND> children;
    for (Window* child : alive->children) children.push_back(child->handle);
    for (HWND child : children)
        if (Window* c = Lookup(child); c && c->IsVisible()) UpdateNow(c);
}

}  // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase)
{
    // A null handle exposes the desktop's whole window rectangle; rect and erase play no part
    // here.
    if (!hwnd) {
        WindowPainter::ExposeScreen(Region::FromRect(WindowSystem::Get().Desktop()->windowRect));
        return TRUE;
    }
    Window* window = Lookup(hwnd);
    if (!window) return FALSE;
    Region area = rect ? Region::FromRect(*rect) : Region();
    // A missing rectangle goes on as nullptr, meaning no limit, which differs from passing an
    // empty region.
    WindowPainter::InvalidateWithChildren(window, rect ? &area : nullptr, erase != FALSE, IncludesChildren(window));
    return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    Window* window = Lookup(hwnd);
    if (!window) return FALSE;
    pn::gdi::GdiRegion* source = region ? pn::gdi::RegionOf(region) : nullptr;
    // A handle that does not resolve must fail here, or it would turn into nullptr and invalidate
    // the whole window.
    if (region && !source) return FALSE;
    WindowPainter::InvalidateWithChildren(window, source ? &source->Region() : nullptr, erase != FALSE,
                                          IncludesChildren(window));
    return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect)
{
    Window* window = Lookup(hwnd);
    if (!window) return FALSE;
    Region area = rect ? Region::FromRect(*rect) : Region();
    WindowPainter::Validate(window, rect ? &area : nullptr);
    return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN region)
{
    Window* window = Lookup(hwnd);
    if (!window) return FALSE;
    pn::gdi::GdiRegion* source = region ? pn::gdi::RegionOf(region) : nullptr;
    WindowPainter::Validate(window, source ? &source->Region() : nullptr);
    return TRUE;
}

// The flag steps run in a fixed order: invalidate, mark, validate, then update. With both
// RDW_INVALIDATE and RDW_VALIDATE, validation therefore acts on the area just invalidated, and the
// immediate paint at the end sees the combined result.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags)
{
    Window* window = hwnd ? Lookup(hwnd) : nullptr;
    if (hwnd && !window) return FALSE;
    if (!window) {
        if (flags & RDW_INVALIDATE) WindowPainter::ExposeScreen(Region::FromRect(WindowSystem::Get().Desktop()->windowRect));
        if (flags & RDW_UPDATENOW)
            for (Window* top : std::vector<Window*>(WindowSystem::Get().TopLevels()))
                if (Lookup(top->handle) && top->IsVisible()) UpdateNow(top);
        return TRUE;
    }
    Region area;
    const Region* limit = nullptr;
    // A region that resolves wins over rect; with neither, limit stays null and the whole window
    // is meant.
    if (pn::gdi::GdiRegion* source = region ? pn::gdi::RegionOf(region) : nullptr) {
        area = source->Region();
        limit = &area;
    } else if (rect) {
        area = Region::FromRect(*rect);
        limit = &area;
    }
    // RDW_ALLCHILDREN beats RDW_NOCHILDREN. With neither flag the window's WS_CLIPCHILDREN style
    // decides.
    bool children = (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && IncludesChildren(window));
    if (flags & RDW_INVALIDATE) WindowPainter::InvalidateWithChildren(window, limit, (flags & RDW_ERASE) != 0, children);
    if (flags & RDW_FRAME) window->ncDirty = true;
    if (flags & RDW_INTERNALPAINT) window->internalPaint = true;
    if (flags & RDW_VALIDATE) WindowPainter::Validate(window, limit);
    if (flags & RDW_NOINTERNALPAINT) window->internalPaint = false;
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) UpdateNow(window);
    return TRUE;
}

BOOL UpdateWindow(HWND hwnd)
{
    Window* window = Lookup(hwnd);
    if (!window) return FALSE;
    // A window that is not shown keeps its pending region, and the call still reports TRUE.
    if (window->IsShownOnScreen()) UpdateNow(window);
    return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase)
{
    Window* window = Lookup(hwnd);
    if (!window) return FALSE;
    // Taken before anything is sent, so the return value describes the state at entry even if the
    // erase handler changes the region.
    bool pending = !window->update.IsEmpty();
    if (rect) *rect = pending ? window->update.Box() : RECT{0, 0, 0, 0};
    if (pending && erase && window->erasePending) {
        // Cleared before the send, so a handler that calls back into this function does not
        // trigger a second erase.
        window->erasePending = false;
        HDC hdc = WindowPainter::WindowDc(window, false);
        if (hdc) {
            // The region starts empty and is then overwritten with the update region.
            // SelectClipRgn works on a copy, which is why the handle can be deleted right after
            // it.
            HRGN clip = CreateRectRgn(0, 0, 0, 0);
            if (pn::gdi::GdiRegion* target = pn::gdi::RegionOf(clip)) target->Region() = window->update;
            SelectClipRgn(hdc, clip);
            DeleteObject(clip);
            WindowSystem::Get().Send(window, WM_ERASEBKGND, WPARAM(hdc), 0);
            // The erase handler may have destroyed the window, so the pointer is looked up afresh
            // before the DC is released.
            if (Window* alive = Lookup(hwnd)) WindowPainter::ReleaseWindowDc(alive, hdc);
        }
    }
    return pending ? TRUE : FALSE;
}

int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase)
{
    Window* window = Lookup(hwnd);
    pn::gdi::GdiRegion* target = region ? pn::gdi::RegionOf(region) : nullptr;
    if (!window || !target) return ERROR;
    // Copied before the erase, so the caller gets the region as it stood at entry, and the
    // returned complexity is that of this copy.
    target->Region() = window->update;
    if (erase) GetUpdateRect(hwnd, nullptr, TRUE);
    return target->Region().Complexity();
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint)
{
    Window* window = Lookup(hwnd);
    return window ? WindowPainter::BeginPaint(window, paint) : nullptr;
}

BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint)
{
    WindowPainter::EndPaint(Lookup(hwnd), paint);
    return TRUE;
}

BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scrollRect, const RECT* clipRect)
{
    Window* window = Lookup(hwnd);
    if (!window) return FALSE;
    return WindowPainter::Scroll(window, dx, dy, scrollRect, clipRect) ? TRUE : FALSE;
}

HDC GetWindowDC(HWND hwnd)
{
    Window* window = Lookup(hwnd);
    return window ? WindowPainter::WindowDc(window, true) : nullptr;
}
