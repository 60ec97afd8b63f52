#pragma once
// A Windows metafile with its METAFILEPICT description (mapping mode and extents), as the
// clipboard's CF_METAFILEPICT carries it, drawn by playing it or through a bitmap as the
// settings `display-metafile` and `printer-metafile` choose.

#include "foundation/IntRect.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/Metafile.h"

#include <cstdint>

class PageDrawContext;

// The picture's description as layout blueprints keep it (their items store the four values).
struct MetafileDescription
{
    int32_t mappingMode = 0;
    int32_t xExtent = 0;
    int32_t yExtent = 0;
    HGLOBAL metafile = nullptr;
};

class MetafilePicture
{
public:
    // The ways a metafile reaches the device, after the method's fallbacks.
    enum class DrawPath
    {
        None,
        Play,                    // method 0: played into the target
        TargetBitmap,            // method 3: a bitmap like the target's, at the device size
        TargetBitmapStretched,   // method 3 unscalable: at the screen size, stretched
        DeviceSizeDib,           // method 1: a screen bitmap at the device size, set as a DIB
        ScreenSizeDib,           // method 2: a screen bitmap at the screen size, stretched as a DIB
    };
    static DrawPath ChooseDrawPath(int method, bool scalable, bool printing);

    ~MetafilePicture();
    MetafilePicture(const MetafilePicture&) = delete;
    MetafilePicture& operator=(const MetafilePicture&) = delete;

    // Takes over the record and its metafile.
    static MetafilePicture* Adopt(METAFILEPICT* record);
    static MetafilePicture* Adopt(const MetafileDescription& description);
    // Same mapping and extents with a duplicate of the metafile; not valid when that failed.
    static MetafilePicture* Copy(const MetafilePicture* picture);

    bool IsValid() const { return record != nullptr && record->hMF != nullptr; }
    bool IsScalable() const;
    const METAFILEPICT* Record() const { return record; }
    MetafileDescription Description() const;

    void Draw(PageDrawContext* context, const IntRect& rect);
    // True when the picture reached the clipboard.
    bool CopyToClipboard() const;

    void SetupDC(HDC dc, int width, int height) const;
    // A bitmap like the DC's holding the metafile played at that size on white; none when it
    // cannot be made.
    HBITMAP RenderToBitmap(HDC dc, int width, int height) const;

private:
    explicit MetafilePicture(METAFILEPICT* adopted) : record(adopted) {}
    bool DrawThroughBitmap(HDC dc, const RECT& device, const RECT& screen, DrawPath path);

    METAFILEPICT* record;  // owned, with its metafile
};

// A new record copied from a global METAFILEPICT, with its own duplicate of the metafile; none
// when the block cannot be locked, is too short, or its metafile cannot be copied or is none.
METAFILEPICT* CopyMetafilePictFromGlobal(HGLOBAL handle);
