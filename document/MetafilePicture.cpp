#include "document/MetafilePicture.h"

#include <cstring>

#include "platform/win32/GlobalMemory.h"

namespace {

HGLOBAL DuplicateBlock(HGLOBAL source)
{
    if (!source)
        return nullptr;
    const SIZE_T size = GlobalSize(source);
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!copy)
        return nullptr;
    void* from = GlobalLock(source);
    void* to = GlobalLock(copy);
    if (!from || !to)
    {
        if (from)
            GlobalUnlock(source);
        if (to)
            GlobalUnlock(copy);
        GlobalFree(copy);
        return nullptr;
    }
    std::memcpy(to, from, size);
    GlobalUnlock(copy);
    GlobalUnlock(source);
    return copy;
}

} // namespace

MetafilePicture::~MetafilePicture()
{
    if (record_.metafile)
        GlobalFree(record_.metafile);
}

MetafilePicture* MetafilePicture::Adopt(const MetafileDescription& description)
{
    return new MetafilePicture(description);
}

MetafilePicture* MetafilePicture::Copy(const MetafilePicture* picture)
{
    MetafileDescription description = picture->record_;
    description.metafile = DuplicateBlock(picture->record_.metafile);
    return new MetafilePicture(description);
}

void MetafilePicture::Draw(PageDrawContext*, const IntRect&) {}

void MetafilePicture::CopyToClipboard() {}
