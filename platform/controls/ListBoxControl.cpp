/*
 * Runs a single-selection list box: ListItems keeps the texts, selection, caret and first visible
 * index, and the functions here turn them into rows, scroll positions and notices. WndProc creates
 * a ListBoxState on WM_NCCREATE and deletes it on WM_NCDESTROY; without one, messages go to
 * DefWindowProcA. Mouse and keyboard input goes through Choose, which moves the caret, scrolls and
 * reports LBN_SELCHANGE, whereas the LB_ messages set the selection directly and send no notice. A
 * notice handler may destroy the window, so code that goes on after one has to fetch the state
 * again.
 */
#include "platform/controls/ListBoxControl.h"

#include "platform/controls/ControlSupport.h"
#include "platform/controls/ListItems.h"
#include "platform/controls/ListBoxState.h"
#include "platform/win32/Dialogs.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"

#include <algorithm>
#include <cstring>

namespace pn::controls {

namespace {

ListBoxState* State(HWND hwnd) { return ControlSupport::StateOf<ListBoxState>(hwnd); }
LONG Style(HWND hwnd) { return GetWindowLongA(hwnd, GWL_STYLE); }

// Measures the font once and caches the result in the state; WM_SETFONT sets it back to 0 to force
// a new measurement. The result is at least 1, which the callers that divide by it rely on.
int ItemHeight(HWND hwnd, ListBoxState* state)
{
    if (state->itemHeight > 0) return state->itemHeight;
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, ControlSupport::FontOrSystem(state->font));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    // If the metrics could not be read they are still all zero, and 16 keeps the height usable as
    // a divisor.
    state->itemHeight = metrics.tmHeight > 0 ? metrics.tmHeight : 16;
    return state->itemHeight;
}

// Counts whole rows only: a client 100 high with rows of 16 gives 6. The minimum of 1 keeps paging
// and scrolling moving in a list lower than one row.
int VisibleCount(HWND hwnd, ListBoxState* state)
{
    RECT client;
    GetClientRect(hwnd, &client);
    return std::max(1, int(client.bottom / ItemHeight(hwnd, state)));
}

// Without LBS_NOINTEGRALHEIGHT a list shows whole items only: its height shrinks to fit them.
void FitIntegralHeight(HWND hwnd, ListBoxState* state)
{
    // A list with an owner keeps the height it was given.
    if ((Style(hwnd) & LBS_NOINTEGRALHEIGHT) || state->owner) return;
    RECT client, window;
    GetClientRect(hwnd, &client);
    GetWindowRect(hwnd, &window);
    int height = ItemHeight(hwnd, state);
    // With a client 100 high and rows of 16, extra is 4. It comes off the window height, so the
    // borders keep their size.
    int extra = client.bottom % height;
    if (extra == 0 || client.bottom < height) return;
    SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - extra,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void UpdateScrollBar(HWND hwnd, ListBoxState* state)
{
    // While redrawing is off the bar is left stale; WM_SETREDRAW brings it up to date when
    // redrawing comes back.
    if (!state->hasScrollBar || state->redrawOff) return;
    // The thumb is as long as the visible part of the list is of the whole.
    int count = state->items.Count(), visible = VisibleCount(hwnd, state);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    // When everything fits, nMax and nPage stay 0, an empty range for which SetScrollInfo hides
    // the bar.
    if (count > visible && visible > 0) {
        // nMax is the last index, not the count. With 20 items and 6 visible the bar reaches 19 -
        // 6 + 1 = 14, the same limit that SetTop clamps to.
        info.nMax = count - 1;
        info.nPage = UINT(visible);
    }
    info.nPos = state->items.top;
    SetScrollInfo(hwnd, SB_VERT, &info, TRUE);
}

void Redraw(HWND hwnd, ListBoxState* state)
{
    if (state->redrawOff) return;
    InvalidateRect(hwnd, nullptr, TRUE);
}

// Every change of the first visible item after creation that has to stay in range comes through
// here. An unchanged top returns early, so callers that altered the item count must update the bar
// and redraw themselves.
void SetTop(HWND hwnd, ListBoxState* state, int top)
{
    int last = std::max(0, state->items.Count() - VisibleCount(hwnd, state));
    top = std::clamp(top, 0, last);
    if (top == state->items.top) return;
    state->items.top = top;
    UpdateScrollBar(hwnd, state);
    Redraw(hwnd, state);
}

// Scrolls no further than needed: an item above the view becomes the first row, one below it the
// last whole row. With top 0 and 6 visible, item 10 gives top 5, showing 5 to 10.
void ShowItem(HWND hwnd, ListBoxState* state, int index)
{
    if (index < 0) return;
    int visible = VisibleCount(hwnd, state);
    if (index < state->items.top)
        SetTop(hwnd, state, index);
    else if (index >= state->items.top + visible)
        SetTop(hwnd, state, index - visible + 1);
}

void Notify(HWND hwnd, ListBoxState* state, int code)
{
    // An owner gets the notice whether or not LBS_NOTIFY is set, and the parent is then not told.
    if (state->owner) {
        state->owner(hwnd, code, state->ownerContext);
        return;
    }
    if (Style(hwnd) & LBS_NOTIFY) ControlSupport::Notify(hwnd, code);
}

// The user's choice: selected, shown and told.
void Choose(HWND hwnd, ListBoxState* state, int index)
{
    if (state->items.Count() == 0) return;
    index = std::clamp(index, 0, state->items.Count() - 1);
    state->items.caret = index;
    ShowItem(hwnd, state, index);
    // Choosing the selected item again still moves the caret and scrolls, but reports no change.
    if (state->items.selection == index) return;
    state->items.selection = index;
    Redraw(hwnd, state);
    // The notice is the last step because its handler may destroy the list; state must not be used
    // after it.
    Notify(hwnd, state, LBN_SELCHANGE);
}

// The result can lie outside the list, so callers check it with Valid. Negative y is handled apart
// because division rounds towards zero: -5 / 16 would give the top row instead of the item above
// it.
int IndexAt(HWND hwnd, ListBoxState* state, int y)
{
    int index = state->items.top + (y < 0 ? -1 : y / ItemHeight(hwnd, state));
    return index;
}

// Where the text after a tab starts, the text before it ending at `reached` (pixels): the first
// stop beyond that end; past the last stop, the next multiple of the last stop's width. Stops in
// dialog units, every 32 of them when none were set.
int NextTabStop(const std::vector<int>& stops, int reached, int baseX)
{
    constexpr int DefaultStop = 32;
    // Four horizontal dialog units are baseX pixels, so with baseX 8 a stop at 32 lies at pixel
    // 64.
    for (int stop : stops)
        if (stop * baseX / 4 > reached) return stop * baseX / 4;
    // A single stop repeats its own distance, several repeat the gap between the last two. Stops
    // 20 and 50 with baseX 8 lie at 40 and 100; past them the width is 60, so text ending at 110
    // continues at 120.
    int width = stops.empty() ? DefaultStop : stops.size() == 1 ? stops.back() : stops.back() - stops[stops.size() - 2];
    width = width * baseX / 4;
    // Equal or descending last stops give no positive width, and the division below needs one.
    if (width <= 0) width = 1;
    return (reached / width + 1) * width;
}

void DrawItemText(HDC hdc, ListBoxState* state, bool useTabs, const std::string& text, int x, int y, int baseX)
{
    if (!useTabs || text.find('\t') == std::string::npos) {
        TextOutA(hdc, x, y, text.data(), int(text.size()));
        return;
    }
    size_t from = 0;
    int column = 0;
    // The test includes the end, so text that ends in a tab finishes with an empty piece and
    // leaves through the break.
    while (from <= text.size()) {
        size_t end = text.find('\t', from);
        if (end == std::string::npos) end = text.size();
        TextOutA(hdc, x + column, y, text.data() + from, int(end - from));
        if (end >= text.size()) break;
        SIZE size{};
        GetTextExtentPoint32A(hdc, text.data() + from, int(end - from), &size);
        // Columns count from the start of the text, not from the window edge, so the margin in x
        // does not shift the stops.
        column = NextTabStop(state->tabStops, column + size.cx, baseX);
        from = end + 1;
    }
}

void Paint(HWND hwnd, HDC hdc, ListBoxState* state)
{
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH background = ControlSupport::ParentBrush(hwnd, hdc, WM_CTLCOLORLISTBOX);
    // Read after the parent was asked for its brush, since answering WM_CTLCOLORLISTBOX may also
    // set the text colour in hdc, and before the loop overwrites that colour.
    COLORREF textColour = IsWindowEnabled(hwnd) ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    FillRect(hdc, &client, background);
    HGDIOBJ old = SelectObject(hdc, ControlSupport::FontOrSystem(state->font));
    int height = ItemHeight(hwnd, state);
    int baseX = LOWORD(GetDialogBaseUnits());
    bool useTabs = (Style(hwnd) & LBS_USETABSTOPS) != 0;
    SetBkMode(hdc, TRANSPARENT);
    for (int i = state->items.top; i < state->items.Count(); ++i) {
        int y = (i - state->items.top) * height;
        // A row cut off by the bottom edge is still drawn, although VisibleCount leaves it out.
        if (y >= client.bottom) break;
        RECT row{client.left, y, client.right, y + height};
        bool selected = i == state->items.selection;
        if (selected) ControlSupport::Fill(hdc, row, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColour);
        DrawItemText(hdc, state, useTabs, state->items.Text(i), row.left + 2, y, baseX);
        // The focus frame follows the caret, which LB_SETCARETINDEX can move away from the
        // selection.
        if (state->focused && i == state->items.caret) ControlSupport::FocusRect(hdc, row);
    }
    SelectObject(hdc, old);
}

// The buffer must hold the length from LB_GETTEXTLEN plus one byte for the terminating zero, which
// is copied but not counted in the result.
LRESULT CopyText(const std::string& text, LPARAM buffer)
{
    if (!buffer) return LB_ERR;
    std::memcpy(reinterpret_cast<char*>(buffer), text.c_str(), text.size() + 1);
    return LRESULT(text.size());
}

// Targets may overshoot, as SB_BOTTOM does with the item count, because SetTop clamps them.
void Scroll(HWND hwnd, ListBoxState* state, int code)
{
    int visible = VisibleCount(hwnd, state), top = state->items.top;
    switch (code) {
    case SB_LINEUP: SetTop(hwnd, state, top - 1); break;
    case SB_LINEDOWN: SetTop(hwnd, state, top + 1); break;
    case SB_PAGEUP: SetTop(hwnd, state, top - visible); break;
    case SB_PAGEDOWN: SetTop(hwnd, state, top + visible); break;
    case SB_TOP: SetTop(hwnd, state, 0); break;
    case SB_BOTTOM: SetTop(hwnd, state, state->items.Count()); break;
    default: break;
    }
}

}  // namespace

// The first switch handles creation and destruction, the second may rely on a state. The reference
// to the items points into that state and dies with it.
LRESULT ListBoxControl::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ListBoxState* state = State(hwnd);
    switch (message) {
    case WM_NCCREATE: {
        auto* made = new ListBoxState();
        auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        made->hasScrollBar = create && (DWORD(create->style) & WS_VSCROLL);
        ControlSupport::SetState(hwnd, made);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    case WM_NCDESTROY:
        delete state;
        // With the pointer cleared, a message that still arrives finds no state instead of a
        // deleted one.
        ControlSupport::SetState(hwnd, nullptr);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    default: break;
    }
    if (!state) return DefWindowProcA(hwnd, message, wParam, lParam);
    ListItems& items = state->items;
    bool sorted = (Style(hwnd) & LBS_SORT) != 0;
    switch (message) {
    case WM_CREATE:
        FitIntegralHeight(hwnd, state);
        UpdateScrollBar(hwnd, state);
        return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
        state->font = reinterpret_cast<HFONT>(wParam);
        // This also drops a height set by LB_SETITEMHEIGHT, which shares the field.
        state->itemHeight = 0;
        FitIntegralHeight(hwnd, state);
        UpdateScrollBar(hwnd, state);
        if (lParam) Redraw(hwnd, state);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
    case WM_SETREDRAW:
        // The flag changes first, as UpdateScrollBar would otherwise return at once when redrawing
        // is turned back on.
        state->redrawOff = wParam == 0;
        DefWindowProcA(hwnd, message, wParam, lParam);
        if (wParam) {
            UpdateScrollBar(hwnd, state);
            InvalidateRect(hwnd, nullptr, TRUE);
        }
        return 0;
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
        std::string text = lParam ? reinterpret_cast<LPCSTR>(lParam) : "";
        // Only LB_ADDSTRING honours LBS_SORT; LB_INSERTSTRING puts the text where it is told.
        int at = message == LB_ADDSTRING ? items.Add(text, sorted) : items.Insert(int(INT_PTR(wParam)), text);
        if (at < 0) return LB_ERR;
        UpdateScrollBar(hwnd, state);
        Redraw(hwnd, state);
        return at;
    }
    case LB_DELETESTRING:
        if (!items.Remove(int(INT_PTR(wParam)))) return LB_ERR;
        // Fewer items can leave top too far down: with 20 items, 6 visible and top 14, removing
        // one allows only 13.
        SetTop(hwnd, state, items.top);
        UpdateScrollBar(hwnd, state);
        Redraw(hwnd, state);
        return items.Count();
    case LB_RESETCONTENT:
        items.Clear();
        UpdateScrollBar(hwnd, state);
        Redraw(hwnd, state);
        return 0;
    case LB_GETCOUNT: return items.Count();
    case LB_SETCURSEL: {
        int index = int(INT_PTR(wParam));
        // Clearing the selection returns LB_ERR although it succeeded, as the message defines; the
        // caret stays.
        if (index == -1) {
            items.selection = -1;
            Redraw(hwnd, state);
            return LB_ERR;
        }
        if (!items.Valid(index)) return LB_ERR;
        items.selection = items.caret = index;
        ShowItem(hwnd, state, index);
        Redraw(hwnd, state);
        return index;
    }
    case LB_GETCURSEL: return items.selection;
    case LB_SETSEL: {
        int index = int(lParam);
        if (index == -1) {
            items.selection = wParam ? items.selection : -1;
            Redraw(hwnd, state);
            return 0;
        }
        if (!items.Valid(index)) return LB_ERR;
        // Deselecting affects only the selected item: with 3 selected, deselecting 5 leaves 3.
        items.selection = wParam ? index : (items.selection == index ? -1 : items.selection);
        Redraw(hwnd, state);
        return 0;
    }
    case LB_GETSEL: {
        int index = int(INT_PTR(wParam));
        if (!items.Valid(index)) return LB_ERR;
        return index == items.selection ? 1 : 0;
    }
    case LB_GETTEXT: {
        int index = int(INT_PTR(wParam));
        if (!items.Valid(index)) return LB_ERR;
        return CopyText(items.Text(index), lParam);
    }
    case LB_GETTEXTLEN: {
        int index = int(INT_PTR(wParam));
        return items.Valid(index) ? LRESULT(items.Text(index).size()) : LB_ERR;
    }
    case LB_GETITEMDATA: {
        int index = int(INT_PTR(wParam));
        return items.Valid(index) ? items.Data(index) : LB_ERR;
    }
    case LB_SETITEMDATA: {
        int index = int(INT_PTR(wParam));
        if (!items.Valid(index)) return LB_ERR;
        items.SetData(index, lParam);
        return 0;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING: {
        if (!lParam) return LB_ERR;
        int found = items.Find(reinterpret_cast<LPCSTR>(lParam), int(INT_PTR(wParam)), message == LB_FINDSTRINGEXACT);
        if (found < 0) return LB_ERR;
        if (message == LB_SELECTSTRING) {
            items.selection = items.caret = found;
            ShowItem(hwnd, state, found);
            Redraw(hwnd, state);
        }
        return found;
    }
    case LB_SETTABSTOPS: {
        // A count without an array leaves the stops empty, and NextTabStop then falls back on its
        // default.
        state->tabStops.clear();
        auto* stops = reinterpret_cast<const INT*>(lParam);
        if (wParam == 0)
            state->tabStops.push_back(32);
        else if (stops)
            state->tabStops.assign(stops, stops + wParam);
        Redraw(hwnd, state);
        return TRUE;
    }
    case LB_GETTOPINDEX: return items.top;
    case LB_SETTOPINDEX:
        // Index 0 is accepted even for an empty list.
        if (!items.Valid(int(INT_PTR(wParam))) && wParam != 0) return LB_ERR;
        SetTop(hwnd, state, int(INT_PTR(wParam)));
        return 0;
    case LB_GETCARETINDEX: return items.caret;
    case LB_SETCARETINDEX:
        if (!items.Valid(int(INT_PTR(wParam)))) return LB_ERR;
        items.caret = int(INT_PTR(wParam));
        ShowItem(hwnd, state, items.caret);
        Redraw(hwnd, state);
        return 0;
    case LB_GETITEMHEIGHT: return ItemHeight(hwnd, state);
    case LB_SETITEMHEIGHT:
        if (LOWORD(lParam) == 0 || LOWORD(lParam) > 255) return LB_ERR;
        state->itemHeight = LOWORD(lParam);
        UpdateScrollBar(hwnd, state);
        Redraw(hwnd, state);
        return 0;
    case LB_GETITEMRECT: {
        int index = int(INT_PTR(wParam));
        if (!items.Valid(index) || !lParam) return LB_ERR;
        RECT client;
        GetClientRect(hwnd, &client);
        // Items scrolled out above get a negative y: item 2 with top 5 and height 16 starts at
        // -48.
        int height = ItemHeight(hwnd, state), y = (index - items.top) * height;
        *reinterpret_cast<RECT*>(lParam) = RECT{0, y, client.right, y + height};
        return 0;
    }
    case WM_VSCROLL: {
        int code = LOWORD(wParam);
        if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION)
            SetTop(hwnd, state, SHORT(HIWORD(wParam)));
        else
            Scroll(hwnd, state, code);
        return 0;
    }
    case WM_LBUTTONDOWN: {
        if (state->owner) {
            RECT client;
            GetClientRect(hwnd, &client);
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (!PtInRect(&client, point)) {
                state->owner(hwnd, -2, state->ownerContext);
                return 0;
            }
        }
        if (GetFocus() != hwnd && !state->owner) SetFocus(hwnd);
        // SetFocus runs handlers of other windows, which may have destroyed this list.
        if (!(state = State(hwnd))) return 0;
        int index = IndexAt(hwnd, state, GET_Y_LPARAM(lParam));
        if (state->items.Valid(index)) Choose(hwnd, state, index);
        // An owned list takes neither focus nor capture here; for any other, capture lets a drag
        // go on outside the window.
        if ((state = State(hwnd)) && !state->owner) {
            state->tracking = true;
            SetCapture(hwnd);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (state->tracking || state->owner) {
            int index = IndexAt(hwnd, state, GET_Y_LPARAM(lParam));
            RECT client;
            GetClientRect(hwnd, &client);
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            // While dragging above the list the index is top - 1, so each move scrolls up by one
            // item. An owned list follows the pointer without a button, but only inside its client
            // area.
            if (items.Valid(index) && (state->tracking || PtInRect(&client, point))) Choose(hwnd, state, index);
        }
        return 0;
    case WM_LBUTTONUP:
        if (state->owner) {
            // Released over the list: chosen. Released elsewhere (the press that dropped it): still open.
            RECT client;
            GetClientRect(hwnd, &client);
            POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            state->tracking = false;
            if (PtInRect(&client, point)) state->owner(hwnd, -1, state->ownerContext);
            return 0;
        }
        if (state->tracking) {
            state->tracking = false;
            ReleaseCapture();
        }
        return 0;
    // Also comes when another window takes the capture, so a drag ends even without a button
    // release.
    case WM_CAPTURECHANGED: state->tracking = false; return 0;
    case WM_LBUTTONDBLCLK: {
        int index = IndexAt(hwnd, state, GET_Y_LPARAM(lParam));
        if (items.Valid(index)) {
            Choose(hwnd, state, index);
            if ((state = State(hwnd))) Notify(hwnd, state, LBN_DBLCLK);
        }
        return 0;
    }
    case WM_KEYDOWN: {
        int target = items.KeyTarget(UINT(wParam), VisibleCount(hwnd, state));
        if (target < 0) break;
        Choose(hwnd, state, target);
        return 0;
    }
    case WM_CHAR: {
        if (wParam <= ' ') return 0;
        // The search starts after the selection and wraps, so typing the same letter again steps
        // through the items that begin with it.
        int found = items.Find(std::string(1, char(wParam)), items.selection, false);
        if (found >= 0) Choose(hwnd, state, found);
        return 0;
    }
    case WM_SETFOCUS:
        state->focused = true;
        Redraw(hwnd, state);
        Notify(hwnd, state, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        state->focused = false;
        Redraw(hwnd, state);
        Notify(hwnd, state, LBN_KILLFOCUS);
        return 0;
    case WM_SIZE:
        // A taller list may show more rows than remain below top; clamping moves top back to fill
        // them.
        SetTop(hwnd, state, items.top);
        UpdateScrollBar(hwnd, state);
        return 0;
    case WM_ENABLE: Redraw(hwnd, state); return 0;
    // Paint fills the whole client itself, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return ControlSupport::PaintClient(hwnd, state, Paint);
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace pn::controls
