/*
 * Runs a scroll bar window from per-window state holding a range, a position and a page size. One
 * set of measurements serves painting, hit testing and dragging, so what is drawn and what a press
 * hits agree. Mouse and key input does not move the stored position: it sends WM_VSCROLL or
 * WM_HSCROLL to the parent, and the thumb moves when an SBM_ message sets a new position. Every
 * change of range, page or position is clamped before it is kept.
 */
#include "platform/controls/ScrollBarControl.h"

#include "platform/controls/ControlSupport.h"
#include "platform/win32/Dialogs.h"
#include "platform/win32/Gdi.h"

#include <algorithm>

namespace pn::controls {

namespace {

struct ScrollBarState {
    int minPos = 0;
    int maxPos = 100;
    int pos = 0;
    // Zero means no page size: the thumb is then as long as the bar is thick and maxPos itself can
    // be reached.
    UINT page = 0;
    int dragging = 0;  // 0 none, 1 the thumb, 2 an arrow or the track
    // Distance from the thumb's start to the point pressed, kept so the thumb does not jump to the
    // pointer when a drag begins.
    int dragOffset = 0;
};

ScrollBarState* State(HWND hwnd) { return ControlSupport::StateOf<ScrollBarState>(hwnd); }
bool Vertical(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & SBS_VERT) != 0; }

struct Geometry {
    int length;  // along the bar
    int arrow;  // each arrow's length
    int thumbStart;
    int thumbLength;
};

// Lays the bar out along its axis in pixels. With a 16 by 200 vertical bar, range 0 to 99, page 10
// and pos 45: arrows 16, track 168, thumb 168 * 10 / 100 = 16, travel 152, usable positions 99 - 9
// = 90, so the thumb starts at 16 + 152 * 45 / 90 = 92.
Geometry Measure(HWND hwnd, ScrollBarState* state)
{
    RECT client;
    GetClientRect(hwnd, &client);
    bool vertical = Vertical(hwnd);
    Geometry g{};
    g.length = vertical ? client.bottom : client.right;
    int thickness = vertical ? client.right : client.bottom;
    // Half the length is the limit, so the arrows of a very short bar meet in the middle instead
    // of overlapping and the track never goes negative.
    g.arrow = std::min(thickness, g.length / 2);
    int track = g.length - 2 * g.arrow;
    int range = state->maxPos - state->minPos;
    g.thumbLength = state->page > 0 && range >= 0 ? track * int(state->page) / (range + 1) : thickness;
    // Keeps the thumb at least 8 pixels long unless the track is shorter, and no longer than the
    // track when the page exceeds the range.
    g.thumbLength = std::clamp(g.thumbLength, std::min(8, track), std::max(0, track));
    int travel = track - g.thumbLength;
    int usable = range - (state->page > 0 ? int(state->page) - 1 : 0);
    g.thumbStart = g.arrow + (usable > 0 ? travel * (state->pos - state->minPos) / usable : 0);
    return g;
}

// The highest position is the one where the last page ends at maxPos: range 0 to 99 with page 10
// stops at 90. A page larger than the range would put that below minPos, so the inner max keeps
// the bounds in order.
int Clamp(ScrollBarState* state, int pos)
{
    int top = state->maxPos - (state->page > 0 ? int(state->page) - 1 : 0);
    return std::clamp(pos, state->minPos, std::max(state->minPos, top));
}

// Sends synchronously, so the parent may set a new position, or destroy the bar, before this
// returns. The position shares wParam with the code, so only its low 16 bits travel.
void Tell(HWND hwnd, int code, int pos)
{
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    SendMessageA(parent, Vertical(hwnd) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, WORD(SHORT(pos))),
                 reinterpret_cast<LPARAM>(hwnd));
}

void Paint(HWND hwnd, HDC hdc, ScrollBarState* state)
{
    RECT client;
    GetClientRect(hwnd, &client);
    ControlSupport::Fill(hdc, client, GetSysColor(COLOR_SCROLLBAR));
    Geometry g = Measure(hwnd, state);
    bool vertical = Vertical(hwnd);
    auto span = [&](int from, int to) {
        return vertical ? RECT{client.left, from, client.right, to} : RECT{from, client.top, to, client.bottom};
    };
    bool enabled = IsWindowEnabled(hwnd) != FALSE;
    RECT first = span(0, g.arrow), last = span(g.length - g.arrow, g.length), thumb = span(g.thumbStart, g.thumbStart + g.thumbLength);
    for (RECT* part : {&first, &last, &thumb}) {
        ControlSupport::Fill(hdc, *part, GetSysColor(COLOR_BTNFACE));
        ControlSupport::RaisedEdge(hdc, *part, false);
    }
    ControlSupport::Arrow(hdc, first, vertical ? 0 : 2, enabled);
    ControlSupport::Arrow(hdc, last, vertical ? 1 : 3, enabled);
}

}  // namespace

