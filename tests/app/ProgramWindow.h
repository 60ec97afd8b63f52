#pragma once
// The program's window on a real X display, as a test beside it sees it: found by its class,
// and the display's picture saved as PNG beside the other screens.
// The test framework before the X headers, whose macros clash with its names.
#include <gtest/gtest.h>

#include "tests/shell/ShellTestSupport.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cairo.h>

#include <cstdint>
#include <cstring>

namespace apptest {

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
    XWindowAttributes attributes;
    XGetWindowAttributes(display, DefaultRootWindow(display), &attributes);
    XImage* image = XGetImage(display, DefaultRootWindow(display), 0, 0, unsigned(attributes.width),
                              unsigned(attributes.height), AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image->width, image->height);
    cairo_surface_flush(surface);
    for (int y = 0; y < image->height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(surface) +
                                                y * cairo_image_surface_get_stride(surface));
        for (int x = 0; x < image->width; ++x) row[x] = uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF;
    }
    cairo_surface_mark_dirty(surface);
    EXPECT_EQ(cairo_surface_write_to_png(surface, shelltest::ScreenPath(name).c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(surface);
    XDestroyImage(image);
}

}  // namespace apptest
