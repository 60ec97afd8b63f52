/*
 * Keeps a copy of the program's pixels and paints the parts that changed into an X window.
 * TakeChanges compares new pixels with the copy, updates it and queues rectangles through Resend;
 * Send paints the queue and empties it. The copy is the X image itself when the server's pixel
 * layout matches, otherwise a separate buffer that is converted just before sending. Create must
 * come first, and the display must stay open until Destroy has run.
 */
#include "platform/backend/X11Screen.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace pn::backend {

namespace {

// Past this many rectangles one bounding box costs the server less than the list.
constexpr size_t kMaximumSends = 32;

// An Xlib error handler gets no pointer of the caller's, so its answer has to travel through a
// variable at file level.
bool attachFailed = false;

int NoteAttachFailure(Display*, XErrorEvent*)
{
    attachFailed = true;
    return 0;
}

// An area wholly outside comes out inverted: left 900 on a width of 800 gives left 900 and right
// 800. IsEmpty counts that as empty, so callers test it before using the result.
RECT Clipped(const RECT& area, int width, int height)
{
    return RECT{std::max(area.left, LONG(0)), std::max(area.top, LONG(0)), std::min(area.right, LONG(width)),
                std::min(area.bottom, LONG(height))};
}

bool IsEmpty(const RECT& r) { return r.left >= r.right || r.top >= r.bottom; }

}  // namespace

// Allocated on the heap because the shared image keeps a pointer to this info, whose address must
// hold as long as the image lives.
struct X11Screen::SharedSegment {
    XShmSegmentInfo info{};
};

bool X11Screen::Create(Display* display, unsigned long window, int width, int height)
{
    display_ = display;
    window_ = window;
    gc_ = XCreateGC(display_, window_, 0, nullptr);
    return MakeImage(width, height);
}

// Nothing is carried over from the old image. After a failure there is no image, and TakeChanges
// and Send do nothing.
bool X11Screen::Resize(int width, int height)
{
    FreeImage();
    return MakeImage(width, height);
}

// May run more than once, as the destructor calls it again; the null tests make the second run do
// nothing.
void X11Screen::Destroy()
{
    FreeImage();
    if (gc_) XFreeGC(display_, static_cast<GC>(gc_));
    gc_ = nullptr;
}

