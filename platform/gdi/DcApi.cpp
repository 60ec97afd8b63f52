// Device contexts and their state.
#include "platform/gdi/Handles.h"
#include "platform/gdi/MetafileRecorder.h"
#include "platform/gdi/MetafileRecords.h"
#include "platform/gdi/StockObjects.h"
#include "platform/print/PrinterDc.h"

#include <strings.h>

using namespace pn::gdi;
namespace record = pn::gdi::metafile;

namespace {

bool IsDisplay(LPCSTR name) { return name && strcasecmp(name, "DISPLAY") == 0; }

// The driver name decides; the device name is looked at only when the driver is null. A driver
// other than DISPLAY therefore takes the printer path even if the device is called DISPLAY.
HDC CreateDeviceOrInfo(LPCSTR driver, LPCSTR device, const void* settings, bool information)
{
    if (IsDisplay(driver) || (!driver && IsDisplay(device))) {
        DeviceContext* dc = information ? DeviceContext::CreateInfo(DeviceInfo::ForScreen(
                                              DeviceContext::ScreenSurface()->Width(), DeviceContext::ScreenSurface()->Height()))
                                        : DeviceContext::CreateScreen();
        return ToHandle(dc);
    }
    return pn::print::CreatePrinterDc(driver, device, static_cast<const DEVMODEA*>(settings), information);
}

}  // namespace

HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR, const void* settings)
{
    return CreateDeviceOrInfo(driver, device, settings, false);
}

HDC CreateICA(LPCSTR driver, LPCSTR device, LPCSTR, const void* settings)
{
    return CreateDeviceOrInfo(driver, device, settings, true);
}

// A null hdc is valid and passes a null model to CreateMemory, while a handle that does not
// resolve fails instead of being treated like null.
HDC CreateCompatibleDC(HDC hdc)
{
    DeviceContext* compatible = nullptr;
    if (hdc && !(compatible = FromHdc(hdc))) return nullptr;
    return ToHandle(DeviceContext::CreateMemory(compatible));
}

BOOL DeleteDC(HDC hdc)
{
    DeviceContext* dc = FromHdc(hdc);
    if (!dc) return FALSE;
    // The recorder is found by the DC's handle, so it is dropped while that handle still names a
    // live DC.
    MetafileRecorder::Discard(hdc);
    delete dc;
    return TRUE;
}

// Without a window, each call creates a new screen DC, which the caller hands back through
// ReleaseDC. Window DCs come from the registered getter; with none registered the result is null.
HDC GetDC(HWND hwnd)
{
    if (!hwnd) return ToHandle(DeviceContext::CreateScreen());
    DeviceContext::WindowDcGetter getter = DeviceContext::WindowGetter();
    return getter ? getter(hwnd) : nullptr;
}

// hwnd picks the route, so it must be the value given to GetDC. On the null route only a screen DC
// is deleted; a memory or printer DC passed by mistake stays alive and gives 0.
int ReleaseDC(HWND hwnd, HDC hdc)
{
    if (hwnd) {
        DeviceContext::WindowDcReleaser releaser = DeviceContext::WindowReleaser();
        return releaser ? releaser(hwnd, hdc) : 0;
    }
    DeviceContext* dc = FromHdc(hdc);
    if (!dc || dc->DcType() != DeviceContext::Type::Screen) return 0;
    delete dc;
    return 1;
}

int SaveDC(HDC hdc)
{
    if (MetafileRecorder* recorder = MetafileRecorder::Find(hdc)) recorder->Record(record::SaveDC, {});
    DeviceContext* dc = FromHdc(hdc);
    return dc ? dc->Save() : 0;
}

BOOL RestoreDC(HDC hdc, int savedDC)
{
    // The level is recorded as given, so a relative one such as -1 stays relative when the
    // metafile is played.
    if (MetafileRecorder* recorder = MetafileRecorder::Find(hdc)) recorder->Record(record::RestoreDC, {savedDC});
    DeviceContext* dc = FromHdc(hdc);
    return dc && dc->Restore(savedDC) ? TRUE : FALSE;
}

