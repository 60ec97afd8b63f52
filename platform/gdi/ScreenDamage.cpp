#include "platform/gdi/ScreenDamage.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiBitmap.h"

#include <algorithm>

namespace pn::gdi {

namespace {

// Past this many areas they are joined into their bounding box: comparing a larger area costs
// less than walking a long list on every drawing call.
constexpr size_t kMaximumAreas = 64;

struct DamageState {
    bool tracking = false;
    std::vector<RECT> areas;
};

DamageState& State()
{
    static DamageState state;
    return state;
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right && inner.bottom <= outer.bottom;
}

}  // namespace

void ScreenDamage::SetTracking(bool on)
{
    State().tracking = on;
    State().areas.clear();
}

bool ScreenDamage::IsTracking() { return State().tracking; }

void ScreenDamage::Add(const RECT& area)
{
    DamageState& state = State();
    if (!state.tracking || area.left >= area.right || area.top >= area.bottom) return;
    // Drawing calls repeat one area many times (one per clip rectangle of one output).
    for (const RECT& known : state.areas)
        if (Inside(area, known)) return;
    if (state.areas.size() >= kMaximumAreas) {
        RECT box = area;
        for (const RECT& known : state.areas) {
            box.left = std::min(box.left, known.left);
            box.top = std::min(box.top, known.top);
            box.right = std::max(box.right, known.right);
            box.bottom = std::max(box.bottom, known.bottom);
        }
        state.areas.assign(1, box);
        return;
    }
    state.areas.push_back(area);
}

void ScreenDamage::AddWholeScreen()
{
    GdiBitmap* screen = DeviceContext::ScreenSurface();
    Add(RECT{0, 0, screen->Width(), screen->Height()});
}

std::vector<RECT> ScreenDamage::Take()
{
    std::vector<RECT> taken;
    taken.swap(State().areas);
    return taken;
}

}  // namespace pn::gdi
