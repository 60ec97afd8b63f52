// Pennaril on the desktop: the layer's screen shows in one X window on $DISPLAY.
#include "platform/backend/X11Backend.h"
#include "platform/win32/User.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

int main()
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fputs("Pennaril needs an X display; DISPLAY is not set.\n", stderr);
        return 1;
    }
    std::string error;
    std::unique_ptr<pn::backend::X11Backend> backend = pn::backend::X11Backend::Open(nullptr, &error);
    if (!backend) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    pn::backend::Backend::Install(backend.get());
    if (!backend->Show()) {
        std::fputs("Pennaril: the X display did not show the window.\n", stderr);
        return 1;
    }
    // PLACEHOLDER until the application start-up is built: say so plainly, on the screen and
    // on stderr, rather than pretend to run.
    std::fputs("Pennaril: the main window is not built yet.\n", stderr);
    MessageBoxA(nullptr, "Pennaril: the main window is not built yet.", "Pennaril", MB_OK | MB_ICONINFORMATION);
    // The window system frees the box's windows at the next look into the queue.
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    return 1;
}
