#pragma once
// Draws a composition the way an input method shows it at the caret: the text in the
// composition font on the window colour, typed stretches underlined, the clause being converted
// inverted, a thin cursor; it wraps inside the composition area, downward for a vertical font.

#include "platform/gdi/PixelImage.h"
#include "platform/user/InputContext.h"

namespace pn::user {

class CompositionPainter {
public:
    // Paints over a copy of the screen; answers the rectangle it painted.
    static RECT Paint(pn::gdi::PixelImage& frame, const std::string& text, const std::vector<uint8_t>& looks, int cursor,
                      const CompositionPlacement& place);

private:
    static RECT PaintOn(HDC dc, const std::string& text, const std::vector<uint8_t>& looks, int cursor,
                        const CompositionPlacement& place);
};

}  // namespace pn::user
