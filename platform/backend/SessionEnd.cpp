#include "platform/backend/SessionEnd.h"

#include "platform/user/Window.h"
#include "platform/user/WindowSystem.h"
#include "platform/user/MessageQueue.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace pn::backend {

namespace {

using pn::user::WindowSystem;

XIOErrorHandler previousHandler = nullptr;
bool watching = false;
std::string watchedName;
Display* watchedDisplay = nullptr;

int ConnectionLost(Display* display)
{
    // Another connection of the program's own lost the display: the program's connection says
    // so itself when it is next used, and ends the program from its own thread.
    if (display != watchedDisplay) return 0;
    static bool ending = false;
    // The program's answer met the lost display again: end at once.
    if (ending) std::_Exit(1);
    ending = true;
    // Said first: the program's own note of what it kept follows.
    std::fprintf(stderr, "Pennaril lost its connection to the X display \"%s\" and ends.\n", watchedName.c_str());
    std::fflush(stderr);
    SessionEnd::Notify(true);
    std::fflush(stderr);
    std::_Exit(1);
}

}  // namespace

pn::user::Window* SessionEnd::MainWindow()
{
    for (pn::user::Window* top : WindowSystem::Get().TopLevels())
        if (top->IsVisible() && !top->owner && !(top->style & WS_POPUP) && !(top->exStyle & WS_EX_TOOLWINDOW)) return top;
    return nullptr;
}

bool SessionEnd::Query()
{
    pn::user::Window* frame = MainWindow();
    if (!frame) return true;
    return WindowSystem::Get().Send(frame, WM_QUERYENDSESSION, 0, LPARAM(ENDSESSION_LOGOFF)) != 0;
}

void SessionEnd::Notify(bool ending)
{
    if (pn::user::Window* frame = MainWindow())
        WindowSystem::Get().Send(frame, WM_ENDSESSION, ending ? TRUE : FALSE, LPARAM(ENDSESSION_LOGOFF));
}

bool SessionEnd::RequestClose()
{
    pn::user::Window* frame = MainWindow();
    if (!frame || !frame->IsEnabled()) return false;
    pn::user::MessageQueue::Get().Post(frame->handle, WM_CLOSE, 0, 0);
    return true;
}

void SessionEnd::WatchConnection(Display* display)
{
    watchedName = DisplayString(display);
    watchedDisplay = display;
    XIOErrorHandler previous = XSetIOErrorHandler(ConnectionLost);
    if (!watching) previousHandler = previous;
    watching = true;
}

void SessionEnd::StopWatching()
{
    if (!watching) return;
    XSetIOErrorHandler(previousHandler);
    previousHandler = nullptr;
    watching = false;
    watchedDisplay = nullptr;
}

}  // namespace pn::backend
