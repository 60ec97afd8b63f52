#include "shell/MainFrame.h"

#include <cstdarg>

#include "platform/win32/Strings.h"
#include "platform/win32/User.h"
#include "shell/Application.h"

namespace {

char LastText[256];

void Show(const char* format, va_list arguments)
{
    wvsprintfA(LastText, format, arguments);
}

} // namespace

const char* MessageBarText()
{
    return LastText;
}

void MessageBarPrintf(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    Show(format, arguments);
    va_end(arguments);
}

void MessageBarPrintfSticky(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    Show(format, arguments);
    va_end(arguments);
}

MainFrame* TheMainFrame()
{
    static MainFrame frame;
    return &frame;
}

UINT GetMainFrameSizeType()
{
    return MainFrameHandle != nullptr && IsIconic(MainFrameHandle) ? SIZE_MINIMIZED : 0;
}

LRESULT MainFrame::DefWndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    (void)message;
    (void)wParam;
    (void)lParam;
    return 0;
}
