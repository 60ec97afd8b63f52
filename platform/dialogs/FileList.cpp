/*
 * Draws and runs a scrolling list of file entries as a window class of its own. WndProc turns
 * mouse, key and character input into Choose calls, which change the selection, scroll the chosen
 * row into view and tell the parent. The static functions reach the same ListState from outside:
 * SetEntries fills it, SelectOnly selects without telling the parent, and Selected and Entries
 * read it back. The state lives from WM_NCCREATE to WM_NCDESTROY. A notification may run code that
 * changes or destroys the list, so it comes last, after the state has been used.
 */
#include "platform/dialogs/FileList.h"

#include "platform/controls/ControlSupport.h"
#include "platform/controls/ListItems.h"
#include "platform/win32/Dialogs.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"

#include <algorithm>

namespace pn::dialogs {

namespace {

using pn::controls::ControlSupport;

constexpr int kIconSize = 16;
// Icons are drawn at x = 2 and end at 18, so the label starts 4 pixels further on, at 22.
constexpr int kTextLeft = kIconSize + 6;

// One per window. selected has the same length as entries, with one flag per row, so the two are
// replaced together.
struct ListState {
    std::vector<FileFolder::Entry> entries;
    std::vector<bool> selected;
    // -1 exactly while the list is empty; otherwise a valid index, which need not be selected.
    int caret = -1;
    // The fixed end of a Shift range, or -1 until a choice sets it.
    int anchor = -1;
    int top = 0;
    bool focused = false;
    // Borrowed from whoever sent WM_SETFONT; the list does not delete it.
    HFONT font = nullptr;
    // 0 means not measured yet. RowHeight fills it on first use and a new font clears it.
    int rowHeight = 0;
};

ListState* State(HWND hwnd) { return ControlSupport::StateOf<ListState>(hwnd); }
bool Extended(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & LBS_EXTENDEDSEL) != 0; }
int Count(const ListState* state) { return int(state->entries.size()); }

int RowHeight(HWND hwnd, ListState* state)
{
    if (state->rowHeight > 0) return state->rowHeight;
    HDC dc = GetDC(hwnd);
    HGDIOBJ old = SelectObject(dc, ControlSupport::FontOrSystem(state->font));
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    // A row must hold the taller of text and icon plus a pixel above and below: a 12 pixel font
    // gives 18, a 20 pixel font 22.
    state->rowHeight = std::max(int(metrics.tmHeight), kIconSize) + 2;
    return state->rowHeight;
}

int VisibleRows(HWND hwnd, ListState* state)
{
    RECT client;
    GetClientRect(hwnd, &client);
    // Only whole rows count: 100 pixels at 18 each give 5. The minimum of 1 keeps Show working in
    // a window lower than one row.
    return std::max(1, int(client.bottom / RowHeight(hwnd, state)));
}

void UpdateScrollBar(HWND hwnd, ListState* state)
{
    // The last top that still fills the window: 20 entries with 5 visible give 15. With fewer
    // entries than rows it is 0.
    int last = std::max(0, Count(state) - VisibleRows(hwnd, state));
    SetScrollRange(hwnd, SB_VERT, 0, last, FALSE);
    SetScrollPos(hwnd, SB_VERT, state->top, TRUE);
}

void SetTop(HWND hwnd, ListState* state, int top)
{
    int last = std::max(0, Count(state) - VisibleRows(hwnd, state));
    // Callers may pass any row, even a negative one or one past the end, because the range is
    // enforced here.
    top = std::clamp(top, 0, last);
    if (top == state->top) return;
    state->top = top;
    UpdateScrollBar(hwnd, state);
    InvalidateRect(hwnd, nullptr, TRUE);
}

void Show(HWND hwnd, ListState* state, int index)
{
    int visible = VisibleRows(hwnd, state);
    // Scrolls no further than needed: with top 0 and 5 visible rows, index 5 gives top 1, which
    // puts it on the bottom row.
    if (index < state->top)
        SetTop(hwnd, state, index);
    else if (index >= state->top + visible)
        SetTop(hwnd, state, index - visible + 1);
}

void TellParent(HWND hwnd, int code) { ControlSupport::Notify(hwnd, code); }

// A choice made by the user: the caret moves to `index`; alone, toggled or as a range from the
// anchor.
enum class Pick { Only, Toggle, Range };

// Carries out choices from mouse and keyboard. An index outside the list is clamped, so Up on the
// first row stays there. Without the extended style each pick becomes Only, which keeps at most
// one row selected.
void Choose(HWND hwnd, ListState* state, int index, Pick pick)
{
    if (Count(state) == 0) return;
    index = std::clamp(index, 0, Count(state) - 1);
    if (!Extended(hwnd)) pick = Pick::Only;
    // Kept for comparison at the end, so that choosing the row already selected sends no
    // LBN_SELCHANGE.
    std::vector<bool> before = state->selected;
    if (pick == Pick::Toggle) {
        state->selected[size_t(index)] = !state->selected[size_t(index)];
        state->anchor = index;
    } else if (pick == Pick::Range && state->anchor >= 0) {
        std::fill(state->selected.begin(), state->selected.end(), false);
        for (int i = std::min(state->anchor, index); i <= std::max(state->anchor, index); ++i)
            state->selected[size_t(i)] = true;
    } else {
        std::fill(state->selected.begin(), state->selected.end(), false);
        state->selected[size_t(index)] = true;
        state->anchor = index;
    }
    state->caret = index;
    Show(hwnd, state, index);
    InvalidateRect(hwnd, nullptr, TRUE);
    if (state->selected != before) TellParent(hwnd, LBN_SELCHANGE);
}

int IndexAt(HWND hwnd, ListState* state, int y)
{
    // Division rounds toward zero, so without this test a y just above the client would hit the
    // top row. With top 3 and 18 pixel rows, y = 40 gives row 5.
    if (y < 0) return -1;
    int index = state->top + y / RowHeight(hwnd, state);
    return index < Count(state) ? index : -1;
}

void DrawFolderIcon(HDC hdc, int x, int y)
{
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 128));
    HPEN outline = CreatePen(PS_SOLID, 1, RGB(128, 128, 0));
    HGDIOBJ oldBrush = SelectObject(hdc, yellow), oldPen = SelectObject(hdc, outline);
    POINT tab[] = {{x + 1, y + 3}, {x + 6, y + 3}, {x + 7, y + 4}, {x + 7, y + 5}, {x + 1, y + 5}};
    Polygon(hdc, tab, 5);
    Rectangle(hdc, x + 1, y + 5, x + 15, y + 14);
    // The old objects go back first, because a brush or pen must not be deleted while selected
    // into a DC.
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(yellow);
    DeleteObject(outline);
}

