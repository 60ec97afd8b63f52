/*
 * Holds pictures as checked copies of packed DIBs, and draws, loads and exchanges them with the
 * clipboard. Every way of making a picture ends in Adopt, which fills it or leaves it empty, so
 * callers test IsValid rather than the pointer. Screen drawing keeps a bitmap of the last drawn
 * size, and the pictures holding one form a linked list shared by the whole program. The list has
 * no locking, so it relies on being used from one thread.
 */
#include "document/DibPicture.h"

#include "document/PackedDib.h"
#include "editing/PClipboard.h"
#include "foundation/MemoryBlock.h"
#include "shell/Application.h"
#include "shell/PageDrawContext.h"
#include "platform/win32/CRuntime.h"
#include "platform/win32/Clipboard.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Pictures holding a screen copy, most recently cached first.
DibPicture* cacheFirst = nullptr;
// The end of the list is the next picture to lose its copy when the limit is passed.
DibPicture* cacheLast = nullptr;
int cacheCount = 0;

constexpr size_t BmpFileHeaderSize = 14;
constexpr WORD BmpSignature = 0x4D42;  // "BM"
// Block sizes stop below 2^31; a picture file claiming more is not read at all.
constexpr long long MaxPictureBytes = 0x7FFFFFFFll - 1;

} // namespace

DibPicture::~DibPicture()
{
    // The picture must leave the shared list before its memory goes, or its neighbours would keep
    // pointing to it.
    DropCachedBitmap();
    delete block;
}

void DibPicture::Adopt(const BYTE* dib, size_t dibSize)
{
    BYTE* converted = nullptr;
    // After a conversion both the pointer and the size describe the new buffer, so the check and
    // the copy below work on the converted form.
    if (ConvertCoreDib(dib, dibSize, &converted, &dibSize))
        dib = converted;
    if (IsSoundPackedDib(dib, dibSize))
    {
        MemoryBlock* copy = CreateMemoryBlock(dibSize);
        if (copy != nullptr && copy->Data() != nullptr)
        {
            std::memcpy(copy->Data(), dib, dibSize);
            BITMAPINFOHEADER header = ReadDibHeader(dib);
            // The block is set only once the bytes are in place; a failed allocation leaves the
            // picture empty.
            block = copy;
            size = dibSize;
            width = header.biWidth;
            // A negative height marks rows stored from the top down, so -200 is kept as 200 rows.
            height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
        }
        else
        {
            delete copy;
        }
    }
    // Reached on every path; when nothing was converted the pointer is null and free does nothing.
    std::free(converted);
}

DibPicture* DibPicture::CreateFromHandle(HANDLE handle, UINT format)
{
    auto* picture = new DibPicture;
    if (handle == nullptr)
        return picture;
    // Converting a CF_BITMAP makes a new global block that is freed below. A CF_DIB handle is used
    // as it is and stays with its owner.
    HGLOBAL dib = format == CF_BITMAP ? BitmapToPackedDib(static_cast<HBITMAP>(handle)) : static_cast<HGLOBAL>(handle);
    if (dib == nullptr)
        return picture;
    if (const BYTE* data = static_cast<const BYTE*>(GlobalLock(dib)))
    {
        // GlobalSize may report more than the DIB needs, since the system can round allocations
        // up.
        picture->Adopt(data, GlobalSize(dib));
        GlobalUnlock(dib);
    }
    if (format == CF_BITMAP)
        GlobalFree(dib);
    return picture;
}

DibPicture* DibPicture::CopyFrom(const DibPicture* picture)
{
    auto* copy = new DibPicture;
    // Uses the DIB's own size, not the block's, and leaves the screen copy behind; the new picture
    // makes its own when drawn.
    if (picture != nullptr && picture->IsValid())
        copy->Adopt(picture->block->Data(), picture->size);
    return copy;
}

