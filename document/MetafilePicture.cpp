/*
 * Owns a METAFILEPICT record with its metafile, and copies, draws and exports it. Drawing picks a
 * path from the method setting, the mapping mode and whether the target is a printer: the metafile
 * is either played straight into the target or rendered to a bitmap first, which then reaches the
 * target by a blit or as a packed DIB. Copies and clipboard exports duplicate the metafile's
 * memory, so each owner can free its own.
 */
#include "document/MetafilePicture.h"

#include "document/PackedDib.h"
#include "editing/PClipboard.h"
#include "shell/Application.h"
#include "shell/PageDrawContext.h"
#include "shell/Settings.h"
#include "shell/ViewMapping.h"
#include "platform/win32/Clipboard.h"

#include <cstdlib>

namespace {

constexpr size_t MetafileHeaderBytes = 18;

// A copy of the metafile's block when its bits at least begin with a metafile header.
HMETAFILE DuplicateMetafile(HMETAFILE metafile)
{
    HGLOBAL source = GlobalOfMetaFile(metafile);
    if (metafile == nullptr || GlobalSize(source) < MetafileHeaderBytes)
        return nullptr;
    const BYTE* bits = static_cast<const BYTE*>(GlobalLock(source));
    if (bits == nullptr)
        return nullptr;
    // Both header words are stored low byte first: bytes 01 00 09 00 give type 1 and a header of 9
    // words, which matches the 18 bytes required.
    WORD type = WORD(bits[0] | (bits[1] << 8)), headerWords = WORD(bits[2] | (bits[3] << 8));
    GlobalUnlock(source);
    if ((type != 1 && type != 2) || headerWords != MetafileHeaderBytes / 2)
        return nullptr;
    return MetaFileOfGlobal(DuplicateGlobalBlock(source));
}

} // namespace

// A scalable picture can be fitted to the rectangle during playback. One in a fixed mapping mode
// cannot, so methods 0 and 3 render it at screen size and stretch the result, as in method 0 on
// the screen, which gives TargetBitmapStretched. An unknown method gives None, and Draw then
// paints nothing.
MetafilePicture::DrawPath MetafilePicture::ChooseDrawPath(int method, bool scalable, bool printing)
{
    switch (method)
    {
    case 0:
        if (scalable)
            return DrawPath::Play;
        return printing ? DrawPath::ScreenSizeDib : DrawPath::TargetBitmapStretched;
    case 1:
        return scalable ? DrawPath::DeviceSizeDib : DrawPath::ScreenSizeDib;
    case 2:
        return DrawPath::ScreenSizeDib;
    case 3:
        return scalable ? DrawPath::TargetBitmap : DrawPath::TargetBitmapStretched;
    default:
        return DrawPath::None;
    }
}

// Frees the metafile with the record, so an adopted record must not be freed by its former holder,
// and handles returned by Description are good only while the picture lives.
MetafilePicture::~MetafilePicture()
{
    if (record != nullptr && record->hMF != nullptr)
        GlobalFree(GlobalOfMetaFile(record->hMF));
    delete record;
}

MetafilePicture* MetafilePicture::Adopt(METAFILEPICT* adopted)
{
    return new MetafilePicture(adopted);
}

MetafilePicture* MetafilePicture::Adopt(const MetafileDescription& description)
{
    return new MetafilePicture(new METAFILEPICT{description.mappingMode, description.xExtent, description.yExtent,
                                                MetaFileOfGlobal(description.metafile)});
}

MetafileDescription MetafilePicture::Description() const
{
    return MetafileDescription{record->mm, record->xExt, record->yExt, GlobalOfMetaFile(record->hMF)};
}

// Returns a picture even when duplication fails; its hMF is then null, so callers have to check
// validity.
MetafilePicture* MetafilePicture::Copy(const MetafilePicture* picture)
{
    auto* copy = new METAFILEPICT{picture->record->mm, picture->record->xExt, picture->record->yExt, nullptr};
    copy->hMF = DuplicateMetafile(picture->record->hMF);
    return new MetafilePicture(copy);
}

