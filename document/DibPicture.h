#pragma once
// A bitmap picture: a packed DIB in a memory block, drawn stretched into a rectangle, with a
// screen-size copy of the last drawing kept for fast repainting (at most ten such copies in
// the whole program).

#include "document/PackedDib.h"
#include "foundation/IntRect.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/GlobalMemory.h"

#include <cstddef>

class MemoryBlock;
class PageDrawContext;

class DibPicture
{
public:
    // How many pictures may keep a screen copy at once.
    static constexpr int CacheLimit = 10;

    DibPicture() = default;
    ~DibPicture();
    DibPicture(const DibPicture&) = delete;
    DibPicture& operator=(const DibPicture&) = delete;

    // From clipboard data: a packed DIB (CF_DIB) or a device-dependent bitmap (CF_BITMAP). A
    // null handle, or data that is no sound DIB, gives an empty picture.
    static DibPicture* CreateFromHandle(HANDLE handle, UINT format);
    static DibPicture* CopyFrom(const DibPicture* picture);
    // A copy of the first `size` bytes of a block (layout blueprints keep pictures so).
    static DibPicture* CreateFromBlock(const MemoryBlock* block, size_t size);
    // A ".bmp" file; an empty picture when it cannot be read or holds no sound DIB.
    static DibPicture* LoadBmpFile(const char* path);

    bool IsValid() const { return block != nullptr; }
    MemoryBlock* Block() const { return block; }
    size_t Size() const { return size; }
    int Width() const { return width; }
    int Height() const { return height; }
    HBITMAP CachedBitmap() const { return cachedBitmap; }

    void Draw(PageDrawContext* context, const IntRect& rect);
    // True when the picture reached the clipboard (CF_DIB, and CF_BITMAP when one could be made).
    bool CopyToClipboard() const;

    void CacheBitmap(HBITMAP bitmap, int bitmapWidth, int bitmapHeight);
    void DropCachedBitmap();
    static int CachedCount();

private:
    // Takes the bytes as the picture's packed DIB when they are a sound one (a core header is
    // converted first); leaves the picture empty otherwise.
    void Adopt(const BYTE* dib, size_t dibSize);
    bool DrawOnScreen(HDC dc, const RECT& device);

    MemoryBlock* block = nullptr;
    size_t size = 0;
    int width = 0;
    int height = 0;  // rows, whichever way they are stored
    HBITMAP cachedBitmap = nullptr;
    int cachedWidth = 0;
    int cachedHeight = 0;
    DibPicture* cacheNext = nullptr;
    DibPicture* cachePrevious = nullptr;
};

// The clipboard's CF_DIB, else its CF_BITMAP, as a new picture; none when the clipboard cannot
// be opened or holds no usable picture.
DibPicture* PasteDibPicture();
