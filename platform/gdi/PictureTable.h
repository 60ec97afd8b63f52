#pragma once
// The pictures of the program's resources (PNG files compiled into it), registered by kind and
// name, and the system's own pictures (standard icons, the close-box bitmap) drawn here.

#include "platform/win32/Types.h"

#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace pn::gdi {

class GdiIcon;

class PictureTable {
public:
    enum Kind { kBitmap = 0, kIcon = 1, kCursor = 2 };

    static bool Register(int kind, LPCSTR name, const BYTE* png, size_t size, int hotX, int hotY);
    // A new ARGB32 surface of the picture, none when there is none or it does not decode.
    // system: look among the system's pictures (a null module handle).
    static cairo_surface_t* Decode(int kind, LPCSTR name, bool system, int* hotX = nullptr, int* hotY = nullptr);
    // The shared icon of a name, made on first use.
    static GdiIcon* SharedIcon(int kind, LPCSTR name, bool system);

    // Resource names compare without case; numbers are kept as "#n".
    static std::string Key(int kind, LPCSTR name);
};

}  // namespace pn::gdi
