#pragma once
// How the end of the desktop session, or of the process, reaches the program: as the Win32
// messages a program gets when Windows ends, or when its window is closed. The requests go to
// the program's main window.

typedef struct _XDisplay Display;

namespace pn::user {
class Window;
}

namespace pn::backend {

class SessionEnd {
public:
    // The program's main window: its first visible unowned overlapped window, or null.
    static pn::user::Window* MainWindow();
    // WM_QUERYENDSESSION to the main window; true when the session may end (also when no
    // window of the program shows).
    static bool Query();
    // WM_ENDSESSION to the main window: the session ends (true) or goes on (false).
    static void Notify(bool ending);
    // WM_CLOSE to the main window, as its close box sends it. False while it cannot be taken:
    // no main window shows yet, or it waits for a dialog; the caller asks again later.
    static bool RequestClose();

    // From now on a lost connection to `display` says so on standard error, tells the program
    // that the session ended (it must not draw or wait for input then) and ends the process.
    static void WatchConnection(Display* display);
    // Xlib's own handling again.
    static void StopWatching();
};

}  // namespace pn::backend