// Expects the previous image to be freed already. Tries shared memory first and falls back to
// ordinary memory, so only a failure of the latter returns false.
bool X11Screen::MakeImage(int width, int height)
{
    int screenNumber = DefaultScreen(display_);
    Visual* visual = DefaultVisual(display_, screenNumber);
    int depth = DefaultDepth(display_, screenNumber);
    width_ = width;
    height_ = height;
    pending_.clear();

    // The extension is asked about once per object. A refusal at any step below is remembered too,
    // so later resizes go straight to ordinary memory.
    if (!triedSharedMemory_) {
        triedSharedMemory_ = true;
        sharedMemoryRefused_ = !XShmQueryExtension(display_);
    }
    if (!sharedMemoryRefused_) {
        auto* segment = new SharedSegment;
        XImage* image = XShmCreateImage(display_, visual, unsigned(depth), ZPixmap, nullptr, &segment->info,
                                        unsigned(width), unsigned(height));
        if (image) {
            // Xlib may pad the rows, so the size comes from bytes_per_line and not from the width.
            segment->info.shmid = shmget(IPC_PRIVATE, size_t(image->bytes_per_line) * height, IPC_CREAT | 0600);
            if (segment->info.shmid >= 0) {
                segment->info.shmaddr = image->data = static_cast<char*>(shmat(segment->info.shmid, nullptr, 0));
                segment->info.readOnly = False;
                // A server on another machine refuses the segment; that shows only as an error.
                attachFailed = false;
                // The handler serves the whole process, so it is swapped only for this request.
                // XSync brings any error back while it is still in place, and lets the server
                // attach before the segment is marked for removal.
                XErrorHandler previous = XSetErrorHandler(&NoteAttachFailure);
                bool attached = image->data != reinterpret_cast<char*>(-1) && XShmAttach(display_, &segment->info);
                XSync(display_, False);
                XSetErrorHandler(previous);
                // Marked for removal now, so the segment goes with the process however it ends.
                shmctl(segment->info.shmid, IPC_RMID, nullptr);
                // XShmAttach only reports that the request went out; the server's refusal shows in
                // the flag.
                if (attached && !attachFailed) {
                    image_ = image;
                    segment_ = segment;
                    sharedMemory_ = true;
                } else {
                    if (image->data != reinterpret_cast<char*>(-1)) shmdt(image->data);
                    sharedMemoryRefused_ = true;
                }
            } else {
                sharedMemoryRefused_ = true;
            }
            if (!sharedMemory_) {
                // The pointer is null, -1 or already unmapped here, so it must not stay with the
                // image that is destroyed next.
                image->data = nullptr;
                XDestroyImage(image);
            }
        } else {
            sharedMemoryRefused_ = true;
        }
        if (!sharedMemory_) delete segment;
    }
    if (!image_) {
        XImage* image = XCreateImage(display_, visual, unsigned(depth), ZPixmap, 0, nullptr, unsigned(width),
                                     unsigned(height), 32, 0);
        if (!image) return false;
        // XDestroyImage releases this memory with free, so it has to come from the malloc family.
        image->data = static_cast<char*>(std::calloc(size_t(image->bytes_per_line) * height, 1));
        if (!image->data) {
            XDestroyImage(image);
            return false;
        }
        image_ = image;
        sharedMemory_ = false;
    }
    // Only with 32 bits, these masks and this byte order can a 0x00RRGGBB pixel be copied into the
    // image as it stands.
    directPixels_ = image_->bits_per_pixel == 32 && image_->red_mask == 0xFF0000 && image_->green_mask == 0xFF00 &&
                    image_->blue_mask == 0xFF && image_->byte_order == LSBFirst;
    converted_.assign(directPixels_ ? 0 : size_t(width) * height, 0);
    // What shows before the first picture arrives is unknown: the first send is whole.
    Resend(RECT{0, 0, width, height});
    if (directPixels_)
        std::memset(image_->data, 0, size_t(image_->bytes_per_line) * height);
    return true;
}

void X11Screen::FreeImage()
{
    if (!image_) return;
    if (sharedMemory_) {
        XShmDetach(display_, &segment_->info);
        // Waits until the server has let go of the segment before the memory and its info go away.
        XSync(display_, False);
        shmdt(segment_->info.shmaddr);
        delete segment_;
        segment_ = nullptr;
        // This memory came from shmat, so XDestroyImage must not find it; in the other case it
        // frees the pixels itself.
        image_->data = nullptr;
    }
    XDestroyImage(image_);
    image_ = nullptr;
    sharedMemory_ = false;
}

// Pixels of the layer (0x00RRGGBB) to the server's own layout, for visuals unlike it.
void X11Screen::ConvertArea(const RECT& area)
{
    Visual* visual = DefaultVisual(display_, DefaultScreen(display_));
    // Scales a level of 0 to 255 to the width of the mask. For mask 0xF800 the shift is 11 and the
    // maximum 31, so 128 gives 128 * 31 / 255 = 15, placed as 0x7800. An empty mask returns early
    // because __builtin_ctzl has no defined result for 0.
    auto channel = [](unsigned long mask, uint32_t level) {
        if (!mask) return 0UL;
        int shift = __builtin_ctzl(mask);
        return ((unsigned long)level * (mask >> shift) / 255UL) << shift;
    };
    for (int y = int(area.top); y < area.bottom; ++y)
        for (int x = int(area.left); x < area.right; ++x) {
            uint32_t pixel = converted_[size_t(y) * width_ + x];
            XPutPixel(image_, x, y,
                      channel(visual->red_mask, (pixel >> 16) & 0xFF) | channel(visual->green_mask, (pixel >> 8) & 0xFF) |
                          channel(visual->blue_mask, pixel & 0xFF));
        }
}