METAFILEPICT* CopyMetafilePictFromGlobal(HGLOBAL handle)
{
    if (GlobalSize(handle) < sizeof(METAFILEPICT))
        return nullptr;
    const auto* source = static_cast<const METAFILEPICT*>(GlobalLock(handle));
    if (source == nullptr)
        return nullptr;
    // The record is copied out before unlocking, as the pointer may not be used afterwards. Until
    // the next step replaces it, hMF still names the source's metafile, which stays with its
    // owner.
    METAFILEPICT copied = *source;
    GlobalUnlock(handle);
    copied.hMF = DuplicateMetafile(copied.hMF);
    if (copied.hMF == nullptr)
        return nullptr;
    return new METAFILEPICT(copied);
}

// These two mapping modes are the ones in which GDI honours a viewport extent; in the others the
// size is fixed by the units.
bool MetafilePicture::IsScalable() const
{
    return record != nullptr && (record->mm == MM_ISOTROPIC || record->mm == MM_ANISOTROPIC);
}

void MetafilePicture::SetupDC(HDC dc, int width, int height) const
{
    SetMapMode(dc, int(record->mm));
    // Extents can be negative, so magnitudes are compared. For the isotropic mode the larger
    // extent keeps its side and the other shrinks: a 300 by 300 box with extents 2000 by 1000
    // becomes 300 by 150. A zero extent skips this and so avoids dividing by zero, and the 64-bit
    // product cannot overflow.
    LONG x = record->xExt < 0 ? -record->xExt : record->xExt, y = record->yExt < 0 ? -record->yExt : record->yExt;
    if (record->mm == MM_ISOTROPIC && x != 0 && y != 0)
    {
        if (y < x)
            height = int(int64_t(height) * y / x);
        else
            width = int(int64_t(width) * x / y);
    }
    if (IsScalable())
        SetViewportExtEx(dc, width, height, nullptr);
}

