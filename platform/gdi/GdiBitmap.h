#pragma once
// A device-dependent bitmap: 32-bit pixels (0x00RRGGBB) on a cairo image surface. A monochrome
// bitmap keeps the same storage and holds only black and white, reporting one bit per pixel.

#include "platform/gdi/GdiObject.h"
#include "platform/gdi/PixelImage.h"
#include "platform/win32/Gdi.h"

typedef struct _cairo_surface cairo_surface_t;

namespace pn::gdi {

class DeviceContext;

class GdiBitmap : public GdiObject {
public:
    // None when the size is not positive or the surface cannot be made.
    static GdiBitmap* Create(int width, int height, bool monochrome);
    ~GdiBitmap() override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsMonochrome() const { return monochrome_; }
    int BitsPixel() const { return monochrome_ ? 1 : 32; }
    cairo_surface_t* Surface() const { return surface_; }
    // The pixels for reading and writing by the layer's own loops.
    PixelImage Pixels() const;
    // Call after cairo drew on the surface, before the loops read it; and after the loops wrote.
    void Flush() const;
    void MarkDirty() const;

    SIZE Dimension() const { return dimension_; }
    void SetDimension(SIZE size) { dimension_ = size; }

    DeviceContext* SelectedInto() const { return selectedInto_; }
    void SetSelectedInto(DeviceContext* dc) { selectedInto_ = dc; }

    int Describe(int size, void* buffer) const override;
    DWORD ObjectType() const override { return OBJ_BITMAP; }

private:
    GdiBitmap(cairo_surface_t* surface, int width, int height, bool monochrome);

    cairo_surface_t* surface_;
    int width_;
    int height_;
    bool monochrome_;
    SIZE dimension_{0, 0};
    DeviceContext* selectedInto_ = nullptr;
};

}  // namespace pn::gdi
