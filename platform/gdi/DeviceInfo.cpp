#include "platform/gdi/DeviceInfo.h"

#include "platform/win32/Gdi.h"

#include <strings.h>

namespace pn::gdi {

const char kPdfPrinterName[] = "Pennaril PDF";

namespace {
constexpr int kPrinterDpi = 600;
// A4 in pixels at 600 dpi: 210 mm x 297 mm.
constexpr int kA4Width = (210 * kPrinterDpi * 10 + 127) / 254;
constexpr int kA4Height = (297 * kPrinterDpi * 10 + 127) / 254;
}  // namespace

DeviceInfo DeviceInfo::ForScreen(int width, int height)
{
    DeviceInfo info;
    info.technology = DT_RASDISPLAY;
    info.horzRes = width;
    info.vertRes = height;
    info.rasterCaps = RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT | RC_STRETCHDIB;
    return info;
}

bool DeviceInfo::ForPrinter(const char* name, DeviceInfo& info)
{
    if (!name || strcasecmp(name, kPdfPrinterName) != 0) return false;
    info = DeviceInfo();
    info.technology = DT_RASPRINTER;
    info.dpiX = info.dpiY = kPrinterDpi;
    // A PDF page has no unprintable margin.
    info.physicalWidth = info.horzRes = kA4Width;
    info.physicalHeight = info.vertRes = kA4Height;
    info.rasterCaps = RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT | RC_STRETCHDIB;
    return true;
}

int DeviceInfo::Query(int index) const
{
    switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return technology;
    case HORZSIZE: return (horzRes * 254 + dpiX * 5) / (dpiX * 10);  // millimetres
    case VERTSIZE: return (vertRes * 254 + dpiY * 5) / (dpiY * 10);
    case HORZRES: return horzRes;
    case VERTRES: return vertRes;
    case BITSPIXEL: return bitsPixel;
    case PLANES: return 1;
    case NUMBRUSHES:
    case NUMPENS:
    case NUMCOLORS: return -1;  // more than a palette can list
    case NUMFONTS: return 0;
    case CURVECAPS:
    case LINECAPS:
    case POLYGONALCAPS: return 0xFF;
    case TEXTCAPS: return 0x7FFF;
    case CLIPCAPS: return 1;
    case RASTERCAPS: return rasterCaps;
    case ASPECTX:
    case ASPECTY: return 36;
    case ASPECTXY: return 51;
    case LOGPIXELSX: return dpiX;
    case LOGPIXELSY: return dpiY;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    case PHYSICALWIDTH: return physicalWidth;
    case PHYSICALHEIGHT: return physicalHeight;
    case PHYSICALOFFSETX: return offsetX;
    case PHYSICALOFFSETY: return offsetY;
    case SCALINGFACTORX:
    case SCALINGFACTORY: return 0;
    }
    return 0;
}

}  // namespace pn::gdi
