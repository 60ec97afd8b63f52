#pragma once
// The program's window on a real X display, as a test beside it sees it: found by its class,
// and the display's picture saved as PNG beside the other screens.
// The test framework before the X headers, whose macros clash with its names.
#include <gtest/gtest.h>

#include "tests/platform/XWindowPicture.h"
#include "tests/shell/ShellTestSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <string>

namespace apptest {

// The test's own connection to the program's display. Other clients' windows (the input method's,
// the program's dialogs) come and go while the test walks the tree, and an error about one that
// went is no failure: Xlib's default handler would end the test process on it at once.
inline Display* OpenDisplay(const std::string& name)
{
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    return XOpenDisplay(name.c_str());
}

// The program's one X window, found by its class.
inline ::Window FindProgramWindow(Display* display)
{
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    ::Window found = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        XClassHint hint{};
        if (!XGetClassHint(display, children[i], &hint)) continue;
        XWindowAttributes attributes{};
        if (hint.res_name && std::strcmp(hint.res_name, "pennaril") == 0 &&
            XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable)
            found = children[i];
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    if (children) XFree(children);
    return found;
}

// What the X display shows, saved as PNG beside the other screens.
inline void SaveXScreen(Display* display, const char* name)
{
    EXPECT_TRUE(SaveXWindowPng(display, DefaultRootWindow(display), shelltest::ScreenPath(name)));
}

}  // namespace apptest
