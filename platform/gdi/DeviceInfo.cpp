/*
 * Describes a device by its numbers and answers capability queries from them: ForScreen fills in a
 * raster display of a given size, and Query maps an index to a stored field, a fixed value or a
 * computed size.
 */
#include "platform/gdi/DeviceInfo.h"

#include "platform/win32/Gdi.h"

namespace pn::gdi {

// Resolution, colour depth and page geometry keep the defaults of the struct, so a screen has 96
// dpi.
DeviceInfo DeviceInfo::ForScreen(int width, int height)
{
    DeviceInfo info;
    info.technology = DT_RASDISPLAY;
    info.horzRes = width;
    info.vertRes = height;
    info.rasterCaps = RC_BITBLT | RC_BITMAP64 | RC_DI_BITMAP | RC_DIBTODEV | RC_BIGFONT | RC_STRETCHBLT | RC_STRETCHDIB;
    return info;
}

int DeviceInfo::Query(int index) const
{
    switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return technology;
    // Pixels to millimetres at 25.4 per inch, in integers; adding half the divisor rounds to
    // nearest. 1024 pixels at 96 dpi give (260096 + 480) / 960 = 271.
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
    // An index not listed above yields 0.
    return 0;
}

}  // namespace pn::gdi