int GetDeviceCaps(HDC hdc, int index)
{
    DeviceContext* dc = FromHdc(hdc);
    if (!dc) return 0;
    return dc->Device().Query(index);
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object)
{
    DeviceContext* dc = FromHdc(hdc);
    GdiObject* target = GdiObject::FromHandle(object);
    if (!dc || !target) return nullptr;
    // Recorded only after both handles have resolved, so a failed selection leaves no record.
    if (MetafileRecorder* recorder = MetafileRecorder::Find(hdc)) recorder->RecordSelect(object);
    // A region sets the clip instead of becoming a current object, so the returned handle is
    // really SelectClip's region code, not the previous object, and must not be selected back.
    if (target->Kind() == ObjectKind::Region)
        return reinterpret_cast<HGDIOBJ>(INT_PTR(dc->SelectClip(&static_cast<GdiRegion*>(target)->Region())));
    return dc->Select(target);
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type)
{
    DeviceContext* dc = FromHdc(hdc);
    if (!dc) return nullptr;
    const DeviceContext::State& s = dc->Current();
    switch (type) {
    case OBJ_PEN: return s.pen.Get();
    case OBJ_BRUSH: return s.brush.Get();
    case OBJ_FONT: return s.font.Get();
    case OBJ_PAL: return s.palette.Get();
    case OBJ_BITMAP: return s.bitmap.Get();
    }
    return nullptr;
}

BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    DeviceContext* dc = FromHdc(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->Current().brushOrigin;
    dc->Current().brushOrigin = {x, y};
    return TRUE;
}

BOOL GetBrushOrgEx(HDC hdc, LPPOINT org)
{
    DeviceContext* dc = FromHdc(hdc);
    if (!dc || !org) return FALSE;
    *org = dc->Current().brushOrigin;
    return TRUE;
}

// Patterns are aligned at each use from the DC's brush origin, so there is nothing to reset.
BOOL UnrealizeObject(HGDIOBJ object) { return GdiObject::FromHandle(object) ? TRUE : FALSE; }

// The background flag is ignored. The kind check matters because Select takes other objects too:
// without it, a pen passed here would replace the DC's pen.
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL)
{
    DeviceContext* dc = FromHdc(hdc);
    GdiObject* object = GdiObject::FromHandle(palette);
    if (!dc || !object || object->Kind() != ObjectKind::Palette) return nullptr;
    return reinterpret_cast<HPALETTE>(dc->Select(object));
}

UINT RealizePalette(HDC hdc) { return FromHdc(hdc) ? 0 : GDI_ERROR; }

// On a monochrome DC the colour is reduced to one of the two pixel values and converted back.
// Elsewhere just the top byte is dropped: 0x02112233 gives 0x112233.
COLORREF GetNearestColor(HDC hdc, COLORREF colour)
{
    DeviceContext* dc = FromHdc(hdc);
    if (!dc) return CLR_INVALID;
    if (dc->IsMonochrome()) return ColourFromPixel(MonochromePixel(PixelFromColour(colour)));
    return colour & 0xFFFFFF;
}

// Defines a setter and getter pair for one field of the DC's state. Name also forms the record's
// name, so record::Set##Name must exist. Bad is the result for an unresolved DC or a refused
// value, Check is an expression over the parameter value, and the remaining arguments are the
// record's parameters. The check comes before the recording, so a refused value changes neither
// the metafile nor the DC.
#define PN_DC_ATTRIBUTE(Type, Name, Field, Bad, Check, ...) \
    Type Set##Name(HDC hdc, Type value)                  \
    {                                                    \
        DeviceContext* dc = FromHdc(hdc);                \
        if (!dc || !(Check)) return Bad;                 \
        if (MetafileRecorder* recorder = MetafileRecorder::Find(hdc)) \
            recorder->Record(record::Set##Name, {__VA_ARGS__}); \
        Type previous = Type(dc->Current().Field);       \
        dc->Current().Field = value;                     \
        return previous;                                 \
    }                                                    \
    Type Get##Name(HDC hdc)                              \
    {                                                    \
        DeviceContext* dc = FromHdc(hdc);                \
        return dc ? Type(dc->Current().Field) : Bad;     \
    }

// Colours are recorded as two 16-bit words, low word first: 0x00C08040 gives 0x8040, then 0x00C0.
PN_DC_ATTRIBUTE(COLORREF, TextColor, textColour, CLR_INVALID, true, int(value & 0xFFFF), int(value >> 16))
PN_DC_ATTRIBUTE(COLORREF, BkColor, backgroundColour, CLR_INVALID, true, int(value & 0xFFFF), int(value >> 16))
PN_DC_ATTRIBUTE(int, BkMode, backgroundMode, 0, value == TRANSPARENT || value == OPAQUE, int(value))
PN_DC_ATTRIBUTE(int, ROP2, rop2, 0, value >= R2_BLACK && value <= R2_WHITE, int(value))
PN_DC_ATTRIBUTE(int, StretchBltMode, stretchMode, 0, value >= BLACKONWHITE && value <= HALFTONE, int(value))
PN_DC_ATTRIBUTE(int, PolyFillMode, polyFillMode, 0, value == ALTERNATE || value == WINDING, int(value))
PN_DC_ATTRIBUTE(UINT, TextAlign, textAlign, GDI_ERROR, true, int(value))
#undef PN_DC_ATTRIBUTE

// ---------------------------------------------------------------- coordinates

int SetMapMode(HDC hdc, int mode)
{
    if (MetafileRecorder* recorder = MetafileRecorder::Find(hdc)) recorder->Record(record::SetMapMode, {mode});
    DeviceContext* dc = FromHdc(hdc);
    // MM_TEXT and the fixed modes overwrite both extents, so extents set earlier do not survive a
    // switch to them; the origins do.
    return dc ? dc->Mapping().SetMode(mode) : 0;
}

int GetMapMode(HDC hdc)
{
    DeviceContext* dc = FromHdc(hdc);
    return dc ? dc->Mapping().Mode() : 0;
}

namespace {

// Runs f on the DC's mapping and turns its result into a BOOL. With an unresolved DC f does not
// run, so the caller's output stays untouched.
template <class F> BOOL WithMapping(HDC hdc, F f)
{
    DeviceContext* dc = FromHdc(hdc);
    if (!dc) return FALSE;
    return f(dc->Mapping()) ? TRUE : FALSE;
}

}  // namespace

BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    // Metafile records hold parameters in reverse order, hence y before x here and in the origin
    // and extent calls below.
    if (MetafileRecorder* recorder = MetafileRecorder::Find(hdc)) recorder->Record(record::SetWindowOrg, {y, x});
    return WithMapping(hdc, [&](CoordinateMapping& m) {
        if (old) *old = m.WindowOrg();
        m.SetWindowOrg(x, y);
        return true;
    });
}

