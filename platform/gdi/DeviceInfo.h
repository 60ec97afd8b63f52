#pragma once
// What GetDeviceCaps reports of a device: the screen, or one of the layer's printers.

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
    // The layer's printer by device or driver name (CP932, compared without case); false when
    // the name is not one of them.
    static bool ForPrinter(const char* name, DeviceInfo& info);
};

// The one printer the layer offers: writes PDF, 600 dots per inch, A4 portrait.
extern const char kPdfPrinterName[];

}  // namespace pn::gdi
