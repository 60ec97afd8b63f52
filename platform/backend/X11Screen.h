#pragma once
// What the X window shows: a copy of the screen's pixels in an X image (in shared memory when
// the server offers it), brought up to date area by area and sent rectangle by rectangle.

#include "platform/gdi/PixelImage.h"
#include "platform/win32/Types.h"

#include <vector>

typedef struct _XDisplay Display;
struct _XImage;

namespace pn::backend {

class X11Screen {
public:
    X11Screen() = default;
    X11Screen(const X11Screen&) = delete;
    X11Screen& operator=(const X11Screen&) = delete;
    ~X11Screen() { Destroy(); }

    bool Create(Display* display, unsigned long window, int width, int height);
    bool Resize(int width, int height);
    void Destroy();

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool UsesSharedMemory() const { return sharedMemory_; }
    // The pixels as shown, for overlays drawn on the copy only.
    pn::gdi::PixelImage Shown();

    // Copies the pixels of each area that differ from what is shown; the parts that changed
    // are sent at the next Send.
    void TakeChanges(const pn::gdi::PixelImage& screen, const std::vector<RECT>& areas);
    // An area to send again as it is (the server lost it, or an overlay changed it).
    void Resend(const RECT& area);
    void Send();

private:
    bool MakeImage(int width, int height);
    void FreeImage();
    uint32_t* ShownRow(int y);
    void ConvertArea(const RECT& area);

    Display* display_ = nullptr;
    unsigned long window_ = 0;
    void* gc_ = nullptr;
    _XImage* image_ = nullptr;
    bool sharedMemory_ = false;
    bool triedSharedMemory_ = false;
    bool sharedMemoryRefused_ = false;
    struct SharedSegment;
    SharedSegment* segment_ = nullptr;
    // When the server's pixel layout is not the layer's, the copy is kept here and converted.
    bool directPixels_ = true;
    std::vector<uint32_t> converted_;
    int width_ = 0;
    int height_ = 0;
    std::vector<RECT> pending_;
};

}  // namespace pn::backend
