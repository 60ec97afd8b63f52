#pragma once
// Draws a composition the way an input method shows it at the caret: the text in the
// composition font on the window colour, typed stretches underlined, the clause being converted
// inverted, a thin cursor; it wraps inside the composition area, downward for a vertical font.

#include "platform/user/InputContext.h"

namespace pn::user {

class CompositionPainter {
public:
    static void Paint(HBITMAP frame, const std::string& text, const std::vector<uint8_t>& looks, int cursor,
                      const CompositionPlacement& place);
};

}  // namespace pn::user