void DrawFileIcon(HDC hdc, int x, int y)
{
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    HPEN outline = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    HGDIOBJ oldBrush = SelectObject(hdc, white), oldPen = SelectObject(hdc, outline);
    POINT page[] = {{x + 3, y + 1}, {x + 10, y + 1}, {x + 13, y + 4}, {x + 13, y + 15}, {x + 3, y + 15}};
    Polygon(hdc, page, 5);
    MoveToEx(hdc, x + 10, y + 1, nullptr);
    LineTo(hdc, x + 10, y + 4);
    LineTo(hdc, x + 13, y + 4);
    HPEN lines = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));
    // The pen replaced here is outline, already held by name; oldPen still has the original one to
    // restore.
    SelectObject(hdc, lines);
    // Draws three text lines, at y + 7, y + 9 and y + 11.
    for (int row = y + 7; row <= y + 12; row += 2) {
        MoveToEx(hdc, x + 5, row, nullptr);
        LineTo(hdc, x + 11, row);
    }
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(white);
    DeleteObject(outline);
    DeleteObject(lines);
}

void Paint(HWND hwnd, HDC hdc, ListState* state)
{
    RECT client;
    GetClientRect(hwnd, &client);
    HBRUSH background = ControlSupport::ParentBrush(hwnd, hdc, WM_CTLCOLORLISTBOX);
    // Read after ParentBrush, since the parent may set the text colour in the DC while answering
    // the colour message.
    COLORREF textColour = IsWindowEnabled(hwnd) ? GetTextColor(hdc) : GetSysColor(COLOR_GRAYTEXT);
    FillRect(hdc, &client, background);
    HGDIOBJ old = SelectObject(hdc, ControlSupport::FontOrSystem(state->font));
    SetBkMode(hdc, TRANSPARENT);
    int height = RowHeight(hwnd, state);
    for (int i = state->top; i < Count(state); ++i) {
        int y = (i - state->top) * height;
        // Stops only at rows wholly below the client, so a partly visible last row is still drawn
        // although VisibleRows does not count it.
        if (y >= client.bottom) break;
        const FileFolder::Entry& entry = state->entries[size_t(i)];
        int iconTop = y + (height - kIconSize) / 2;
        if (entry.folder)
            DrawFolderIcon(hdc, 2, iconTop);
        else
            DrawFileIcon(hdc, 2, iconTop);
        SIZE extent{};
        GetTextExtentPoint32A(hdc, entry.name.data(), int(entry.name.size()), &extent);
        // As the lists of the time: only the name is highlighted, not the whole row.
        RECT label{kTextLeft, y + 1, std::min(int(client.right), int(kTextLeft + extent.cx + 4)), y + height - 1};
        bool selected = state->selected[size_t(i)];
        if (selected) ControlSupport::Fill(hdc, label, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(hdc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColour);
        TextOutA(hdc, kTextLeft + 2, y + (height - extent.cy) / 2, entry.name.data(), int(entry.name.size()));
        if (state->focused && i == state->caret) ControlSupport::FocusRect(hdc, label);
    }
    SelectObject(hdc, old);
}

void Scroll(HWND hwnd, ListState* state, int code, int position)
{
    int visible = VisibleRows(hwnd, state);
    switch (code) {
    case SB_LINEUP: SetTop(hwnd, state, state->top - 1); break;
    case SB_LINEDOWN: SetTop(hwnd, state, state->top + 1); break;
    case SB_PAGEUP: SetTop(hwnd, state, state->top - visible); break;
    case SB_PAGEDOWN: SetTop(hwnd, state, state->top + visible); break;
    case SB_TOP: SetTop(hwnd, state, 0); break;
    // Count lies past the last valid top; SetTop brings it back.
    case SB_BOTTOM: SetTop(hwnd, state, Count(state)); break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetTop(hwnd, state, position); break;
    default: break;
    }
}

// Gives Entries something to refer to when the window has no state.
const std::vector<FileFolder::Entry> kNoEntries;

}  // namespace

