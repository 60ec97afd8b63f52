#pragma once
// The program's one X window on a display, as another client finds it: by its class, once shown.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>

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