BOOL GetWindowOrgEx(HDC hdc, LPPOINT org)
{
    // The comma expression stores the origin and yields true; a null org stops before it and gives
    // FALSE.
    return WithMapping(hdc, [&](CoordinateMapping& m) { return org && (*org = m.WindowOrg(), true); });
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old)
{
    if (MetafileRecorder* recorder = MetafileRecorder::Find(hdc)) recorder->Record(record::SetViewportOrg, {y, x});
    return WithMapping(hdc, [&](CoordinateMapping& m) {
        if (old) *old = m.ViewportOrg();
        // Unlike the window origin, this one is held to kDeviceLimit: 200000000 is stored as
        // 134217728.
        m.SetViewportOrg(x, y);
        return true;
    });
}

BOOL GetViewportOrgEx(HDC hdc, LPPOINT org)
{
    return WithMapping(hdc, [&](CoordinateMapping& m) { return org && (*org = m.ViewportOrg(), true); });
}

BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old)
{
    if (MetafileRecorder* recorder = MetafileRecorder::Find(hdc)) recorder->Record(record::OffsetWindowOrg, {dy, dx});
    return WithMapping(hdc, [&](CoordinateMapping& m) {
        if (old) *old = m.WindowOrg();
        m.OffsetWindowOrg(dx, dy);
        return true;
    });
}

BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old)
{
    if (MetafileRecorder* recorder = MetafileRecorder::Find(hdc)) recorder->Record(record::OffsetViewportOrg, {dy, dx});
    return WithMapping(hdc, [&](CoordinateMapping& m) {
        if (old) *old = m.ViewportOrg();
        m.OffsetViewportOrg(dx, dy);
        return true;
    });
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old)
{
    if (MetafileRecorder* recorder = MetafileRecorder::Find(hdc)) recorder->Record(record::SetWindowExt, {y, x});
    return WithMapping(hdc, [&](CoordinateMapping& m) {
        if (old) *old = m.WindowExt();
        // Outside the isotropic and anisotropic modes this reports success and changes nothing: in
        // MM_TEXT the extent stays 1 by 1. A zero extent gives FALSE, though old has been filled
        // in by then.
        return m.SetWindowExt(x, y);
    });
}

BOOL GetWindowExtEx(HDC hdc, LPSIZE ext)
{
    return WithMapping(hdc, [&](CoordinateMapping& m) { return ext && (*ext = m.WindowExt(), true); });
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old)
{
    if (MetafileRecorder* recorder = MetafileRecorder::Find(hdc)) recorder->Record(record::SetViewportExt, {y, x});
    return WithMapping(hdc, [&](CoordinateMapping& m) {
        if (old) *old = m.ViewportExt();
        // In MM_ISOTROPIC the stored extent can be smaller than the one asked for: with a 100 by
        // 100 window and equal resolutions, 200 by 100 becomes 100 by 100, and GetViewportExtEx
        // returns that.
        return m.SetViewportExt(x, y);
    });
}

