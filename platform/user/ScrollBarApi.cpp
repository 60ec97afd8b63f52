// The scroll bars a window has through WS_HSCROLL and WS_VSCROLL. Showing or hiding one changes
// the client area at once, and WM_SIZE follows before the call returns.
#include "platform/user/WindowSystem.h"

#include <algorithm>

using namespace pn::user;

namespace {

Window* Lookup(HWND hwnd) { return WindowSystem::Get().FromHandle(hwnd); }

// Any value but SB_VERT maps to the horizontal style, so callers rule out other bars first.
DWORD StyleFor(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// Guards every index into window->bars; SB_BOTH is refused because it names no single entry.
bool IsWindowBar(int bar) { return bar == SB_HORZ || bar == SB_VERT; }

// RecalculateFrame can lead to WM_SIZE, whose handler may destroy the window. Callers must look
// the handle up again before they touch the window afterwards.
void ShowBar(Window* window, int bar, bool show)
{
    DWORD bits = bar == SB_BOTH ? (WS_VSCROLL | WS_HSCROLL) : StyleFor(bar);
    DWORD style = show ? (window->style | bits) : (window->style & ~bits);
    // No frame work and no WM_SIZE when the bar is already in the wanted state.
    if (style == window->style) return;
    window->style = style;
    WindowSystem::Get().RecalculateFrame(window);
}

void Clamp(ScrollBarState& state)
{
    // The last position leaves a full page in view: range 0 to 99 with page 10 ends at 90. A page
    // larger than the range puts last below minPos (0 to 5 with page 10 gives -4), so the upper
    // bound is raised to minPos to keep the bounds of std::clamp in order.
    int last = state.maxPos - (state.page ? int(state.page) - 1 : 0);
    state.pos = std::clamp(state.pos, state.minPos, std::max(state.minPos, last));
}

}  // namespace

// Returns the position before the call; a failed call gives 0, which can also be a real position.
int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw)
{
    Window* window = Lookup(hwnd);
    if (!window || !IsWindowBar(bar)) return 0;
    ScrollBarState& state = window->bars[bar];
    int previous = state.pos;
    state.pos = pos;
    Clamp(state);
    if (redraw) window->ncDirty = true;
    return previous;
}

int GetScrollPos(HWND hwnd, int bar)
{
    Window* window = Lookup(hwnd);
    return window && IsWindowBar(bar) ? window->bars[bar].pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int minPos, int maxPos, BOOL redraw)
{
    Window* window = Lookup(hwnd);
    if (!window || !IsWindowBar(bar)) return FALSE;
    ScrollBarState& state = window->bars[bar];
    state.minPos = minPos;
    state.maxPos = maxPos;
    // The state is settled before ShowBar, so a WM_SIZE handler that reads the bar sees the new
    // range and a position within it.
    Clamp(state);
    // An empty range takes a window's bar away; a real one brings it back.
    ShowBar(window, bar, minPos != maxPos);
    if (Window* alive = Lookup(hwnd); alive && redraw) alive->ncDirty = true;
    return TRUE;
}

BOOL GetScrollRange(HWND hwnd, int bar, int* minPos, int* maxPos)
{
    Window* window = Lookup(hwnd);
    if (!window || !IsWindowBar(bar)) return FALSE;
    if (minPos) *minPos = window->bars[bar].minPos;
    if (maxPos) *maxPos = window->bars[bar].maxPos;
    return TRUE;
}

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, BOOL redraw)
{
    Window* window = Lookup(hwnd);
    if (!window || !IsWindowBar(bar) || !info) return 0;
    ScrollBarState& state = window->bars[bar];
    if (info->fMask & SIF_RANGE) {
        state.minPos = info->nMin;
        state.maxPos = info->nMax;
    }
    if (info->fMask & SIF_PAGE) state.page = info->nPage;
    if (info->fMask & SIF_POS) state.pos = info->nPos;
    // Clamping once, after all fields are stored, checks the position against the new range and
    // page. Position 95 with range 0 to 99 and page 10 is stored and returned as 90.
    Clamp(state);
    // Copied out because state refers into the window, which may be gone after ShowBar.
    int pos = state.pos;
    // Only a call that sets the range shows or hides the bar; a page or position alone leaves it.
    if (info->fMask & SIF_RANGE) ShowBar(window, bar, state.maxPos > state.minPos);
    if (Window* alive = Lookup(hwnd); alive && redraw) alive->ncDirty = true;
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info)
{
    Window* window = Lookup(hwnd);
    if (!window || !IsWindowBar(bar) || !info) return FALSE;
    const ScrollBarState& state = window->bars[bar];
    // Fields not named in the mask keep whatever the caller had in them.
    if (info->fMask & SIF_RANGE) {
        info->nMin = state.minPos;
        info->nMax = state.maxPos;
    }
    if (info->fMask & SIF_PAGE) info->nPage = state.page;
    if (info->fMask & SIF_POS) info->nPos = state.pos;
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = state.trackPos;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show)
{
    Window* window = Lookup(hwnd);
    if (!window || (!IsWindowBar(bar) && bar != SB_BOTH)) return FALSE;
    ShowBar(window, bar, show != FALSE);
    return TRUE;
}
