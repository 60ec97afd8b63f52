/*
 * Shows the progress of a print job and lets the user cancel it. The box disables the main window
 * while it is up and feeds a meter control of its own window class. GDI calls PrintAbortProc
 * during the job; it finds the box through the shared pointer current, handles waiting messages so
 * that Cancel can be pressed, and tells GDI whether to go on.
 */
#include "shell/AbortPrint.h"

#include "platform/win32/Win32.h"
#include "shell/Application.h"
#include "shell/MainFrame.h"

namespace {
// Set by the constructor, cleared by the destructor; null when no box exists.
AbortPrint* current = nullptr;
constexpr const char JobCancelledText[] = "印刷中止";
constexpr UINT MeterSetTotal = WM_USER;
constexpr UINT MeterGetTotal = WM_USER + 1;
constexpr UINT MeterSetDone = WM_USER + 2;
constexpr UINT MeterGetDone = WM_USER + 3;

void EnableMainWindow(BOOL enable)
{
    if (MainFrameHandle)
        EnableWindow(MainFrameHandle, enable);
}

// Draws the count twice, white on black over the done part and black on white over the rest, so it
// stays readable where the bar's edge crosses it.
void PaintMeter(HWND hwnd)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    RECT client;
    GetClientRect(hwnd, &client);
    // The window's extra bytes hold the total at offset 0 and the done count at offset 2. WORD
    // drops the sign, giving 0 to 65535.
    const int total = WORD(GetWindowWord(hwnd, 0));
    const int done = WORD(GetWindowWord(hwnd, 2));
    // A meter with nothing to count still shows a whole and divides by it.
    const int shownTotal = total > 0 ? total : 1;
    char text[24];
    const int length = wsprintfA(text, "%d/%d", done, shownTotal);
    // The dialog's own face, so the count reads like the text above it.
    HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageA(GetParent(hwnd), WM_GETFONT, 0, 0));
    HGDIOBJ oldFont = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    SIZE extent;
    GetTextExtentPoint32A(dc, text, length, &extent);
    const int x = (client.right - extent.cx) / 2;
    const int y = (client.bottom - extent.cy) / 2;
    const int width = client.right - client.left;
    // With 50 of 100 done and a width of 186, the split is at 93. The product is formed in 64 bits
    // so that it cannot overflow an int.
    int split = int(static_cast<long long>(done) * width / shownTotal);
    // A done count above the total fills the bar and no more.
    if (split > width)
        split = width;
    RECT bar = client;
    bar.right = split;
    RECT rest = client;
    rest.left = split;
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 0));
    // ETO_OPAQUE fills the rectangle and ETO_CLIPPED cuts the text at its edge. Both calls use the
    // same x and y, so the two halves of a digit meet.
    ExtTextOutA(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &bar, text, UINT(length), nullptr);
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkColor(dc, RGB(255, 255, 255));
    ExtTextOutA(dc, x, y, ETO_OPAQUE | ETO_CLIPPED, &rest, text, UINT(length), nullptr);
    // The font belongs to the dialog or the system, so it is only deselected, not deleted.
    SelectObject(dc, oldFont);
    EndPaint(hwnd, &paint);
}
} // namespace

LRESULT ProgressMeterWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
        // Until values arrive the meter shows 50/100, half full.
        SetWindowWord(hwnd, 0, 100);
        SetWindowWord(hwnd, 2, 50);
        return 0;
    case MeterSetTotal:
    case MeterSetDone:
        SetWindowWord(hwnd, message == MeterSetTotal ? 0 : 2, WORD(wParam));
        // No erasing, because the paint covers the whole client area; this avoids flicker.
        InvalidateRect(hwnd, nullptr, FALSE);
        // Paints at once, since a busy print job may not return to the message loop soon.
        UpdateWindow(hwnd);
        return 0;
    case MeterGetTotal:
        return WORD(GetWindowWord(hwnd, 0));
    case MeterGetDone:
        return WORD(GetWindowWord(hwnd, 2));
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_PAINT:
        PaintMeter(hwnd);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