DibPicture* DibPicture::CreateFromBlock(const MemoryBlock* source, size_t dibSize)
{
    auto* picture = new DibPicture;
    // The size is held to what the block contains: 500 asked of a 300-byte block takes 300.
    if (source != nullptr && source->Data() != nullptr)
        picture->Adopt(source->Data(), dibSize < source->Size() ? dibSize : source->Size());
    return picture;
}

DibPicture* DibPicture::LoadBmpFile(const char* path)
{
    auto* picture = new DibPicture;
    FILE* file = _fopen(path, "rb");
    if (file == nullptr)
        return picture;
    // Stays -1 when the seek fails, which then fails the length test below.
    long long length = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
        length = std::ftell(file);
    std::rewind(file);
    BYTE header[BmpFileHeaderSize];
    // The packed DIB is taken to follow the file header directly; its bits offset is not used.
    if (length > (long long)BmpFileHeaderSize && length - (long long)BmpFileHeaderSize <= MaxPictureBytes &&
        std::fread(header, 1, BmpFileHeaderSize, file) == BmpFileHeaderSize && WORD(header[0] | (header[1] << 8)) == BmpSignature)
    {
        // What follows the 14-byte file header is the DIB: a file of 1014 bytes yields 1000.
        size_t dibSize = size_t(length) - BmpFileHeaderSize;
        BYTE* bytes = static_cast<BYTE*>(std::malloc(dibSize));
        if (bytes != nullptr && std::fread(bytes, 1, dibSize, file) == dibSize)
            picture->Adopt(bytes, dibSize);
        std::free(bytes);
    }
    std::fclose(file);
    return picture;
}

