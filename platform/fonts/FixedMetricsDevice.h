#pragma once
// The layer's measuring device with fixed text metrics: an information context at 360 dpi whose faces
// have metrics computable by hand, so that tests of line formatting can state their results exactly.
#include "platform/win32/Types.h"

namespace pn::gdi {
class DeviceContext;
}

class FixedMetricsDevice {
public:
    static HDC Create();
    static bool Is(const pn::gdi::DeviceContext* dc);
};