LRESULT ScrollBarControl::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ScrollBarState* state = State(hwnd);
    switch (message) {
    case WM_NCCREATE:
        ControlSupport::SetState(hwnd, new ScrollBarState());
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
        delete state;
        // Cleared so that any later message finds no state and goes to the default procedure.
        ControlSupport::SetState(hwnd, nullptr);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    default: break;
    }
    if (!state) return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case SBM_SETPOS: {
        int old = state->pos;
        state->pos = Clamp(state, int(INT_PTR(wParam)));
        if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case SBM_GETPOS: return state->pos;
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        int old = state->pos;
        state->minPos = int(INT_PTR(wParam));
        // A maximum below the minimum collapses the range to the single position minPos.
        state->maxPos = std::max(state->minPos, int(lParam));
        state->pos = Clamp(state, state->pos);
        if (message == SBM_SETRANGEREDRAW) InvalidateRect(hwnd, nullptr, TRUE);
        return old;
    }
    case SBM_GETRANGE:
        if (wParam) *reinterpret_cast<int*>(wParam) = state->minPos;
        if (lParam) *reinterpret_cast<int*>(lParam) = state->maxPos;
        return 0;
    case SBM_SETSCROLLINFO: {
        auto* info = reinterpret_cast<const SCROLLINFO*>(lParam);
        if (!info) return state->pos;
        if (info->fMask & SIF_RANGE) {
            state->minPos = info->nMin;
            state->maxPos = std::max(info->nMin, info->nMax);
        }
        if (info->fMask & SIF_PAGE) state->page = info->nPage;
        if (info->fMask & SIF_POS) state->pos = info->nPos;
        // Clamped once, after all the masked fields are in, so a new position is judged against
        // the new range and page, and an old one is pulled inside them.
        state->pos = Clamp(state, state->pos);
        if (wParam) InvalidateRect(hwnd, nullptr, TRUE);
        return state->pos;
    }
    case SBM_GETSCROLLINFO: {
        auto* info = reinterpret_cast<SCROLLINFO*>(lParam);
        if (!info) return FALSE;
        if (info->fMask & SIF_RANGE) {
            info->nMin = state->minPos;
            info->nMax = state->maxPos;
        }
        if (info->fMask & SIF_PAGE) info->nPage = state->page;
        if (info->fMask & SIF_POS) info->nPos = state->pos;
        if (info->fMask & SIF_TRACKPOS) info->nTrackPos = state->pos;
        return TRUE;
    }
    // Inside a dialog this makes the arrow keys reach WM_KEYDOWN here instead of moving the focus.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        Geometry g = Measure(hwnd, state);
        int at = Vertical(hwnd) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
        SetCapture(hwnd);
        // In the example at Measure, 0 to 15 is a line up, 16 to 91 a page up, 92 to 107 the
        // thumb, 108 to 183 a page down and 184 onwards a line down.
        if (at < g.arrow) {
            state->dragging = 2;
            Tell(hwnd, SB_LINEUP, state->pos);
        } else if (at >= g.length - g.arrow) {
            state->dragging = 2;
            Tell(hwnd, SB_LINEDOWN, state->pos);
        } else if (at < g.thumbStart) {
            state->dragging = 2;
            Tell(hwnd, SB_PAGEUP, state->pos);
        } else if (at >= g.thumbStart + g.thumbLength) {
            state->dragging = 2;
            Tell(hwnd, SB_PAGEDOWN, state->pos);
        } else {
            state->dragging = 1;
            state->dragOffset = at - g.thumbStart;
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (state->dragging == 1) {
            Geometry g = Measure(hwnd, state);
            int at = Vertical(hwnd) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
            int travel = g.length - 2 * g.arrow - g.thumbLength;
            int usable = state->maxPos - state->minPos - (state->page > 0 ? int(state->page) - 1 : 0);
            // Inverse of the thumbStart formula: with the thumb dragged to 92 in the same example,
            // (92 - 16) * 90 / 152 gives 45. A thumb that fills the track has no travel, and the
            // test avoids dividing by zero.
            int pos = travel > 0 ? state->minPos + (at - state->dragOffset - g.arrow) * usable / travel : state->minPos;
            Tell(hwnd, SB_THUMBTRACK, Clamp(state, pos));
        }
        return 0;
    case WM_LBUTTONUP:
        if (state->dragging) {
            // Copied first because ReleaseCapture sends WM_CAPTURECHANGED at once, and that
            // handler sets dragging to 0.
            int dragging = state->dragging;
            state->dragging = 0;
            ReleaseCapture();
            if (dragging == 1) {
                Geometry g = Measure(hwnd, state);
                int at = Vertical(hwnd) ? GET_Y_LPARAM(lParam) : GET_X_LPARAM(lParam);
                int travel = g.length - 2 * g.arrow - g.thumbLength;
                int usable = state->maxPos - state->minPos - (state->page > 0 ? int(state->page) - 1 : 0);
                int pos = travel > 0 ? state->minPos + (at - state->dragOffset - g.arrow) * usable / travel : state->minPos;
                Tell(hwnd, SB_THUMBPOSITION, Clamp(state, pos));
            }
            // The parent may have destroyed the bar while handling the previous message, so the
            // handle is checked and state is not touched again.
            if (IsWindow(hwnd)) Tell(hwnd, SB_ENDSCROLL, 0);
        }
        return 0;
    case WM_CAPTURECHANGED: state->dragging = 0; return 0;
    case WM_KEYDOWN: {
        bool vertical = Vertical(hwnd);
        // Starts at -1 because SB_LINEUP is 0; other keys stay negative and go on to the default
        // procedure.
        int code = -1;
        if (wParam == (vertical ? VK_UP : VK_LEFT)) code = SB_LINEUP;
        if (wParam == (vertical ? VK_DOWN : VK_RIGHT)) code = SB_LINEDOWN;
        if (wParam == VK_PRIOR) code = SB_PAGEUP;
        if (wParam == VK_NEXT) code = SB_PAGEDOWN;
        if (wParam == VK_HOME) code = SB_TOP;
        if (wParam == VK_END) code = SB_BOTTOM;
        if (code < 0) break;
        Tell(hwnd, code, state->pos);
        if (IsWindow(hwnd)) Tell(hwnd, SB_ENDSCROLL, 0);
        return 0;
    }
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    // Paint fills the whole client area, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return ControlSupport::PaintClient(hwnd, state, Paint);
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace pn::controls
