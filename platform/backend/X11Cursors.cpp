/*
 * Turns Win32 cursor handles into X cursors and defines them on one window. Show skips a cursor
 * that is already up and otherwise asks CursorFor, which makes each X cursor once and keeps it in
 * made_ by its handle. The cursors belong to the display given to Attach, so Detach, also run by
 * the destructor, must come while that connection is still open.
 */
#include "platform/backend/X11Cursors.h"

#include "platform/gdi/GdiIcon.h"
#include "platform/user/SystemCursors.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrender.h>
#include <cairo.h>

#include <vector>

namespace pn::backend {

namespace {

struct FontShape {
    WORD cursorId;
    unsigned shape;
};

const FontShape kFontShapes[] = {
    {32512, XC_left_ptr},            // IDC_ARROW
    {32513, XC_xterm},               // IDC_IBEAM
    {32514, XC_watch},               // IDC_WAIT
    {32515, XC_crosshair},           // IDC_CROSS
    {32516, XC_sb_up_arrow},         // IDC_UPARROW
    {32642, XC_bottom_right_corner}, // IDC_SIZENWSE
    {32643, XC_bottom_left_corner},  // IDC_SIZENESW
    {32644, XC_sb_h_double_arrow},   // IDC_SIZEWE
    {32645, XC_sb_v_double_arrow},   // IDC_SIZENS
    {32646, XC_fleur},               // IDC_SIZEALL
    {32648, XC_X_cursor},            // IDC_NO
};

}  // namespace

void X11Cursors::Attach(Display* display, unsigned long window)
{
    display_ = display;
    window_ = window;
    // A null handle is a real request for no cursor, so shown_ alone cannot tell that nothing was
    // shown yet. Clearing this makes the next Show define its cursor on the new window.
    shownValid_ = false;
}

void X11Cursors::Detach()
{
    if (!display_) return;
    for (const auto& [handle, cursor] : made_)
        if (cursor) XFreeCursor(display_, cursor);
    made_.clear();
    display_ = nullptr;
    window_ = 0;
}

void X11Cursors::Show(HCURSOR cursor)
{
    if (!display_ || (shownValid_ && cursor == shown_)) return;
    shown_ = cursor;
    shownValid_ = true;
    // A cursor of 0 is None to X, and the window then shows its parent's cursor.
    XDefineCursor(display_, window_, CursorFor(cursor));
    XFlush(display_);
}

unsigned long X11Cursors::CursorFor(HCURSOR cursor)
{
    auto it = made_.find(cursor);
    if (it != made_.end()) return it->second;
    unsigned long made = 0;
    if (!cursor) {
        // SetCursor(NULL) shows no cursor at all.
        made = MakeEmptyCursor();
    } else if (WORD id = pn::user::SystemCursorId(cursor)) {
        for (const FontShape& shape : kFontShapes)
            if (shape.cursorId == id) made = XCreateFontCursor(display_, shape.shape);
    } else {
        made = MakeImageCursor(cursor);
    }
    // A failure is kept as 0 too, so it is not tried again; Detach skips those entries.
    made_[cursor] = made;
    return made;
}

unsigned long X11Cursors::MakeEmptyCursor()
{
    char nothing = 0;
    // The one zero bit serves as shape and as mask, and a mask bit of 0 leaves its pixel undrawn.
    Pixmap blank = XCreateBitmapFromData(display_, window_, &nothing, 1, 1);
    XColor black{};
    Cursor empty = XCreatePixmapCursor(display_, blank, blank, &black, &black, 0, 0);
    XFreePixmap(display_, blank);
    return empty;
}

unsigned long X11Cursors::MakeImageCursor(HCURSOR cursor)
{
    auto* icon = pn::gdi::GdiObject::As<pn::gdi::GdiIcon>(cursor, pn::gdi::ObjectKind::Icon);
    if (!icon) return 0;
    XRenderPictFormat* format = XRenderFindStandardFormat(display_, PictStandardARGB32);
    int eventBase = 0, errorBase = 0;
    if (!format || !XRenderQueryExtension(display_, &eventBase, &errorBase)) return 0;
    cairo_surface_t* surface = icon->Surface();
    // Drawing cairo still holds back must reach the memory before it is read directly.
    cairo_surface_flush(surface);
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    if (width <= 0 || height <= 0) return 0;
    // cairo's ARGB32 is premultiplied, as the X image cursor wants it.
    std::vector<uint32_t> pixels(size_t(width) * height);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    // Rows are copied one by one because the stride counts bytes and may exceed width * 4, while
    // the XImage below expects rows without padding.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[size_t(y) * width + x] = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride)[x];

    Pixmap pixmap = XCreatePixmap(display_, window_, unsigned(width), unsigned(height), 32);
    // The GC is made for the pixmap, whose depth of 32 may differ from the window's; X refuses
    // drawing across depths.
    GC gc = XCreateGC(display_, pixmap, 0, nullptr);
    XImage* image = XCreateImage(display_, nullptr, 32, ZPixmap, 0, reinterpret_cast<char*>(pixels.data()),
                                 unsigned(width), unsigned(height), 32, width * 4);
    image->byte_order = LSBFirst;
    XPutImage(display_, pixmap, gc, image, 0, 0, 0, 0, unsigned(width), unsigned(height));
    // XDestroyImage frees the data it points to, but these pixels belong to the vector.
    image->data = nullptr;
    XDestroyImage(image);
    XFreeGC(display_, gc);
    Picture picture = XRenderCreatePicture(display_, pixmap, format, 0, nullptr);
    Cursor made = XRenderCreateCursor(display_, picture, unsigned(icon->HotX()), unsigned(icon->HotY()));
    XRenderFreePicture(display_, picture);
    XFreePixmap(display_, pixmap);
    return made;
}

}  // namespace pn::backend
