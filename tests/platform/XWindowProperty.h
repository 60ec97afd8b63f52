#pragma once
// A property of an X window as a test on a real display reads it: its bytes, empty when the
// window has none of that name.

#include <X11/Xlib.h>

#include <string>

inline std::string XWindowProperty(Display* display, Window window, const char* name)
{
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string value;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, AnyPropertyType, &type,
                           &format, &count, &after, &data) == Success &&
        data) {
        value.assign(reinterpret_cast<char*>(data), count * size_t(format == 32 ? sizeof(long) : format / 8));
        XFree(data);
    }
    return value;
}
