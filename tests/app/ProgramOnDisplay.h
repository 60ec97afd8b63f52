#pragma once
// The whole program as its own process on an X display, and what a test beside it does there:
// its keys through XTest, and what its window shows.
#include "tests/app/AppTestSupport.h"
#include "tests/app/ProgramWindow.h"

#include "tests/platform/TiedToTest.h"
#include "tests/platform/XWindowPicture.h"
#include "tests/shell/ShellTestSupport.h"

#include <X11/keysym.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace apptest {

inline std::string WindowTitle(Display* display, ::Window window)
{
    std::string title;
    XTextProperty property{};
    if (XGetWMName(display, window, &property) && property.value)
    {
        title = reinterpret_cast<const char*>(property.value);
        XFree(property.value);
    }
    return title;
}

// What the program's window shows.
struct Shot
{
    XImage* image = nullptr;
    explicit Shot(Display* display, ::Window window)
    {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, window, &attributes))
            image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes,
                              ZPixmap);
    }
    ~Shot()
    {
        if (image)
            XDestroyImage(image);
    }
    bool Black(int x, int y) const { return (XGetPixel(image, x, y) & 0xFFFFFF) == 0; }

    // The meter of the abort box: a solid black bar, the part of the pages already sent.
    bool ShowsAMeterBar() const
    {
        constexpr int Width = 40, Height = 8;
        if (!image)
            return false;
        for (int y = 0; y + Height <= image->height; y += Height / 2)
            for (int x = 0; x + Width <= image->width; ++x)
            {
                bool solid = true;
                for (int dy = 0; dy < Height && solid; ++dy)
                    for (int dx = 0; dx < Width && solid; dx += 4)
                        solid = Black(x + dx, y + dy);
                if (solid)
                    return true;
            }
        return false;
    }

    // The box around the pixels of the document area that differ from another shot's.
    RECT DifferenceIn(const Shot& other, const RECT& area) const
    {
        RECT box{area.right, area.bottom, area.left, area.top};
        if (!image || !other.image)
            return area;
        for (int y = area.top; y < area.bottom && y < image->height; ++y)
            for (int x = area.left; x < area.right && x < image->width; ++x)
                if ((XGetPixel(image, x, y) & 0xFFFFFF) != (XGetPixel(other.image, x, y) & 0xFFFFFF))
                {
                    box.left = std::min(box.left, LONG(x));
                    box.top = std::min(box.top, LONG(y));
                    box.right = std::max(box.right, LONG(x + 1));
                    box.bottom = std::max(box.bottom, LONG(y + 1));
                }
        return box;
    }

    void Save(const char* name) const
    {
        if (image)
            WriteXImagePng(image, shelltest::ScreenPath(name));
    }
};

inline void Key(Display* display, KeySym symbol, std::initializer_list<KeySym> modifiers = {})
{
    for (KeySym modifier : modifiers)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, modifier), True, 0);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), True, 0);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), False, 0);
    for (KeySym modifier : modifiers)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, modifier), False, 0);
    XFlush(display);
}

// A click of the left button at a point of the window.
inline void Click(Display* display, ::Window window, int x, int y)
{
    ::Window child = 0;
    int rootX = 0, rootY = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XFlush(display);
}

// The program on the display, with the document when one is named and the variables given.
inline pid_t StartProgram(const std::string& display, const std::string& document,
                          const std::vector<std::string>& variables = {})
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "DISPLAY=", 8) != 0)
            environment.emplace_back(*entry);
    environment.push_back("DISPLAY=" + display);
    environment.insert(environment.end(), variables.begin(), variables.end());
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = TiedToTest(document.empty() ? std::vector<std::string>{PN_PROGRAM_PATH}
                                                                : std::vector<std::string>{PN_PROGRAM_PATH, document});
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return 0;
    return pid;
}

// The program's window once it shows (with the text in its title when one is given), given the
// focus; 0 after ten seconds.
inline ::Window ShownAndFocused(Display* display, const char* titlePart = "")
{
    ::Window shown = 0;
    for (int tries = 0; tries < 400 && (!shown || WindowTitle(display, shown).find(titlePart) == std::string::npos); ++tries) {
        usleep(25000);
        shown = FindProgramWindow(display);
    }
    if (shown) {
        XSetInputFocus(display, shown, RevertToParent, CurrentTime);
        XFlush(display);
    }
    return shown;
}

// Alt+F4 to the program, which ends at once (nothing of it changed); killed after ten seconds.
inline void EndProgram(Display* display, pid_t program)
{
    Key(display, XK_F4, {XK_Alt_L});
    int status = 0;
    pid_t ended = 0;
    for (int tries = 0; tries < 100 && ended == 0; ++tries) {
        usleep(100000);
        ended = waitpid(program, &status, WNOHANG);
    }
    if (ended == 0) {
        kill(program, SIGKILL);
        waitpid(program, &status, 0);
    }
}

}  // namespace apptest
