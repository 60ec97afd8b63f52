/*
 * Draws a grid of 16 by 6 characters and types the clicked one into the editor of the current
 * document window. Show creates the window on the first call, and Create measures the font before
 * centring, since the cell size decides the window size. A left press captures the mouse and
 * records the pressed cell; until the release, TrackTo keeps the highlight on that cell or on
 * none. Drawing and hit testing share cellWidth_ and cellHeight_, so both follow a change of font
 * once ComputeCellSize has run.
 */
#include "shell/EuroCharPalette.h"

#include "editing/EditController.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"
#include "shell/Application.h"
#include "shell/DocumentWindow.h"
#include "shell/Settings.h"
#include "shell/SharedGdiResources.h"

namespace {

constexpr char ClassName[] = "PN30ANSI";
// Set only by a successful registration, so a failed one is tried again at the next call.
bool classRegistered = false;

bool RegisterPaletteClass()
{
    if (classRegistered)
        return true;
    WNDCLASSA windowClass = {};
    // No CS_DBLCLKS: a quick second click is a second press.
    windowClass.lpfnWndProc = ObjectDialogWindowCallback;
    // The extra bytes hold the object pointer that Create stores at ObjectDialogWindowLong.
    windowClass.cbWndExtra = ObjectDialogWindowLong + ObjectWindowExtraBytes;
    windowClass.hInstance = AppInstance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    windowClass.lpszClassName = ClassName;
    classRegistered = RegisterClassA(&windowClass) != 0;
    return classRegistered;
}

// The right and bottom edges are exclusive, as FillRect takes them. An empty or negative size
// draws nothing, which covers the insets of cells too small for a bevel.
void FillSpan(HDC dc, int x, int y, int width, int height, COLORREF colour)
{
    if (width <= 0 || height <= 0)
        return;
    HBRUSH brush = CreateSolidBrush(colour);
    RECT rect = {x, y, x + width, y + height};
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

} // namespace

EuroCharPalette* GetEuroCharPalette()
{
    return EuroCharPaletteObject;
}

// A stock font, so callers select it and never delete it.
HFONT EuroCharPalette::Font() const
{
    return static_cast<HFONT>(GetStockObject(AnsiVarFont ? ANSI_VAR_FONT : ANSI_FIXED_FONT));
}

void EuroCharPalette::Show()
{
    if (GetHwnd() == nullptr && !Create())
    {
        MessageBeep(MB_OK);
        return;
    }
    ShowWindow(GetHwnd(), SW_SHOWNOACTIVATE);
    SetWindowPos(GetHwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Never activated, the palette still looks as active as the program.
    DrawCaption(!appInactive_);
}

// The handle must be set before ComputeCellSize, which returns without measuring when there is
// none.
bool EuroCharPalette::Create()
{
    if (!RegisterPaletteClass())
        return false;
    HWND window = CreateDialogParamA(AppInstance, ClassName, MainFrameHandle, nullptr, 0);
    if (window == nullptr)
        return false;
    // Converted to the base class first: a pointer that has gone through an integer may only be
    // cast back to the type it had.
    SetWindowLongPtrA(window, ObjectDialogWindowLong, reinterpret_cast<LONG_PTR>(static_cast<WindowObject*>(this)));
    SetHwnd(window);
    ComputeCellSize();
    CenterWindow(this);
    return true;
}

void EuroCharPalette::OnFontSetting()
{
    if (GetHwnd() == nullptr)
        return;
    ComputeCellSize();
    InvalidateAll();
}

// The 9 pixels added to the largest character are 1 for the separator, 2 by 2 for the bevel and 2
// by 2 for the space around the text. A widest character of 12 gives cells of 21 and a client
// width of 16 * 21 - 1 = 335.
void EuroCharPalette::ComputeCellSize()
{
    HWND window = GetHwnd();
    if (window == nullptr)
        return;
    HDC dc = GetDC(window);
    HGDIOBJ oldFont = SelectObject(dc, Font());
    int widest = 0;
    int tallest = 0;
    for (int code = FirstCode; code < FirstCode + Columns * Rows; ++code)
    {
        const char text = char(code);
        SIZE size = {};
        GetTextExtentPoint32A(dc, &text, 1, &size);
        widest = size.cx > widest ? size.cx : widest;
        tallest = size.cy > tallest ? size.cy : tallest;
    }
    SelectObject(dc, oldFont);
    ReleaseDC(window, dc);
    cellWidth_ = widest + 9;
    cellHeight_ = tallest + 9;

    // The client is the grid less its last separator lines; the window stays where it is.
    RECT frame = {0, 0, Columns * cellWidth_ - 1, Rows * cellHeight_ - 1};
    // The rectangle grows outwards from the client, so its left and top turn negative and the size
    // has to be taken as a difference.
    AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtrA(window, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrA(window, GWL_EXSTYLE)));
    SetWindowPos(window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A point outside in one direction gives -1 for both results. A separator line counts to the cell
// on its left or above it.
void EuroCharPalette::CellFromPoint(POINT point, int* column, int* row) const
{
    // Division rounds towards zero, so without the test for a negative value -5 / 21 would give
    // column 0.
    const int c = point.x >= 0 ? point.x / cellWidth_ : -1;
    const int r = point.y >= 0 ? point.y / cellHeight_ : -1;
    const bool inside = c >= 0 && c < Columns && r >= 0 && r < Rows;
    *column = inside ? c : -1;
    *row = inside ? r : -1;
}

// Draws at once instead of waiting for WM_PAINT. The -1 of "no cell" is accepted and draws
// nothing.
void EuroCharPalette::DrawCell(int column, int row)
{
    HWND window = GetHwnd();
    if (window == nullptr || column < 0 || row < 0)
        return;
    HDC dc = GetDC(window);
    DrawCellOn(dc, column, row);
    ReleaseDC(window, dc);
}

void EuroCharPalette::DrawCellOn(HDC dc, int column, int row)
{
    // The face is one pixel smaller than the cell each way; the separator lines drawn last take
    // the remaining pixel.
    const int w = cellWidth_ - 1;
    const int h = cellHeight_ - 1;
    const int x = column * cellWidth_;
    const int y = row * cellHeight_;
    const bool highlighted = column == highlightedColumn_ && row == highlightedRow_;
    COLORREF textColour;
    if (highlighted)
    {
        FillSpan(dc, x, y, w, h, ButtonColors.contrast);
        textColour = ButtonColors.contrastText;
    }
    else
    {
        // A raised button: two white lines at the top and left, two shadow lines at the bottom and
        // right. The ends are shortened step by step so that the two colours meet in a slant at
        // the corners.
        FillSpan(dc, x + 2, y + 2, w - 4, h - 4, ButtonColors.face);
        const COLORREF white = RGB(255, 255, 255);
        FillSpan(dc, x, y, w - 1, 1, white);
        FillSpan(dc, x + 1, y + 1, w - 2, 1, white);
        FillSpan(dc, x, y, 1, h - 1, white);
        FillSpan(dc, x + 1, y + 1, 1, h - 2, white);
        FillSpan(dc, x, y + h - 1, w, 1, ButtonColors.shadow);
        FillSpan(dc, x + 1, y + h - 2, w - 1, 1, ButtonColors.shadow);
        FillSpan(dc, x + w - 1, y, 1, h, ButtonColors.shadow);
        FillSpan(dc, x + w - 2, y + 1, 1, h - 1, ButtonColors.shadow);
        textColour = ButtonColors.text;
    }

    HGDIOBJ oldFont = SelectObject(dc, Font());
    const COLORREF oldColour = SetTextColor(dc, textColour);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    // Row 2, column 5 gives 0xA0 + 2 * 16 + 5 = 0xC5.
    const char text = char(FirstCode + row * Columns + column);
    SIZE size = {};
    GetTextExtentPoint32A(dc, &text, 1, &size);
    const int innerWidth = w - 4;
    const int innerHeight = h - 4;
    TextOutA(dc, x + 2 + (innerWidth - size.cx) / 2, y + 2 + (innerHeight - size.cy) / 2, &text, 1);
    SetBkMode(dc, oldMode);
    SetTextColor(dc, oldColour);
    SelectObject(dc, oldFont);

    // For the last column and row these lines fall just outside the client, which is one pixel
    // short of the full grid.
    FillSpan(dc, x, y + h, w + 1, 1, RGB(0, 0, 0));
    FillSpan(dc, x + w, y, 1, h + 1, RGB(0, 0, 0));
}

// Every cell is drawn whatever the update region; BeginPaint clips the output to it and marks it
// valid, which ends the WM_PAINT messages.
void EuroCharPalette::Paint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(GetHwnd(), &paint);
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            DrawCellOn(dc, column, row);
    EndPaint(GetHwnd(), &paint);
}

void EuroCharPalette::TrackTo(POINT point)
{
    int column, row;
    CellFromPoint(point, &column, &row);
    const bool over = column == pressedColumn_ && row == pressedRow_;
    const int newColumn = over ? pressedColumn_ : -1;
    const int newRow = over ? pressedRow_ : -1;
    // Returning when nothing changed spares the cell a redraw at each mouse move.
    if (newColumn == highlightedColumn_ && newRow == highlightedRow_)
        return;
    highlightedColumn_ = newColumn;
    highlightedRow_ = newRow;
    // The highlight only ever sits on the pressed cell, so this one cell is all that can have
    // changed.
    DrawCell(pressedColumn_, pressedRow_);
}

// Ends a press without typing. With no press running it does nothing, not even the beep, so a
// plain right click stays silent.
void EuroCharPalette::CancelPress(bool beep)
{
    if (!tracking_)
        return;
    tracking_ = false;
    ReleaseCapture();
    highlightedColumn_ = -1;
    highlightedRow_ = -1;
    DrawCell(pressedColumn_, pressedRow_);
    if (beep)
        MessageBeep(MB_OK);
}

void EuroCharPalette::TypeCode(int code)
{
    EditController* editor = CurrentDocumentWindow != nullptr ? CurrentDocumentWindow->GetEditController() : nullptr;
    if (editor == nullptr)
    {
        MessageBeep(MB_OK);
        return;
    }
    const CharCode typed = CharCode(code);
    editor->InsertTyped(&typed, 1);
}

// Goes straight to DefWindowProcA, because the WM_NCACTIVATE case of WndProc would replace FALSE
// by TRUE.
void EuroCharPalette::DrawCaption(bool active)
{
    DefWindowProcA(GetHwnd(), WM_NCACTIVATE, active ? TRUE : FALSE, 0);
}

LRESULT EuroCharPalette::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND window = GetHwnd();
    // The coordinates are signed: while the mouse is captured the pointer may be left of or above
    // the client.
    const POINT point = {short(LOWORD(lParam)), short(HIWORD(lParam))};
    switch (message)
    {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // A second press during a running one cancels it, and a press made while the right or
        // middle button is held is ignored.
        if (tracking_)
            CancelPress(true);
        else if ((wParam & (MK_RBUTTON | MK_MBUTTON)) == 0)
        {
            int column, row;
            CellFromPoint(point, &column, &row);
            if (column >= 0)
            {
                SetCapture(window);
                tracking_ = true;
                pressedColumn_ = highlightedColumn_ = column;
                pressedRow_ = highlightedRow_ = row;
                DrawCell(column, row);
            }
        }
        break;
    case WM_MOUSEMOVE:
        if (tracking_)
            TrackTo(point);
        break;
    case WM_LBUTTONUP:
        if (tracking_)
        {
            // The place of the release decides, even if no mouse move was reported there.
            TrackTo(point);
            const bool over = highlightedColumn_ >= 0;
            tracking_ = false;
            ReleaseCapture();
            highlightedColumn_ = -1;
            highlightedRow_ = -1;
            DrawCell(pressedColumn_, pressedRow_);
            // Typing comes last, when the capture is released and the cell is drawn raised again,
            // so the editor runs with the press already over.
            if (over)
                TypeCode(FirstCode + pressedRow_ * Columns + pressedColumn_);
        }
        break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
        CancelPress(true);
        break;
    case WM_MOUSEACTIVATE:
        // The click still arrives as a button message, but the document window stays active.
        return MA_NOACTIVATE;
    case WM_SETFOCUS:
        // The keyboard stays with the document.
        if (MainFrameHandle != nullptr)
            PostMessageA(MainFrameHandle, WM_SETFOCUS, reinterpret_cast<WPARAM>(window), 0);
        return 0;
    case WM_NCACTIVATE:
        // The caption is drawn active whatever the system asks; only DrawCaption can show it
        // inactive.
        return DefWindowProcA(window, WM_NCACTIVATE, TRUE, lParam);
    case WM_ACTIVATEAPP:
        appInactive_ = wParam == FALSE;
        DrawCaption(!appInactive_);
        return 0;
    case WM_KILLFOCUS:
        if (appInactive_)
            DrawCaption(false);
        break;
    case WM_FONTCHANGE:
        OnFontSetting();
        break;
    case WM_CLOSE:
        // Returning here keeps the message from DefWindowProcA, which would destroy the window.
        Hide();
        return 1;
    case WM_DESTROY:
        tracking_ = false;
        break;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
