/*
 * Holds PNG pictures in memory under a text key made of kind and name, and turns them into cairo
 * surfaces on request. Register fills one process-wide map with the compressed bytes, and Decode
 * reads it, or draws one of a few built-in system pictures instead. SharedIcon sits on top of
 * Decode and keeps the icons it makes in a second map, so a name is decoded once for icons but on
 * each direct Decode call. A picture has to be registered before it is looked up, since an unknown
 * key gives null.
 */
#include "platform/gdi/PictureTable.h"

#include "platform/gdi/GdiIcon.h"
#include "platform/win32/Gdi.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <map>
#include <vector>

namespace pn::gdi {

namespace {

// The picture stays compressed here; the hot spot is kept beside it and handed out by Decode.
struct Entry {
    std::vector<BYTE> png;
    int hotX = 0;
    int hotY = 0;
};

std::map<std::string, Entry>& Entries()
{
    static auto* entries = new std::map<std::string, Entry>;  // lives to the end of the process
    return *entries;
}

std::map<std::string, GdiIcon*>& Shared()
{
    // Allocated once and not deleted, so the cached pointers stay usable even while static objects
    // are being destroyed at exit.
    static auto* shared = new std::map<std::string, GdiIcon*>;
    return *shared;
}

// Read position over borrowed bytes. They must outlive the decoding call, and offset stays at or
// below size.
struct PngReader {
    const BYTE* data;
    size_t size;
    size_t offset;
};

cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length)
{
    auto* reader = static_cast<PngReader*>(closure);
    // Cairo expects exactly the length it asked for, so a short rest is an error, not a partial
    // read: with 100 bytes, offset 90 and length 20, 10 is less than 20 and decoding fails.
    // Subtracting is sound because offset does not pass size.
    if (reader->size - reader->offset < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(out, reader->data + reader->offset, length);
    reader->offset += length;
    return CAIRO_STATUS_SUCCESS;
}

// Returns a new surface that the caller must destroy, or null when cairo cannot decode the bytes.
cairo_surface_t* DecodePng(const std::vector<BYTE>& png)
{
    PngReader reader{png.data(), png.size(), 0};
    cairo_surface_t* decoded = cairo_image_surface_create_from_png_stream(ReadPng, &reader);
    // On failure cairo returns a surface in an error state, not a null pointer, so the status is
    // what must be tested. That surface is still destroyed.
    if (cairo_surface_status(decoded) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(decoded);
        return nullptr;
    }
    // Always hand out ARGB32, whatever the PNG held.
    int w = cairo_image_surface_get_width(decoded), h = cairo_image_surface_get_height(decoded);
    // Code that reads the pixels directly, such as DrawIcon, takes the top byte as alpha. A PNG
    // without transparency may decode to RGB24, where that byte has no meaning.
    cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(argb);
    cairo_set_source_surface(cr, decoded, 0, 0);
    // SOURCE writes colour and alpha as they are instead of blending them with what the new
    // surface holds.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(decoded);
    return argb;
}

void Disc(cairo_t* cr, double r, double g, double b)
{
    cairo_arc(cr, 16, 16, 14, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, r, g, b);
    // Keeps the path after filling, so that the stroke below outlines the same circle.
    cairo_fill_preserve(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
}

// The standard icons, 32 x 32, drawn from simple shapes.
cairo_surface_t* SystemIcon(int id)
{
    if (id < 32512 || id > 32516) return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
    cairo_t* cr = cairo_create(surface);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (id) {
    case 32512:  // application: a window
        // Edges on half pixels let a line of width 1 cover whole pixels: the left edge at 2.5
        // fills column 2, the right one at 29.5 fills column 29. The title bar from 3 to 29 then
        // fits just inside.
        cairo_rectangle(cr, 2.5, 4.5, 27, 23);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_rectangle(cr, 3, 5, 26, 5);
        cairo_set_source_rgb(cr, 0, 0, 0.5);
        cairo_fill(cr);
        break;
    case 32513:  // hand: a red disc with a white cross
        Disc(cr, 0.85, 0, 0);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 4);
        cairo_move_to(cr, 10, 10);
        cairo_line_to(cr, 22, 22);
        cairo_move_to(cr, 22, 10);
        cairo_line_to(cr, 10, 22);
        cairo_stroke(cr);
        break;
    case 32514:  // question: a blue disc with a white question mark
        Disc(cr, 0, 0, 0.8);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 3.5);
        // Runs from the left end over the top to 45 degrees below the right end. The next call
        // joins that point to the stem's foot at (16, 19) with a straight line.
        cairo_arc(cr, 16, 12, 5, M_PI, 2.25 * M_PI);
        cairo_line_to(cr, 16, 19);
        cairo_stroke(cr);
        cairo_arc(cr, 16, 24, 2, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    case 32515:  // exclamation: a yellow triangle with a black mark
        cairo_move_to(cr, 16, 2);
        cairo_line_to(cr, 30, 29);
        cairo_line_to(cr, 2, 29);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 1, 1, 0);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 3.5);
        cairo_move_to(cr, 16, 10);
        cairo_line_to(cr, 16, 20);
        cairo_stroke(cr);
        cairo_arc(cr, 16, 25, 2, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    case 32516:  // asterisk: a blue disc with a white "i"
        Disc(cr, 0, 0, 0.8);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_arc(cr, 16, 9, 2.2, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_line_width(cr, 4);
        // Round caps would lengthen the stem by 2 at each end, raising its top from 14 to 12 and
        // nearly closing the gap to the dot, which ends at 11.2.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        cairo_move_to(cr, 16, 14);
        cairo_line_to(cr, 16, 25);
        cairo_stroke(cr);
        break;
    }
    cairo_destroy(cr);
    return surface;
}

// The close box of a maximised child's menu bar: two 16 x 16 cells side by side, up and pressed.
cairo_surface_t* CloseBitmap()
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 16);
    cairo_t* cr = cairo_create(surface);
    // Keeps the bevel and the cross to whole pixels of pure colour, with no blended edges.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (int cell = 0; cell < 2; ++cell) {
        double x = cell * 16;
        cairo_rectangle(cr, x, 0, 16, 16);
        cairo_set_source_rgb(cr, 0.75, 0.75, 0.75);
        cairo_fill(cr);
        cairo_set_line_width(cr, 1);
        // Swapping the light and dark edges makes the second cell look sunken: its top and left go
        // from white to grey, and its bottom and right from dark grey to white.
        cairo_set_source_rgb(cr, cell ? 0.5 : 1, cell ? 0.5 : 1, cell ? 0.5 : 1);
        cairo_move_to(cr, x + 0.5, 15);
        cairo_line_to(cr, x + 0.5, 0.5);
        cairo_line_to(cr, x + 15, 0.5);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, cell ? 1 : 0.25, cell ? 1 : 0.25, cell ? 1 : 0.25);
        cairo_move_to(cr, x + 15.5, 0.5);
        cairo_line_to(cr, x + 15.5, 15.5);
        cairo_line_to(cr, x + 0.5, 15.5);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 2);
        // Moves the pressed cell's cross one pixel right and down: from x 4 to 12 in the first
        // cell, to x 21 to 29 in the second.
        double shift = cell;
        cairo_move_to(cr, x + 4 + shift, 4 + shift);
        cairo_line_to(cr, x + 12 + shift, 12 + shift);
        cairo_move_to(cr, x + 12 + shift, 4 + shift);
        cairo_line_to(cr, x + 4 + shift, 12 + shift);
        cairo_stroke(cr);
    }
    cairo_destroy(cr);
    return surface;
}

}  // namespace