bool RegisterProgressMeterClass()
{
    WNDCLASSA existing;
    // Registering a name twice fails, so an existing class counts as success.
    if (GetClassInfoA(AppInstance, "PNMeter", &existing))
        return true;
    WNDCLASSA meterClass = {};
    meterClass.style = CS_HREDRAW | CS_VREDRAW;
    meterClass.lpfnWndProc = ProgressMeterWndProc;
    // Room for the two 16-bit counts.
    meterClass.cbWndExtra = 4;
    meterClass.hInstance = AppInstance;
    meterClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    meterClass.lpszClassName = "PNMeter";
    return RegisterClassA(&meterClass) != 0;
}

AbortPrint* CurrentAbortPrint()
{
    return current;
}

AbortPrint::AbortPrint(const char* title, const char* printer) : ModelessDialog("AbortPrint"), title_(title), printer_(printer)
{
    // Must come before the dialog is made: its template contains a "PNMeter" control.
    RegisterProgressMeterClass();
    current = this;
}

AbortPrint::~AbortPrint()
{
    Close();
    // A newer box may have taken over; its pointer must survive the end of this one.
    if (current == this)
        current = nullptr;
}

void AbortPrint::Show()
{
    if (!GetHwnd())
        ShowModeless();
    // Asked again because making the window can fail.
    if (GetHwnd())
    {
        ShowWindow(GetHwnd(), SW_SHOWNORMAL);
        UpdateWindow(GetHwnd());
    }
}

// Without a window the value is dropped, so this has effect only after Show.
void AbortPrint::SetMeterTotal(int total)
{
    if (GetHwnd())
        SendItemMessageWParam(Meter, MeterSetTotal, WPARAM(total));
}

void AbortPrint::SetMeterDone(int done)
{
    if (GetHwnd())
        SendItemMessageWParam(Meter, MeterSetDone, WPARAM(done));
}

void AbortPrint::Cancel()
{
    // This flag ends the loop in PrintAbortProc.
    cancelled_ = true;
    Close();
    MessageBarPrintf("%s", JobCancelledText);
}

void AbortPrint::Close()
{
    // Enabled before the box is destroyed; otherwise Windows could activate another program's
    // window.
    EnableMainWindow(TRUE);
    if (GetHwnd())
        DestroyWindow(GetHwnd());
}

LRESULT AbortPrint::WndProc(UINT message, WPARAM wParam, LPARAM)
{
    switch (message)
    {
    case WM_INITDIALOG: {
        EnableMainWindow(FALSE);
        cancelled_ = false;
        jobAborted_ = false;
        char text[512];
        // The size limit cuts off a long title or printer name.
        wnsprintfA(text, sizeof text, "「%s」を「%s」上に印刷中。", title_, printer_);
        SetItemText(TitleText, text);
        return 1;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL)
        {
            Cancel();
            return 1;
        }
        return 0;
    case WM_CLOSE:
        Cancel();
        return 1;
    default:
        return 0;
    }
}

// TRUE lets GDI go on printing, FALSE stops the job. Without a box there is nothing to cancel.
BOOL PrintAbortProc(HDC, int code)
{
    AbortPrint* box = current;
    if (!box)
        return TRUE;
    // A nonzero code reports a printing error and is treated like a cancel.
    if (code != 0)
        box->cancelled_ = true;
    MSG msg;
    // PeekMessageA does not wait, so printing resumes once the queue is empty. The flag is tested
    // first, so no further message is taken after a cancel.
    while (!box->cancelled_ && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        HWND boxWindow = box->GetHwnd();
        // IsDialogMessageA has already dispatched what it accepts; a second dispatch would handle
        // it twice.
        if (boxWindow && IsDialogMessageA(boxWindow, &msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    box->jobAborted_ = box->cancelled_;
    return !box->cancelled_;
}
