/*
 * Shows the modal about boxes and then follows up on what their buttons asked for. Each way of
 * closing handled in WndProc goes through EndWith, which stops the timer, notes the request and
 * ends the dialog. RunAbout reads that request once the box is gone, and opens the next box or the
 * help topic.
 */
#include "shell/About.h"

#include "editing/CommandRouter.h"
#include "platform/win32/Gdi.h"
#include "shell/Application.h"
#include "shell/TimerObject.h"

namespace {

constexpr int HelpLicenseCommand = 0x2309;
constexpr const char* LogoBitmapName = "dorvi";

} // namespace

About::About(int kind) : StdDialog(kind == 0 ? "TolvermianAbout" : "About"), kind_(kind) {}

About::~About()
{
    StopCloseTimer();
}

void About::StartCloseTimer()
{
    // A second call while a timer runs changes nothing, so the one pointer never loses a timer it
    // owns.
    if (kind_ == 1 && closeTimer_ == nullptr)
        closeTimer_ = new TimerObject(this, AboutCloseTimerId, AboutCloseDelay, nullptr);
}

void About::StopCloseTimer()
{
    // Deleting null does nothing, so EndWith, WM_DESTROY and the destructor may all call this in
    // turn.
    delete closeTimer_;
    closeTimer_ = nullptr;
}

void About::EndWith(int result, INT_PTR endCode)
{
    StopCloseTimer();
    // Zero means nothing was asked and leaves result_ as it stands.
    if (result != 0)
        result_ = result;
    End(endCode);
}

void About::DrawLogo(const DRAWITEMSTRUCT* item)
{
    // Nothing else paints the control: what lay under the box must not show around the logo.
    FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_BTNFACE));
    HBITMAP logo = LoadBitmapA(AppInstance, LogoBitmapName);
    if (logo == nullptr)
        return;
    BITMAP size = {};
    GetObjectA(logo, sizeof size, &size);
    HDC source = CreateCompatibleDC(item->hDC);
    HGDIOBJ old = SelectObject(source, logo);
    const int oldMode = SetBkMode(item->hDC, TRANSPARENT);
    BitBlt(item->hDC, item->rcItem.left, item->rcItem.top, size.bmWidth, size.bmHeight, source, 0, 0, SRCCOPY);
    SetBkMode(item->hDC, oldMode);
    // A bitmap cannot be deleted while a DC holds it, so the old one goes back first.
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(logo);
}

LRESULT About::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        StartCloseTimer();
        if (kind_ == 0)
            return 1;
        // Enter closes the box rather than opening the next one.
        SetFocus(GetItem(IDOK));
        return 0;
    case WM_TIMER:
        if (wParam != AboutCloseTimerId)
            return 0;
        // Timing out asks for nothing, so RunAbout opens no further box.
        EndWith(0, 1);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case AboutDevInfoButton:
            EndWith(AboutAskedDevInfo, 1);
            return 1;
        case AboutLicenseButton:
            EndWith(AboutAskedLicense, 1);
            return 1;
        case IDOK:
            EndWith(0, IDOK);
            return 1;
        case IDCANCEL:
            EndWith(0, 0);
            return 1;
        default:
            return 0;
        }
    case WM_CLOSE:
        EndWith(0, 0);
        return 1;
    case WM_DRAWITEM:
        if (kind_ != 0 || wParam != AboutLogoItem)
            return 0;
        DrawLogo(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return 1;
    case WM_DESTROY:
        StopCloseTimer();
        return 0;
    default:
        return 0;
    }
}

void RunAbout(int kind)
{
    // The inner block destroys the first box before another opens; only the copied result outlives
    // it.
    int asked = 0;
    {
        About box(kind);
        box.RunModal();
        asked = box.GetResult();
    }
    if (asked == AboutAskedDevInfo)
        RunAbout(0);
    else if (asked == AboutAskedLicense)
        RunCommandId(HelpLicenseCommand);
}