// Returns a bitmap the caller must delete, or null for an empty size or a failed GDI call.
HBITMAP MetafilePicture::RenderToBitmap(HDC dc, int width, int height) const
{
    if (width <= 0 || height <= 0)
        return nullptr;
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    if (bitmap == nullptr)
        return nullptr;
    HDC memory = CreateCompatibleDC(dc);
    if (memory == nullptr)
    {
        DeleteObject(bitmap);
        return nullptr;
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    RECT whole{0, 0, width, height};
    // A new bitmap's contents are undefined, so it is whitened first. This comes before SetupDC
    // because the rectangle is in pixels, which a changed mapping mode would reinterpret.
    FillRect(memory, &whole, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetupDC(memory, width, height);
    SetTextAlign(memory, TA_LEFT);
    PlayMetaFile(memory, record->hMF);
    // The bitmap has to leave this DC before the DC goes, so that the caller can select it into
    // another.
    SelectObject(memory, old);
    DeleteDC(memory);
    return bitmap;
}

void MetafilePicture::Draw(PageDrawContext* context, const IntRect& rect)
{
    if (!IsValid())
        return;
    HDC dc = context->GetDC();
    if (dc == nullptr)
        return;
    RECT device = context->ToDeviceRect(rect);
    bool printing = context->IsPrinting();
    DrawPath path = ChooseDrawPath(printing ? PrinterMetafile : DisplayMetafile, IsScalable(), printing);
    if (path == DrawPath::None)
        return;
    if (path == DrawPath::Play)
    {
        // Playback and setup change the mapping mode, origin, alignment and background mode;
        // saving and restoring keeps these from affecting whatever is drawn next.
        SaveDC(dc);
        SetupDC(dc, device.right - device.left, device.bottom - device.top);
        // Moves the metafile's origin to the rectangle's corner, since SetupDC sets just the
        // mapping mode and extent.
        SetViewportOrgEx(dc, device.left, device.top, nullptr);
        SetTextAlign(dc, TA_LEFT);
        SetBkMode(dc, OPAQUE);
        PlayMetaFile(dc, record->hMF);
        RestoreDC(dc, -1);
        return;
    }
    RECT screen = context->ToDeviceRectWith(&ScreenMapping, rect);
    // When no bitmap could be made or transferred, the area is left white.
    if (!DrawThroughBitmap(dc, device, screen, path))
        FillRect(dc, &device, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

bool MetafilePicture::DrawThroughBitmap(HDC dc, const RECT& device, const RECT& screen, DrawPath path)
{
    int deviceWidth = device.right - device.left, deviceHeight = device.bottom - device.top;
    int screenWidth = screen.right - screen.left, screenHeight = screen.bottom - screen.top;
    bool targetBitmap = path == DrawPath::TargetBitmap || path == DrawPath::TargetBitmapStretched;
    bool atDeviceSize = path == DrawPath::TargetBitmap || path == DrawPath::DeviceSizeDib;
    // The render size follows the path: the device-size paths need no scaling afterwards, while
    // the others render at screen size and are stretched to the device rectangle.
    int width = atDeviceSize ? deviceWidth : screenWidth, height = atDeviceSize ? deviceHeight : screenHeight;

    // The bitmap matches the DC it is made from: the target itself for a direct blit, otherwise
    // the screen. Just the screen DC is obtained here, so just that one is released at the end.
    HDC renderDC = targetBitmap ? dc : GetDC(nullptr);
    if (renderDC == nullptr)
        return false;
    HBITMAP bitmap = RenderToBitmap(renderDC, width, height);
    bool drawn = false;
    if (bitmap != nullptr && targetBitmap)
    {
        HDC memory = CreateCompatibleDC(dc);
        if (memory != nullptr)
        {
            HGDIOBJ old = SelectObject(memory, bitmap);
            drawn = path == DrawPath::TargetBitmap
                        ? BitBlt(dc, device.left, device.top, width, height, memory, 0, 0, SRCCOPY) != 0
                        : StretchBlt(dc, device.left, device.top, deviceWidth, deviceHeight, memory, 0, 0, width, height,
                                     SRCCOPY) != 0;
            SelectObject(memory, old);
            DeleteDC(memory);
        }
    }
    else if (bitmap != nullptr)
    {
        // A bitmap made for the screen may not suit the target device, so its pixels travel as a
        // device-independent block, freed below whether or not it could be locked.
        HGLOBAL dib = BitmapToPackedDib(bitmap);
        const BYTE* data = dib != nullptr ? static_cast<const BYTE*>(GlobalLock(dib)) : nullptr;
        if (data != nullptr)
        {
            drawn = path == DrawPath::DeviceSizeDib
                        ? SetPackedDibToDevice(dc, device.left, device.top, width, height, data, 0, 0) != 0
                        : StretchPackedDib(dc, device, data, RECT{0, 0, width, height}, SRCCOPY) != 0;
            GlobalUnlock(dib);
        }
        if (dib != nullptr)
            GlobalFree(dib);
    }
    if (bitmap != nullptr)
        DeleteObject(bitmap);
    if (!targetBitmap)
        ReleaseDC(nullptr, renderDC);
    return drawn;
}

bool MetafilePicture::CopyToClipboard() const
{
    if (!IsValid())
        return false;
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
    if (handle == nullptr)
        return false;
    // The clipboard gets its own duplicate, so this picture can be deleted later without affecting
    // it.
    HMETAFILE metafile = DuplicateMetafile(record->hMF);
    if (metafile == nullptr)
    {
        GlobalFree(handle);
        return false;
    }
    *static_cast<METAFILEPICT*>(GlobalLock(handle)) = METAFILEPICT{record->mm, record->xExt, record->yExt, metafile};
    GlobalUnlock(handle);
    if (!OpenClipboard(MainFrameHandle))
    {
        DeleteMetaFile(metafile);
        GlobalFree(handle);
        return false;
    }
    SetClipboardOpenFlag(1);
    EmptyClipboard();
    bool given = SetClipboardData(CF_METAFILEPICT, handle) != nullptr;
    // A successful SetClipboardData passes the block and the metafile inside it to the system, so
    // they are freed here just on failure. The metafile is a separate object and needs its own
    // delete.
    if (!given)
    {
        DeleteMetaFile(metafile);
        GlobalFree(handle);
    }
    CloseClipboard();
    SetClipboardOpenFlag(0);
    return given;
}