void DibPicture::Draw(PageDrawContext* context, const IntRect& rect)
{
    if (!IsValid())
        return;
    RECT device = context->ToDeviceRect(rect);
    HDC dc = context->GetDC();
    if (dc == nullptr)
        return;
    bool drawn;
    // Printing stretches straight from the DIB, so it neither uses nor replaces the copy kept for
    // the screen.
    if (context->IsPrinting())
        drawn = StretchPackedDib(dc, device, block->Data(), RECT{0, 0, width, height}, SRCCOPY) != 0;
    else
        drawn = DrawOnScreen(dc, device);
    // A failed drawing leaves a white rectangle rather than whatever was there before.
    if (!drawn)
        FillRect(dc, &device, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

bool DibPicture::DrawOnScreen(HDC dc, const RECT& device)
{
    int deviceWidth = device.right - device.left, deviceHeight = device.bottom - device.top;
    RECT whole{0, 0, width, height};
    // The copy serves only its exact size, so any change of the drawn size makes a new one. A hit
    // does not move the picture forward in the list.
    if (cachedBitmap != nullptr && cachedWidth == deviceWidth && cachedHeight == deviceHeight)
    {
        HDC memory = CreateCompatibleDC(dc);
        if (memory == nullptr)
            return false;
        HGDIOBJ old = SelectObject(memory, cachedBitmap);
        bool copied = BitBlt(dc, device.left, device.top, deviceWidth, deviceHeight, memory, 0, 0, SRCCOPY) != 0;
        SelectObject(memory, old);
        DeleteDC(memory);
        return copied;
    }
    DropCachedBitmap();
    // An empty or reversed rectangle gets no bitmap and falls through to the direct stretch below,
    // as does a failure to create one.
    HBITMAP bitmap = deviceWidth > 0 && deviceHeight > 0 ? CreateCompatibleBitmap(dc, deviceWidth, deviceHeight) : nullptr;
    HDC memory = bitmap != nullptr ? CreateCompatibleDC(dc) : nullptr;
    if (memory == nullptr)
    {
        if (bitmap != nullptr)
            DeleteObject(bitmap);
        return StretchPackedDib(dc, device, block->Data(), whole, SRCCOPY) != 0;
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    bool drawn = StretchPackedDib(memory, RECT{0, 0, deviceWidth, deviceHeight}, block->Data(), whole, SRCCOPY) != 0 &&
                 BitBlt(dc, device.left, device.top, deviceWidth, deviceHeight, memory, 0, 0, SRCCOPY) != 0;
    // The bitmap must be out of the memory DC before it is deleted or kept, since GDI will not
    // delete a selected bitmap.
    SelectObject(memory, old);
    DeleteDC(memory);
    // On success the cache takes over the bitmap; otherwise it is deleted here.
    if (drawn)
        CacheBitmap(bitmap, deviceWidth, deviceHeight);
    else
        DeleteObject(bitmap);
    return drawn;
}

void DibPicture::CacheBitmap(HBITMAP bitmap, int bitmapWidth, int bitmapHeight)
{
    // Leaving the list first keeps a picture from being linked in twice and frees its former
    // bitmap.
    DropCachedBitmap();
    cachedBitmap = bitmap;
    cachedWidth = bitmapWidth;
    cachedHeight = bitmapHeight;
    cachePrevious = nullptr;
    cacheNext = cacheFirst;
    if (cacheFirst != nullptr)
        cacheFirst->cachePrevious = this;
    cacheFirst = this;
    if (cacheLast == nullptr)
        cacheLast = this;
    // The eleventh entry pushes out the last one, which brings the count back to ten. The new
    // picture is at the front, so it is not the one dropped.
    if (++cacheCount > CacheLimit)
        cacheLast->DropCachedBitmap();
}

void DibPicture::DropCachedBitmap()
{
    // Having a bitmap and being in the list go together, so a picture without one has nothing to
    // unlink and repeated calls do no harm.
    if (cachedBitmap == nullptr)
        return;
    if (cachePrevious != nullptr)
        cachePrevious->cacheNext = cacheNext;
    else
        cacheFirst = cacheNext;
    if (cacheNext != nullptr)
        cacheNext->cachePrevious = cachePrevious;
    else
        cacheLast = cachePrevious;
    cacheNext = cachePrevious = nullptr;
    --cacheCount;
    DeleteObject(cachedBitmap);
    cachedBitmap = nullptr;
    cachedWidth = cachedHeight = 0;
}

int DibPicture::CachedCount()
{
    return cacheCount;
}

bool DibPicture::CopyToClipboard() const
{
    if (!IsValid())
        return false;
    // Exactly the DIB's bytes: the block's capacity would grow with every trip through the clipboard.
    HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE, size);
    if (dib == nullptr)
        return false;
    std::memcpy(GlobalLock(dib), block->Data(), size);
    GlobalUnlock(dib);
    // Made while the DIB is still ours, because the clipboard owns the handle once it accepts it.
    // A null result only means that CF_BITMAP is not offered.
    HBITMAP bitmap = PackedDibToBitmap(dib);
    if (!OpenClipboard(MainFrameHandle))
    {
        GlobalFree(dib);
        if (bitmap != nullptr)
            DeleteObject(bitmap);
        return false;
    }
    SetClipboardOpenFlag(1);
    EmptyClipboard();
    // A handle the clipboard accepts belongs to the system and must not be freed here; a refused
    // one remains ours.
    bool given = SetClipboardData(CF_DIB, dib) != nullptr;
    if (!given)
        GlobalFree(dib);
    if (bitmap != nullptr && SetClipboardData(CF_BITMAP, bitmap) == nullptr)
        DeleteObject(bitmap);
    CloseClipboard();
    SetClipboardOpenFlag(0);
    return given;
}

DibPicture* PasteDibPicture()
{
    if (!OpenClipboard(MainFrameHandle))
        return nullptr;
    DibPicture* picture = nullptr;
    // Clipboard handles stay the clipboard's property, so the picture copies the data before
    // CloseClipboard. The bitmap is asked for only when there is no CF_DIB handle.
    if (HANDLE dib = GetClipboardData(CF_DIB))
        picture = DibPicture::CreateFromHandle(dib, CF_DIB);
    else if (HANDLE bitmap = GetClipboardData(CF_BITMAP))
        picture = DibPicture::CreateFromHandle(bitmap, CF_BITMAP);
    if (picture != nullptr && !picture->IsValid())
    {
        delete picture;
        picture = nullptr;
    }
    CloseClipboard();
    return picture;
}