// Number 5 of kind 1 becomes "1:#5", and the name "Logo" of kind 0 becomes "0:LOGO". The text "#5"
// yields the same key as the number 5.
std::string PictureTable::Key(int kind, LPCSTR name)
{
    std::string key = std::to_string(kind) + ":";
    // A numeric name is a small integer in a pointer's clothing, so it must be recognised before
    // the loop below dereferences it.
    if (IS_INTRESOURCE(name)) return key + "#" + std::to_string(unsigned(reinterpret_cast<ULONG_PTR>(name)));
    // Folds ASCII letters alone, whatever the locale; other bytes are compared as they are.
    for (const char* p = name; *p; ++p) key += (*p >= 'a' && *p <= 'z') ? char(*p - 'a' + 'A') : *p;
    return key;
}

bool PictureTable::Register(int kind, LPCSTR name, const BYTE* png, size_t size, int hotX, int hotY)
{
    if (!name || !png || size == 0 || kind < kBitmap || kind > kCursor) return false;
    Entry entry;
    entry.png.assign(png, png + size);
    entry.hotX = hotX;
    entry.hotY = hotY;
    // A second registration under the same key replaces the first. An icon already cached by
    // SharedIcon keeps the older picture.
    Entries()[Key(kind, name)] = std::move(entry);
    return true;
}

// The caller owns the surface returned. The hot spot is written as soon as a registered entry is
// found, before decoding is tried; system pictures leave both values untouched.
cairo_surface_t* PictureTable::Decode(int kind, LPCSTR name, bool system, int* hotX, int* hotY)
{
    if (!name) return nullptr;
    if (system) {
        // System pictures are known by number alone, so a text name finds nothing.
        if (!IS_INTRESOURCE(name)) return nullptr;
        unsigned id = unsigned(reinterpret_cast<ULONG_PTR>(name));
        if (kind == kIcon) return SystemIcon(int(id));
        if (kind == kBitmap && id == OBM_CLOSE) return CloseBitmap();
        return nullptr;
    }
    auto it = Entries().find(Key(kind, name));
    if (it == Entries().end()) return nullptr;
    if (hotX) *hotX = it->second.hotX;
    if (hotY) *hotY = it->second.hotY;
    return DecodePng(it->second.png);
}

GdiIcon* PictureTable::SharedIcon(int kind, LPCSTR name, bool system)
{
    if (!name) return nullptr;
    // The prefix keeps a system icon apart from a registered one with the same number.
    std::string key = (system ? "system:" : "") + Key(kind, name);
    auto it = Shared().find(key);
    if (it != Shared().end()) return it->second;
    int hotX = 0, hotY = 0;
    cairo_surface_t* surface = Decode(kind, name, system, &hotX, &hotY);
    // A failure is not cached, so the name can still succeed after a later Register.
    if (!surface) return nullptr;
    auto* icon = new GdiIcon(surface, hotX, hotY, true);
    icon->MarkStock();
    Shared()[key] = icon;
    return icon;
}

}  // namespace pn::gdi
