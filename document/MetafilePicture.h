#pragma once
// PLACEHOLDER until metafile pictures are built: a metafile (a global memory block) with its
// mapping mode and extents. Drawing and the clipboard do nothing yet.

#include <cstdint>

#include "foundation/IntRect.h"
#include "platform/win32/Types.h"

class PageDrawContext;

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
    MetafilePicture(const MetafilePicture&) = delete;
    MetafilePicture& operator=(const MetafilePicture&) = delete;
    // Frees the metafile.
    ~MetafilePicture();

    // Takes over the description and its metafile.
    static MetafilePicture* Adopt(const MetafileDescription& description);
    // The same mapping mode and extents with a duplicate of the metafile; the copy is not valid
    // when the duplicate could not be made.
    static MetafilePicture* Copy(const MetafilePicture* picture);

    bool IsValid() const { return record_.metafile != nullptr; }
    const MetafileDescription& Description() const { return record_; }

    void Draw(PageDrawContext* context, const IntRect& rect);
    void CopyToClipboard();

private:
    explicit MetafilePicture(const MetafileDescription& description) : record_(description) {}

    MetafileDescription record_;
};