void FileList::RegisterClass()
{
    WNDCLASSA existing;
    // Makes repeated calls harmless: a class already registered is left alone.
    if (GetClassInfoA(nullptr, kClassName, &existing)) return;
    WNDCLASSA description{};
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and LBN_DBLCLK would not be
    // sent.
    description.style = CS_DBLCLKS | CS_GLOBALCLASS;
    description.lpfnWndProc = &FileList::WndProc;
    description.cbWndExtra = int(sizeof(void*));
    description.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    description.lpszClassName = kClassName;
    RegisterClassA(&description);
}

void FileList::SetEntries(HWND list, std::vector<FileFolder::Entry> entries)
{
    ListState* state = State(list);
    if (!state) return;
    state->entries = std::move(entries);
    state->selected.assign(state->entries.size(), false);
    // The caret starts on the first row with nothing selected. The parent is not told that the
    // earlier selection is gone.
    state->caret = state->entries.empty() ? -1 : 0;
    state->anchor = -1;
    state->top = 0;
    UpdateScrollBar(list, state);
    InvalidateRect(list, nullptr, TRUE);
}

// The reference points into the list's own state, so it must not be used after the list is
// destroyed, and SetEntries changes what it shows.
const std::vector<FileFolder::Entry>& FileList::Entries(HWND list)
{
    ListState* state = State(list);
    return state ? state->entries : kNoEntries;
}

// Indexes come in ascending order, whatever order the rows were picked in.
std::vector<int> FileList::Selected(HWND list)
{
    std::vector<int> indexes;
    if (ListState* state = State(list))
        for (int i = 0; i < Count(state); ++i)
            if (state->selected[size_t(i)]) indexes.push_back(i);
    return indexes;
}

void FileList::SelectOnly(HWND list, int index)
{
    ListState* state = State(list);
    if (!state) return;
    std::fill(state->selected.begin(), state->selected.end(), false);
    // An index outside the list, such as -1, just clears the selection and leaves caret and anchor
    // where they were.
    if (index >= 0 && index < Count(state)) {
        state->selected[size_t(index)] = true;
        state->caret = state->anchor = index;
        Show(list, state, index);
    }
    InvalidateRect(list, nullptr, TRUE);
}

RECT FileList::RowRect(HWND list, int index)
{
    RECT row{0, 0, 0, 0};
    ListState* state = State(list);
    if (!state) return row;
    RECT client;
    GetClientRect(list, &client);
    int height = RowHeight(list, state);
    // Taken from the top row: with top 3 and 18 pixel rows, index 5 spans 36 to 54 in the client,
    // then is mapped to the screen. A row scrolled out of view gets a rectangle outside the
    // client.
    row = RECT{0, (index - state->top) * height, client.right, (index - state->top + 1) * height};
    MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&row), 2);
    return row;
}

