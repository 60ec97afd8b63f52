/*
 * Runs the modal mouse loops for moving and sizing windows, pressing caption buttons and working
 * scroll bars. Each operation fills a small state struct and passes it with a move handler to
 * TrackMouse, which captures the mouse and pumps messages until the button is released or the drag
 * is cancelled; the caller then commits or undoes. Other messages are still dispatched meanwhile,
 * so a window can vanish during a loop and its handle must be checked afterwards. Scroll bar
 * presses also share the repeating record with a timer callback.
 */
#include "platform/user/SystemLoops.h"

#include "platform/user/MessageQueue.h"
#include "platform/user/NonClient.h"
#include "platform/user/WindowSystem.h"

#include <algorithm>

namespace pn::user {

namespace {

// Length in pixels of the arrow at each end of a bar, and of the thumb when no page size is set.
constexpr int kArrow = 16;

// start and original stay fixed for the whole drag; each move is worked out from them afresh.
struct MoveState {
    POINT start;
    RECT original;
    UINT edges;  // WMSZ-like: 1 left, 2 right, 4 top, 8 bottom; 0 = move
    POINT minSize{112, 27};  // the window's WM_GETMINMAXINFO track limits
    POINT maxSize{0x7FFF, 0x7FFF};
};

void ApplyMove(Window* window, POINT screen, void* context)
{
    auto* state = static_cast<MoveState*>(context);
    // Measured from the start and not from the last move, so after the pointer overshoots a size
    // limit the edge picks it up again at the same spot on its way back.
    int dx = screen.x - state->start.x, dy = screen.y - state->start.y;
    RECT r = state->original;
    if (state->edges == 0) {
        r = Offset(r, dx, dy);
    } else {
        POINT least = state->minSize, most = state->maxSize;
        // The opposite edge stands still, so the limits count from it: with right at 300 and a
        // least width of 112, left can go no further than 188. std::clamp needs least to be no
        // larger than most, which MoveOrSize ensures.
        if (state->edges & 1) r.left = std::clamp(r.left + dx, r.right - most.x, r.right - least.x);
        if (state->edges & 2) r.right = std::clamp(r.right + dx, r.left + least.x, r.left + most.x);
        if (state->edges & 4) r.top = std::clamp(r.top + dy, r.bottom - most.y, r.bottom - least.y);
        if (state->edges & 8) r.bottom = std::clamp(r.bottom + dy, r.top + least.y, r.top + most.y);
    }
    WindowSystem::Get().SetPosition(window, nullptr, r.left, r.top, Width(r), Height(r), SWP_NOZORDER | SWP_NOACTIVATE);
}

// The low four bits of a SC_SIZE command name the edge: 0xF008 gives 8 | 2, the bottom right
// corner. Plain 0xF000 gives 0, on which MoveOrSize gives up.
UINT EdgesFor(UINT command)
{
    switch (command & 0x000F) {
    case 1: return 1;       // left
    case 2: return 2;       // right
    case 3: return 4;       // top
    case 4: return 4 | 1;   // top left
    case 5: return 4 | 2;   // top right
    case 6: return 8;       // bottom
    case 7: return 8 | 1;   // bottom left
    case 8: return 8 | 2;   // bottom right
    default: return 0;
    }
}

struct ButtonState {
    int hit;
    bool inside;
};

void TrackButton(Window* window, POINT screen, void* context)
{
    auto* state = static_cast<ButtonState*>(context);
    // Recomputed on each move, so sliding off the button and back on makes the press count again.
    state->inside = NonClient::HitTest(window, screen) == state->hit;
}

struct BarState {
    int bar;
    int request;  // SB_ request of the press; SB_THUMBTRACK while dragging the thumb
    int position;
};

void TrackThumb(Window* window, POINT screen, void* context)
{
    auto* state = static_cast<BarState*>(context);
    // Arrows and shaft are driven by the repeat timer instead.
    if (state->request != SB_THUMBTRACK) return;
    int position = SystemLoops::ThumbPositionAt(window, state->bar, screen);
    // Several pixels can map to one position; only a real change is sent.
    if (position == state->position) return;
    state->position = position;
    // Stored before the send because the message carries just 16 bits: position 70000 arrives as
    // 4464, while GetScrollInfo with SIF_TRACKPOS gives the handler the full value.
    window->bars[state->bar].trackPos = position;
    WindowSystem::Get().Send(window, state->bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                             MAKEWPARAM(SB_THUMBTRACK, WORD(position)), 0);
}

// The layout is relative to the window's outer corner, so it is shifted to screen coordinates to
// be compared with the pointer.
RECT BarOnScreen(Window* window, int bar)
{
    NonClient::Layout layout = NonClient::LayoutOf(window);
    RECT outer = window->ScreenWindowRect();
    return Offset(bar == SB_VERT ? layout.vertBar : layout.horzBar, outer.left, outer.top);
}

}  // namespace

// True only if the left button was released and the window still exists. Escape, WM_QUIT, lost
// capture or a destroyed window give false, which callers treat as a cancel.
bool SystemLoops::TrackMouse(Window* window, int filterCode, MoveHandler onMove, void* context)
{
    WindowSystem& system = WindowSystem::Get();
    MessageQueue& queue = MessageQueue::Get();
    HWND hwnd = window->handle;
    system.SetCaptureTo(window);
    bool released = false;
    for (;;) {
        MSG msg;
        if (!queue.Retrieve(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!queue.WaitForMessage(nullptr, 0, 0)) break;
            continue;
        }
        // Capture taken by another window ends the drag.
        if (!system.FromHandle(hwnd) || system.capture != window) break;
        if (msg.message == WM_QUIT) {
            // Posted again so that the message loop outside this one also sees the quit.
            PostQuitMessage(int(msg.wParam));
            break;
        }
        if (CallMsgFilterA(&msg, filterCode)) continue;
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == hwnd) {
            if (onMove) onMove(window, msg.pt, context);
        } else if (msg.message == WM_LBUTTONUP) {
            released = true;
            break;
        } else if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
            break;
        } else if (msg.message == WM_RBUTTONDOWN || msg.message == WM_KEYDOWN || msg.message == WM_KEYUP) {
            // Swallowed, so keys and right clicks do not reach any window during a drag.
            continue;
        } else {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        if (!system.FromHandle(hwnd)) return false;
    }
    // Released only if still held here, so a capture that someone else has taken since is left
    // alone.
    if (system.FromHandle(hwnd) && system.capture == window) system.SetCaptureTo(nullptr);
    return released && system.FromHandle(hwnd);
}

