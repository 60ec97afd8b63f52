/*
 * Holds the caret's owner, client position, size and hide level, and inverts its pixels into a
 * frame when asked. Create must come first, since the other state changes fail without an owner,
 * and Show then has to bring the hide level down to zero. DrawOverlay goes through IsShowing and
 * ScreenRect, so drawing and the reported rectangle follow the same test.
 */
#include "platform/user/Caret.h"

#include "platform/gdi/Handles.h"
#include "platform/user/WindowPainter.h"
#include "platform/user/WindowSystem.h"

namespace pn::user {

namespace {
constexpr int kDefaultCaretWidth = 1;  // SM_CXBORDER
}

Caret& Caret::Get()
{
    static Caret caret;
    return caret;
}

bool Caret::Create(Window* owner, HBITMAP bitmap, int width, int height)
{
    if (!owner) return false;
    // Dropping the old caret first also clears its bitmap, so a solid caret made after a bitmap
    // one is not drawn with the old picture.
    Destroy();
    pn::gdi::GdiBitmap* picture = nullptr;
    // (HBITMAP)1 asks for a gray caret; the layer draws it solid.
    if (bitmap && bitmap != reinterpret_cast<HBITMAP>(1)) picture = pn::gdi::BitmapOf(bitmap);
    if (picture) {
        size_ = SIZE{picture->Width(), picture->Height()};
        bitmap_.Reset(picture);
    } else {
        // Zero or negative sizes fall back separately: width 0 and height 20 give a caret of 1 by
        // 20.
        size_ = SIZE{width > 0 ? width : kDefaultCaretWidth, height > 0 ? height : 16};
    }
    owner_ = owner->handle;
    position_ = POINT{0, 0};
    hideLevel_ = 1;
    return true;
}

bool Caret::Destroy()
{
    if (!owner_) return false;
    owner_ = nullptr;
    bitmap_.Reset(nullptr);
    hideLevel_ = 1;
    return true;
}

bool Caret::SetPosition(int x, int y)
{
    if (!owner_) return false;
    position_ = POINT{x, y};
    return true;
}

bool Caret::Show(Window* window)
{
    if (!owner_ || (window && window->handle != owner_)) return false;
    // Stops at zero, so extra Show calls are not saved up and one Hide always hides the caret.
    // Hides do add up: two need two Shows.
    if (hideLevel_ > 0) --hideLevel_;
    return true;
}

bool Caret::Hide(Window* window)
{
    if (!owner_ || (window && window->handle != owner_)) return false;
    ++hideLevel_;
    return true;
}

void Caret::OwnerGone(Window* window)
{
    if (window->handle == owner_) Destroy();
}

bool Caret::IsShowing() const
{
    Window* owner = WindowSystem::Get().FromHandle(owner_);
    return owner && hideLevel_ == 0 && owner->IsShownOnScreen();
}

RECT Caret::ScreenRect() const
{
    if (!IsShowing()) return RECT{0, 0, 0, 0};
    POINT origin = WindowSystem::Get().FromHandle(owner_)->ClientOrigin();
    return RECT{origin.x + position_.x, origin.y + position_.y, origin.x + position_.x + size_.cx,
                origin.y + position_.y + size_.cy};
}

void Caret::DrawOverlay(pn::gdi::PixelImage& frame)
{
    if (!IsShowing()) return;
    Window* owner = WindowSystem::Get().FromHandle(owner_);
    RECT caret = ScreenRect();
    auto visible = WindowPainter::VisibleRegion(owner, true, (owner->style & WS_CLIPCHILDREN) != 0);
    // Clipping to the caret keeps the bitmap lookups below in range: with caret.left 100, x 103
    // reads column 3.
    auto area = pn::gdi::RectRegion::Combine(visible, pn::gdi::RectRegion::FromRect(caret), pn::gdi::RectRegion::Op::And);
    auto* picture = static_cast<pn::gdi::GdiBitmap*>(bitmap_.Get());
    pn::gdi::PixelImage bits;
    if (picture) {
        picture->Flush();
        bits = picture->Pixels();
    }
    for (const RECT& r : area.Rects()) {
        for (int y = r.top; y < r.bottom && y < frame.height; ++y) {
            if (y < 0) continue;
            uint32_t* row = frame.Row(y);
            for (int x = r.left; x < r.right && x < frame.width; ++x) {
                if (x < 0) continue;
                if (picture) {
                    uint32_t pixel = bits.Row(y - caret.top)[x - caret.left] & 0xFFFFFF;
                    if (pixel == 0) continue;
                    row[x] ^= pixel;
                } else {
                    // XOR with white flips each colour bit and leaves the top byte alone: 0x123456
                    // becomes 0xEDCBA9.
                    row[x] ^= 0xFFFFFF;
                }
            }
        }
    }
}

}  // namespace pn::user
