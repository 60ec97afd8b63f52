#pragma once
// What GetDeviceCaps reports of a device: the screen, or one of the layer's printers
// (platform/print gives their geometry).

#include "platform/win32/Types.h"

namespace pn::gdi {

struct DeviceInfo {
    int technology = 1;  // DT_RASDISPLAY
    int dpiX = 96;
    int dpiY = 96;
    int horzRes = 1024;  // printable area in pixels
    int vertRes = 768;
    int physicalWidth = 0;  // whole page of a printer in pixels; 0 for the screen
    int physicalHeight = 0;
    int offsetX = 0;  // printable area's offset from the page corner
    int offsetY = 0;
    int bitsPixel = 32;
    int rasterCaps = 0;

    int Query(int index) const;

    static DeviceInfo ForScreen(int width, int height);
};

}  // namespace pn::gdi