BOOL GetViewportExtEx(HDC hdc, LPSIZE ext)
{
    return WithMapping(hdc, [&](CoordinateMapping& m) { return ext && (*ext = m.ViewportExt(), true); });
}

BOOL LPtoDP(HDC hdc, LPPOINT points, int count)
{
    return WithMapping(hdc, [&](CoordinateMapping& m) {
        if (!points && count > 0) return false;
        for (int i = 0; i < count; ++i) points[i] = m.ToDevice(points[i]);
        return true;
    });
}

// Not an exact inverse of LPtoDP, since both round: with window extent 3 and viewport extent 1,
// logical 1 maps to device 0 and back to 0.
BOOL DPtoLP(HDC hdc, LPPOINT points, int count)
{
    return WithMapping(hdc, [&](CoordinateMapping& m) {
        if (!points && count > 0) return false;
        for (int i = 0; i < count; ++i) points[i] = m.ToLogical(points[i]);
        return true;
    });
}

// ---------------------------------------------------------------- clipping

int SelectClipRgn(HDC hdc, HRGN region)
{
    DeviceContext* dc = FromHdc(hdc);
    if (!dc) return ERROR;
    // Null asks for no clip region, whereas a non-null handle that is not a region is an error and
    // leaves the clip as it was.
    if (!region) return dc->SelectClip(nullptr);
    GdiRegion* r = RegionOf(region);
    return r ? dc->SelectClip(&r->Region()) : ERROR;
}

// Gives -1 for a bad handle, 0 when no clip is set, with the caller's region unchanged, and 1
// after overwriting that region with the clip.
int GetClipRgn(HDC hdc, HRGN region)
{
    DeviceContext* dc = FromHdc(hdc);
    GdiRegion* r = RegionOf(region);
    if (!dc || !r) return -1;
    if (!dc->Current().hasClip) return 0;
    r->Region() = dc->Current().clip;
    return 1;
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    // The record keeps the logical edges, so playback maps them anew, while the DC's own clip is
    // combined in device pixels.
    if (MetafileRecorder* recorder = MetafileRecorder::Find(hdc)) recorder->Record(record::IntersectClipRect, {bottom, right, top, left});
    DeviceContext* dc = FromHdc(hdc);
    if (!dc) return ERROR;
    return dc->CombineClip(RectRegion::FromRect(dc->ToDeviceRect(RECT{left, top, right, bottom})), RectRegion::Op::And);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom)
{
    if (MetafileRecorder* recorder = MetafileRecorder::Find(hdc)) recorder->Record(record::ExcludeClipRect, {bottom, right, top, left});
    DeviceContext* dc = FromHdc(hdc);
    if (!dc) return ERROR;
    return dc->CombineClip(RectRegion::FromRect(dc->ToDeviceRect(RECT{left, top, right, bottom})), RectRegion::Op::Diff);
}

int OffsetClipRgn(HDC hdc, int dx, int dy)
{
    DeviceContext* dc = FromHdc(hdc);
    if (!dc) return ERROR;
    // An offset has no origin, so it is mapped as the difference of two points. With viewport
    // origin 10 and a scale of 2, dx 5 gives 20 - 10 = 10 pixels.
    POINT a = dc->ToDevice(0, 0), b = dc->ToDevice(dx, dy);
    dc->OffsetClip(b.x - a.x, b.y - a.y);
    return dc->ClipRects().empty() ? NULLREGION : (dc->ClipRects().size() == 1 ? SIMPLEREGION : COMPLEXREGION);
}

int GetClipBox(HDC hdc, LPRECT box)
{
    DeviceContext* dc = FromHdc(hdc);
    if (!dc || !box) return ERROR;
    RECT device = dc->CanDraw() ? dc->ClipBox() : dc->Bounds();
    const std::vector<RECT>& rects = dc->ClipRects();
    // Reported in logical coordinates.
    POINT a = dc->Mapping().ToLogical(POINT{device.left, device.top});
    // Where y counts upwards the mapped corners swap, so the box is rebuilt from minimum and
    // maximum: in MM_LOENGLISH at 96 dpi, device rows 0 to 96 become logical 0 and -100, reported
    // as top -100 and bottom 0.
    POINT b = dc->Mapping().ToLogical(POINT{device.right, device.bottom});
    *box = RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return rects.empty() ? NULLREGION : (rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION);
}
