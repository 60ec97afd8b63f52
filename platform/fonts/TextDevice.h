#pragma once
// What the text calls need of a device context: its selected font realised at the device's resolution.
#include "platform/win32/Types.h"

namespace pn::gdi {
class DeviceContext;
}
class RealisedFont;

class TextDevice {
public:
    // The selected font (the system font when none is), realised for the DC; null for a bad DC.
    static RealisedFont* SelectedFont(pn::gdi::DeviceContext* dc);
    static RealisedFont* SelectedFont(HDC dc);
};