LRESULT FileList::WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    ListState* state = State(hwnd);
    switch (message) {
    case WM_NCCREATE:
        ControlSupport::SetState(hwnd, new ListState());
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_NCDESTROY:
        delete state;
        ControlSupport::SetState(hwnd, nullptr);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    default: break;
    }
    // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY find no state.
    if (!state) return DefWindowProcA(hwnd, message, wParam, lParam);
    bool shift = GetKeyState(VK_SHIFT) < 0, control = GetKeyState(VK_CONTROL) < 0;
    switch (message) {
    case WM_CREATE: UpdateScrollBar(hwnd, state); return 0;
    // Claims arrows and characters, which the dialog would otherwise use to move the focus. Enter
    // and Tab are not claimed.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
        state->font = reinterpret_cast<HFONT>(wParam);
        state->rowHeight = 0;
        UpdateScrollBar(hwnd, state);
        if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(state->font);
    case WM_VSCROLL: Scroll(hwnd, state, LOWORD(wParam), SHORT(HIWORD(wParam))); return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != hwnd) SetFocus(hwnd);
        // Moving the focus runs other handlers, which may have destroyed this list, so the state
        // is fetched again.
        if (!(state = State(hwnd))) return 0;
        int index = IndexAt(hwnd, state, GET_Y_LPARAM(lParam));
        if (index < 0) return 0;
        if (message == WM_LBUTTONDBLCLK) {
            Choose(hwnd, state, index, Pick::Only);
            // Choose may already have told the parent, which may have closed the window in
            // response.
            if (IsWindow(hwnd)) TellParent(hwnd, LBN_DBLCLK);
            return 0;
        }
        Choose(hwnd, state, index, (wParam & MK_CONTROL) ? Pick::Toggle : (wParam & MK_SHIFT) ? Pick::Range : Pick::Only);
        return 0;
    }
    case WM_KEYDOWN: {
        int at = state->caret < 0 ? 0 : state->caret;
        int visible = VisibleRows(hwnd, state);
        Pick pick = shift ? Pick::Range : Pick::Only;
        // A first Shift move starts from the caret: in a freshly filled list, Shift+Down selects
        // rows 0 and 1.
        if (shift && state->anchor < 0) state->anchor = at;
        switch (wParam) {
        case VK_UP: Choose(hwnd, state, at - 1, pick); return 0;
        case VK_DOWN: Choose(hwnd, state, state->caret < 0 ? 0 : at + 1, pick); return 0;
        // Paging moves one row less than is visible, 4 for 5 rows, so one row of the old page
        // stays in view.
        case VK_PRIOR: Choose(hwnd, state, at - (visible - 1), pick); return 0;
        case VK_NEXT: Choose(hwnd, state, at + (visible - 1), pick); return 0;
        case VK_HOME: Choose(hwnd, state, 0, pick); return 0;
        case VK_END: Choose(hwnd, state, Count(state) - 1, pick); return 0;
        case VK_SPACE:
            if (control) Choose(hwnd, state, at, Pick::Toggle);
            return 0;
        default: break;
        }
        break;
    }
    case WM_CHAR: {
        // Ignores control characters and the space, including the one that may follow the
        // Ctrl+Space toggle.
        if (wParam <= ' ' || Count(state) == 0) return 0;
        // The next entry whose name starts with the typed letter, round from the caret.
        std::string typed(1, char(wParam));
        for (int n = 1; n <= Count(state); ++n) {
            // With 5 entries and the caret on 3 the order is 4, 0, 1, 2, 3. Typing the same letter
            // again thus steps through its names, and the caret's own row is tried last.
            int i = (state->caret + n + Count(state)) % Count(state);
            if (pn::controls::ListItems::StartsWith(state->entries[size_t(i)].name, typed)) {
                Choose(hwnd, state, i, Pick::Only);
                break;
            }
        }
        return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        state->focused = message == WM_SETFOCUS;
        InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_SIZE:
        // A taller window lowers the last valid top, so the old one is clamped again. SetTop
        // returns early when nothing moves, so the scroll range is updated separately.
        SetTop(hwnd, state, state->top);
        UpdateScrollBar(hwnd, state);
        return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, TRUE); return 0;
    // Paint fills the whole client itself, so erasing first would only add flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return ControlSupport::PaintClient(hwnd, state, Paint);
    default: break;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace pn::dialogs