uint32_t* X11Screen::ShownRow(int y)
{
    if (directPixels_) return reinterpret_cast<uint32_t*>(image_->data + size_t(y) * image_->bytes_per_line);
    return converted_.data() + size_t(y) * width_;
}

// Drawing on these pixels queues nothing; the drawn area has to go through Resend. The next
// TakeChanges over it sees the overlay as a difference and restores the screen's pixels.
pn::gdi::PixelImage X11Screen::Shown()
{
    pn::gdi::PixelImage shown;
    if (!image_) return shown;
    shown.pixels = ShownRow(0);
    shown.width = width_;
    shown.height = height_;
    // The stride counts pixels, while bytes_per_line counts bytes.
    shown.stride = directPixels_ ? image_->bytes_per_line / 4 : width_;
    return shown;
}

void X11Screen::TakeChanges(const pn::gdi::PixelImage& screen, const std::vector<RECT>& areas)
{
    if (!image_) return;
    int width = std::min(width_, screen.width), height = std::min(height_, screen.height);
    for (const RECT& area : areas) {
        RECT r = Clipped(area, width, height);
        if (IsEmpty(r)) continue;
        // Starts inside out, so the first differing row sets it and an unchanged area leaves it
        // empty.
        RECT changed{r.right, r.bottom, r.left, r.top};
        int count = int(r.right - r.left);
        for (int y = int(r.top); y < r.bottom; ++y) {
            const uint32_t* from = screen.Row(y) + r.left;
            uint32_t* to = ShownRow(y) + r.left;
            // Besides saving work, this guarantees a differing pixel, without which the two scans
            // below would run off the row. If pixels 2 and 5 of 8 differ, first is 2, last is 5
            // and four pixels are copied.
            if (std::memcmp(from, to, size_t(count) * 4) == 0) continue;
            int first = 0, last = count - 1;
            while (from[first] == to[first]) ++first;
            while (from[last] == to[last]) --last;
            std::memcpy(to + first, from + first, size_t(last - first + 1) * 4);
            changed.left = std::min(changed.left, LONG(r.left + first));
            changed.right = std::max(changed.right, LONG(r.left + last + 1));
            changed.top = std::min(changed.top, LONG(y));
            changed.bottom = std::max(changed.bottom, LONG(y + 1));
        }
        if (!IsEmpty(changed)) Resend(changed);
    }
}

void X11Screen::Resend(const RECT& area)
{
    RECT r = Clipped(area, width_, height_);
    if (IsEmpty(r)) return;
    // A rectangle inside a queued one adds nothing. Partial overlaps stay, and are simply sent
    // twice.
    for (const RECT& known : pending_)
        if (r.left >= known.left && r.top >= known.top && r.right <= known.right && r.bottom <= known.bottom) return;
    pending_.push_back(r);
}

void X11Screen::Send()
{
    if (!image_ || pending_.empty()) return;
    // The box may take in unchanged pixels, which does no harm because the copy holds the whole
    // picture.
    if (pending_.size() > kMaximumSends) {
        RECT box = pending_.front();
        for (const RECT& r : pending_) {
            box.left = std::min(box.left, r.left);
            box.top = std::min(box.top, r.top);
            box.right = std::max(box.right, r.right);
            box.bottom = std::max(box.bottom, r.bottom);
        }
        pending_.assign(1, box);
    }
    GC gc = static_cast<GC>(gc_);
    for (const RECT& r : pending_) {
        unsigned width = unsigned(r.right - r.left), height = unsigned(r.bottom - r.top);
        // Converting this late lets overlays drawn since TakeChanges reach the window as well.
        if (!directPixels_) ConvertArea(r);
        if (sharedMemory_)
            XShmPutImage(display_, window_, gc, image_, int(r.left), int(r.top), int(r.left), int(r.top), width, height,
                         False);
        else
            XPutImage(display_, window_, gc, image_, int(r.left), int(r.top), int(r.left), int(r.top), width, height);
    }
    pending_.clear();
    // The server reads shared memory after the request; the copy must not change before.
    if (sharedMemory_)
        XSync(display_, False);
    else
        XFlush(display_);
}

}  // namespace pn::backend
