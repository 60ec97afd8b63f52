// Pennaril on the desktop: the layer's screen shows in one X window on $DISPLAY, and the program
// runs as it would on Windows, from its command line.
#include "platform/backend/X11Backend.h"
#include "platform/kernel/HostPath.h"
#include "platform/win32/User.h"
#include "shell/Application.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

bool IsOption(const char* argument)
{
    return std::strcmp(argument, "/d") == 0 || std::strcmp(argument, "/p") == 0 || std::strcmp(argument, "/print") == 0;
}

// The command line as Windows would hand it over: the options as they are, each file in its
// drive-letter form, separated by blanks.
std::string CommandLineOf(int argc, char** argv)
{
    std::string line;
    for (int n = 1; n < argc; ++n) {
        std::string argument = argv[n];
        if (!IsOption(argv[n])) {
            std::string program;
            // A name that has no Windows form is handed over as it is; its open fails by name.
            if (pn::kernel::ToProgramPath(argv[n], program)) argument = program;
        }
        if (!line.empty()) line += ' ';
        line += argument;
    }
    return line;
}

}  // namespace

int main(int argc, char** argv)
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
    std::string commandLine = CommandLineOf(argc, argv);
    int exitCode = WinMain(AppInstance, nullptr, commandLine.data(), SW_SHOWNORMAL);
    // The window system frees destroyed windows at the next look into the queue.
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE);
    pn::backend::Backend::Install(nullptr);
    return exitCode;
}
