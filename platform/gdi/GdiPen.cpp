/*
 * Describes a pen as a LOGPEN, copying no more of it than the caller's buffer size allows.
 */
#include "platform/gdi/GdiPen.h"

#include <algorithm>
#include <cstring>

namespace pn::gdi {

int GdiPen::Describe(int size, void* buffer) const
{
    LOGPEN logPen{UINT(style_), {width_, 0}, colour_};
    if (!buffer) return sizeof logPen;
    int n = std::min<int>(size, sizeof logPen);
    if (n <= 0) return 0;
    std::memcpy(buffer, &logPen, n);
    return n;
}

}  // namespace pn::gdi
