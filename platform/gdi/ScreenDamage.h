#pragma once
// The areas of the screen's pixels written since a backend last showed them. Kept only while
// a backend asks for it (the headless screen is read whole); each area may be larger than what
// really changed, never smaller.

#include "platform/win32/Types.h"

#include <vector>

namespace pn::gdi {

class ScreenDamage {
public:
    static void SetTracking(bool on);
    static bool IsTracking();
    // Screen coordinates; an empty rectangle adds nothing.
    static void Add(const RECT& area);
    static void AddWholeScreen();
    static std::vector<RECT> Take();
};

}  // namespace pn::gdi
