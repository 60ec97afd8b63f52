/*
 * Shows one line of status text in a small child window of the MDI client. ShowText closes any
 * popup still open, creates a new window, sizes it to the text and, for a timed text, starts a
 * timer whose WM_TIMER leads back to Close. Window and timer live for one showing, while the
 * object and its text_ are reused.
 */
#include "shell/PopupMessage.h"

#include <cstring>

#include "foundation/SjisText.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"
#include "shell/Application.h"
#include "shell/MdiClientWindow.h"
#include "shell/Settings.h"
#include "shell/TimerObject.h"

const char PopupMessageClass[] = "PN30MESSBOX";

namespace {
constexpr UINT_PTR CloseTimerId = 1;
constexpr int Padding = 6;
} // namespace

PopupMessage* GetMessagePopup()
{
    // Never deleted: it must outlive every window, up to the end of the process.
    static PopupMessage* popup = new PopupMessage;
    return popup;
}

PopupMessage::~PopupMessage()
{
    Close();
}

// Must succeed before the first ShowText: without the class no window can be created and no popup
// appears.
bool PopupMessage::RegisterWindowClass()
{
    WNDCLASSA windowClass = {};
    windowClass.style = CS_SAVEBITS;
    windowClass.lpfnWndProc = ObjectWindowCallback;
    windowClass.cbWndExtra = ObjectWindowExtraBytes;
    windowClass.hInstance = AppInstance;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    windowClass.lpszClassName = PopupMessageClass;
    return RegisterClassA(&windowClass) != 0;
}

void PopupMessage::Close()
{
    // Clearing the pointer lets Close run again, from ShowText or the destructor, without deleting
    // the timer twice. text_ is kept, so GetText still answers the last text shown.
    delete closeTimer_;
    closeTimer_ = nullptr;
    Destroy();
}

void PopupMessage::ShowText(bool persistent, LPCSTR text)
{
    if (NoMessageBox)
        return;
    if (Exists())
        Hide();
    Close();
    if (text == nullptr || text[0] == 0)
        return;
    if (MdiClientObject == nullptr || !MdiClientObject->Exists())
        return;
    // Created hidden and without a size, which is set once the text is measured.
    CreateWindowExA(0, PopupMessageClass, nullptr, WS_CHILD | WS_DLGFRAME, 0, 0, 0, 0, MdiClientObject->GetHwnd(),
                    nullptr, AppInstance, static_cast<WindowObject*>(this));
    if (!Exists())
        return;
    CopyBoundedSjis(text_, text, sizeof text_);

    // Measured in the screen DC's default font. Paint selects no font either; a font chosen in one
    // must be chosen in the other.
    HDC screen = GetDC(nullptr);
    SIZE extent = {};
    GetTextExtentPoint32A(screen, text_, static_cast<int>(strlen(text_)), &extent);
    ReleaseDC(nullptr, screen);

    // Centred across the frame's client area, a third of the way down it.
    RECT frame = {};
    if (MainFrameHandle != nullptr)
        ::GetClientRect(MainFrameHandle, &frame);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    // An 800 by 600 frame and a text of 100 by 16 give x = 400 - 50 - 6 = 344, y = 200 - 8 - 6 =
    // 186 and a size of 112 by 28.
    SetPos(nullptr, width / 2 - extent.cx / 2 - Padding, height / 3 - extent.cy / 2 - Padding, extent.cx + 2 * Padding,
           extent.cy + 2 * Padding, SWP_NOZORDER | SWP_NOACTIVATE);
    Show(SW_SHOWNOACTIVATE);
    InvalidateAll();
    Update();
    if (!persistent)
        closeTimer_ = new TimerObject(this, CloseTimerId, PopupCloseDelay, nullptr);
}

void PopupMessage::Paint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(GetHwnd(), &paint);
    RECT client;
    GetClientRect(&client);
    SetBkMode(dc, TRANSPARENT);
    // DT_VCENTER does nothing without DT_SINGLELINE, as on the system this was made for.
    DrawTextA(dc, text_, -1, &client, DT_NOPREFIX | DT_VCENTER | DT_CENTER);
    EndPaint(GetHwnd(), &paint);
}

LRESULT PopupMessage::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SETFOCUS:
        if (MainFrameHandle != nullptr)
            SendMessageA(MainFrameHandle, WM_SETFOCUS, reinterpret_cast<WPARAM>(GetHwnd()), 0);
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_TIMER:
        if (wParam == CloseTimerId)
            Close();
        return 0;
    // A click closes a sticky text as well as a timed one.
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        Close();
        return 0;
    default:
        return DefWndProc(message, wParam, lParam);
    }
}