void SystemLoops::MoveOrSize(Window* window, UINT command, POINT start)
{
    if (window->IsZoomed()) return;
    // The low four bits are masked off before the comparison because they carry the edge or other
    // detail: 0xF012 still counts as SC_MOVE.
    MoveState state{start, window->windowRect, (command & 0xFFF0) == SC_SIZE ? EdgesFor(command) : 0};
    if ((command & 0xFFF0) == SC_SIZE && state.edges == 0) return;
    if (state.edges) {
        MINMAXINFO limits{};
        limits.ptMinTrackSize = state.minSize;
        limits.ptMaxTrackSize = state.maxSize;
        WindowSystem::Get().Send(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        if (!WindowSystem::Get().FromHandle(window->handle)) return;
        // The window may answer with anything, so the minimum is raised to 1 and the maximum to
        // the minimum: 200 and 150 become 200 and 200.
        state.minSize = POINT{std::max(limits.ptMinTrackSize.x, LONG(1)), std::max(limits.ptMinTrackSize.y, LONG(1))};
        state.maxSize = POINT{std::max(limits.ptMaxTrackSize.x, state.minSize.x), std::max(limits.ptMaxTrackSize.y, state.minSize.y)};
    }
    RECT original = window->windowRect;
    if (!TrackMouse(window, (command & 0xFFF0) == SC_SIZE ? MSGF_SIZE : MSGF_MOVE, &ApplyMove, &state) &&
        WindowSystem::Get().FromHandle(window->handle)) {
        // Cancelled: back where it was.
        WindowSystem::Get().SetPosition(window, nullptr, original.left, original.top, Width(original),
                                        Height(original), SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

bool SystemLoops::PressCaptionButton(Window* window, int hit)
{
    // Starts as inside because the press was on the button; a click without any mouse movement
    // must count.
    ButtonState state{hit, true};
    bool released = TrackMouse(window, MSGF_MOVE, &TrackButton, &state);
    return released && state.inside;
}

// Maps the pointer to a position in proportion to the track. On a bar 132 long with range 0 to 99
// and page 10, the track is 100 and the range 90, so a pointer 66 along has offset 50 and gives
// 45.
int SystemLoops::ThumbPositionAt(Window* window, int bar, POINT screen)
{
    const ScrollBarState& s = window->bars[bar];
    RECT r = BarOnScreen(window, bar);
    int length = bar == SB_VERT ? Height(r) : Width(r);
    int along = bar == SB_VERT ? screen.y - r.top : screen.x - r.left;
    int track = length - 2 * kArrow;
    int range = s.maxPos - s.minPos - (s.page ? int(s.page) - 1 : 0);
    // A bar with no room between its arrows, or a page that covers the range, has just one
    // position.
    if (track <= 0 || range <= 0) return s.minPos;
    int offset = std::clamp(along - kArrow, 0, track);
    // Multiplied in 64 bits, since offset times a large range would overflow an int.
    return s.minPos + int(int64_t(offset) * range / track);
}

int SystemLoops::PartAt(Window* window, int bar, POINT screen)
{
    const ScrollBarState& s = window->bars[bar];
    RECT r = BarOnScreen(window, bar);
    if (!Contains(r, screen)) return -1;
    int length = bar == SB_VERT ? Height(r) : Width(r);
    int along = bar == SB_VERT ? screen.y - r.top : screen.x - r.left;
    if (along < kArrow) return SB_LINEUP;
    if (along >= length - kArrow) return SB_LINEDOWN;
    int track = length - 2 * kArrow;
    int range = s.maxPos - s.minPos;
    int span = range - (s.page ? int(s.page) - 1 : 0);
    // The thumb takes the page's share of the track, but at least 8 pixels. With track 100, range
    // 0 to 99 and page 10 it is 10 long, and at position 45 it starts at 16 + 90 * 45 / 90 = 61.
    int thumb = s.page ? std::max(8, int(int64_t(track) * s.page / (range + 1))) : kArrow;
    thumb = std::min(thumb, track);
    int pos = std::clamp(s.pos, s.minPos, s.minPos + std::max(span, 0));
    int thumbStart = kArrow + (span > 0 ? int(int64_t(track - thumb) * (pos - s.minPos) / span) : 0);
    if (along < thumbStart) return SB_PAGEUP;
    if (along >= thumbStart + thumb) return SB_PAGEDOWN;
    return SB_THUMBTRACK;
}

namespace {

constexpr UINT_PTR kRepeatTimer = 0x7FFF0001;
constexpr UINT kFirstRepeat = 400;
constexpr UINT kNextRepeat = 50;

// The press being repeated now. There is one record for all windows, so TrackScrollBar saves and
// restores it around its loop.
struct Repeat {
    HWND hwnd = nullptr;
    int bar = 0;
    int request = 0;
} repeating;

// Holding an arrow or the shaft repeats its request while the pointer stays on that part.
void RepeatScroll(HWND hwnd, UINT, UINT_PTR, DWORD)
{
    Window* window = WindowSystem::Get().FromHandle(hwnd);
    // A late timer for a window that is gone or no longer pressed stops here and is not set again.
    if (!window || hwnd != repeating.hwnd) return;
    POINT cursor;
    GetCursorPos(&cursor);
    // Paging stops once the thumb has moved under the pointer, since the part there is then no
    // longer the shaft.
    if (SystemLoops::PartAt(window, repeating.bar, cursor) == repeating.request)
        WindowSystem::Get().Send(window, repeating.bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL,
                                 MAKEWPARAM(repeating.request, 0), 0);
    // Set again even when the pointer is elsewhere, so repeating resumes on its return. The same
    // id replaces the first, longer interval.
    if (WindowSystem::Get().FromHandle(hwnd)) SetTimer(hwnd, kRepeatTimer, kNextRepeat, &RepeatScroll);
}

}  // namespace

void SystemLoops::TrackScrollBar(Window* window, int bar, POINT start)
{
    WindowSystem& system = WindowSystem::Get();
    const ScrollBarState& s = window->bars[bar];
    if (s.maxPos <= s.minPos) return;
    int part = PartAt(window, bar, start);
    if (part < 0) return;
    BarState state{bar, part, s.pos};
    UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    HWND hwnd = window->handle;
    Repeat outer = repeating;
    if (state.request != SB_THUMBTRACK) {
        // The first step is sent at once; the timer adds only the repeats, dispatched from within
        // TrackMouse.
        system.Send(window, message, MAKEWPARAM(state.request, 0), 0);
        if (!system.FromHandle(hwnd)) return;
        repeating = Repeat{hwnd, bar, state.request};
        SetTimer(hwnd, kRepeatTimer, kFirstRepeat, &RepeatScroll);
    }
    bool released = TrackMouse(window, MSGF_SCROLLBAR, &TrackThumb, &state);
    KillTimer(hwnd, kRepeatTimer);
    repeating = outer;
    if (!system.FromHandle(hwnd)) return;
    // A cancelled thumb drag sends no final position and goes straight to SB_ENDSCROLL.
    if (state.request == SB_THUMBTRACK && released)
        system.Send(window, message, MAKEWPARAM(SB_THUMBPOSITION, WORD(state.position)), 0);
    if (system.FromHandle(hwnd)) system.Send(window, message, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
}

}  // namespace pn::user
