#pragma once
// A device context: a device (screen, memory bitmap, a window's part of a surface, or an
// information context without pixels), the drawing state that SaveDC keeps, and the clipped
// pixel primitives every drawing call ends in.

#include "platform/gdi/CoordinateMapping.h"
#include "platform/gdi/DeviceInfo.h"
#include "platform/gdi/GdiObject.h"
#include "platform/gdi/PaintSource.h"
#include "platform/gdi/PixelImage.h"
#include "platform/gdi/PrintSink.h"
#include "platform/gdi/RectRegion.h"
#include "platform/win32/Gdi.h"

#include <memory>
#include <vector>

typedef struct _cairo cairo_t;

namespace pn::gdi {

class GdiBitmap;
class Coverage;

class DeviceContext : public GdiObject {
public:
    enum class Type { Screen, Memory, Window, Info, Printer };

    struct State {
        ObjectRef pen;
        ObjectRef brush;
        ObjectRef font;  // the text layer's font objects; empty until it registers stock fonts
        ObjectRef palette;
        ObjectRef bitmap;  // memory DCs only
        COLORREF textColour = 0;
        COLORREF backgroundColour = 0xFFFFFF;
        int backgroundMode = OPAQUE;
        int rop2 = R2_COPYPEN;
        int stretchMode = BLACKONWHITE;
        int polyFillMode = ALTERNATE;
        UINT textAlign = TA_LEFT | TA_TOP | TA_NOUPDATECP;
        int charExtra = 0;  // SetTextCharacterExtra: added after every character the text layer measures or draws
        CoordinateMapping mapping;
        POINT brushOrigin{0, 0};
        POINT position{0, 0};
        bool hasClip = false;
        RectRegion clip;  // device coordinates
    };

    static DeviceContext* CreateScreen();
    static DeviceContext* CreateMemory(const DeviceContext* compatible);
    static DeviceContext* CreateInfo(const DeviceInfo& info);
    // A printer DC drawing into the pages of its job; the DC owns the job.
    static DeviceContext* CreatePrinter(const DeviceInfo& info, PrintSink* job);
    // For the window manager: device (0, 0) lies at origin in the surface, drawing is limited
    // to visible (device coordinates), and screenOrigin is where device (0, 0) is on the
    // screen, which brush origins are measured from.
    static DeviceContext* CreateOnSurface(GdiBitmap* surface, POINT origin, const RectRegion& visible,
                                          POINT screenOrigin, const DeviceInfo& info);
    ~DeviceContext() override;

    DWORD ObjectType() const override { return type_ == Type::Memory ? OBJ_MEMDC : OBJ_DC; }
    Type DcType() const { return type_; }
    const DeviceInfo& Device() const { return device_; }
    State& Current() { return state_; }
    const State& Current() const { return state_; }
    CoordinateMapping& Mapping() { return state_.mapping; }

    int Save();
    bool Restore(int level);

    // Selects a pen, brush, font, bitmap or palette; returns the previous one of that kind,
    // none when the object cannot be selected here.
    GdiObject* Select(GdiObject* object);
    GdiBitmap* SelectedBitmap() const;
    bool IsMonochrome() const;

    // Clipping, in device coordinates. Return the clip's complexity, ERROR on failure.
    int SelectClip(const RectRegion* region);
    int CombineClip(const RectRegion& region, RectRegion::Op op);
    void OffsetClip(int dx, int dy);
    // The pixels drawing may touch: visible part of the device, cut by the clip region.
    const std::vector<RECT>& ClipRects();
    RECT ClipBox();

    bool HasPixels() const;
    // Drawing calls act: the DC has pixels, or it is a printer DC (drawing between pages is dropped).
    bool CanDraw() const { return HasPixels() || job_ != nullptr; }
    PrintSink* Job() const { return job_.get(); }
    // Pixel work on a printer DC (blits): a white scratch surface stands for the device rectangle
    // box until EndScratch puts it on the page. False when there is no page or nothing to do.
    bool BeginScratch(const RECT& box);
    void EndScratch();
    GdiBitmap* Surface() const;
    // Device rectangle of the whole drawable area.
    RECT Bounds() const;
    uint32_t* PixelAt(int x, int y) const;
    void BeginPixels() const;
    void EndPixels() const;

    DcColours Colours() const;
    POINT BrushPhase() const;
    PaintSource BrushSource() const;
    PaintSource PenColourSource() const;

    // Primitives in device coordinates, clipped.
    void FillSpan(int y, int left, int right, const PaintSource& source, uint8_t rop3);
    void FillDeviceRect(const RECT& rect, const PaintSource& source, uint8_t rop3);
    void PaintCoverage(const Coverage& coverage, const PaintSource* sources, int rop2);

    // For the text layer: a cairo context on the surface in device coordinates, clipped;
    // none for an information context. EndCairo before any other drawing on the DC.
    cairo_t* BeginCairo();
    void EndCairo(cairo_t* cr);

    POINT ToDevice(int x, int y) const { return state_.mapping.ToDevice(POINT{x, y}); }
    // Logical rectangle to a normalised device rectangle (right and bottom exclusive).
    RECT ToDeviceRect(const RECT& logical) const;

    typedef HDC (*WindowDcGetter)(HWND);
    typedef int (*WindowDcReleaser)(HWND, HDC);
    static void SetWindowDcHooks(WindowDcGetter getter, WindowDcReleaser releaser);
    static WindowDcGetter WindowGetter();
    static WindowDcReleaser WindowReleaser();

    // The screen's pixels; the window system may give the screen another size.
    static GdiBitmap* ScreenSurface();
    static void SetScreenSize(int width, int height);

private:
    DeviceContext(Type type, const DeviceInfo& device);
    // The primitives on a printer's page: rectangles in device pixels of one paint source.
    void FillPageRects(const std::vector<RECT>& rects, const PaintSource& source, uint8_t rop3);
    void PaintCoverageOnPage(const Coverage& coverage, const PaintSource* sources);
    cairo_t* BeginPageCairo();
    void InitialiseState();
    void InvalidateClip() { clipValid_ = false; }
    // Drawing on the screen tells the backend where, when it asks.
    void NoteScreenDamage() const;
    void AttachBitmap(GdiBitmap* bitmap);

    Type type_;
    DeviceInfo device_;
    State state_;
    std::vector<State> saved_;
    ObjectRef fixedSurface_;  // screen and window DCs
    POINT origin_{0, 0};
    POINT screenOrigin_{0, 0};
    RectRegion visible_;  // device coordinates; for memory DCs, the bitmap
    bool clipValid_ = false;
    std::vector<RECT> clipRects_;
    std::unique_ptr<PrintSink> job_;  // printer DCs
    RectRegion pageBox_;  // a printer DC's page while a scratch surface stands for part of it
};

inline HDC ToHandle(DeviceContext* dc) { return reinterpret_cast<HDC>(static_cast<GdiObject*>(dc)); }
inline DeviceContext* FromHdc(HDC hdc) { return GdiObject::As<DeviceContext>(hdc, ObjectKind::DeviceContext); }

}  // namespace pn::gdi
