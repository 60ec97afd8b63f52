#include "document/MetafilePicture.h"

#include "document/DibPicture.h"
#include "platform/win32/GlobalMemory.h"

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
    description.metafile = DuplicateGlobalBlock(picture->record_.metafile);
    return new MetafilePicture(description);
}

void MetafilePicture::Draw(PageDrawContext*, const IntRect&) {}

void MetafilePicture::CopyToClipboard() {}
