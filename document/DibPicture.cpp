#include "document/DibPicture.h"

#include <cstring>

#include "foundation/MemoryBlock.h"
#include "platform/win32/GlobalMemory.h"

HGLOBAL DuplicateGlobalBlock(HGLOBAL source)
{
    if (!source)
        return nullptr;
    const SIZE_T size = GlobalSize(source);
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!copy)
        return nullptr;
    void* from = GlobalLock(source);
    void* to = GlobalLock(copy);
    if (from && to)
        std::memcpy(to, from, size);
    if (from)
        GlobalUnlock(source);
    if (to)
        GlobalUnlock(copy);
    if (!from || !to)
    {
        GlobalFree(copy);
        return nullptr;
    }
    return copy;
}

DibPicture::~DibPicture()
{
    delete block_;
}

DibPicture* DibPicture::CreateFromBlock(const MemoryBlock* block, uint32_t size)
{
    DibPicture* picture = new DibPicture;
    if (!block || !block->Data() || size == 0 || size > block->Size())
        return picture;
    MemoryBlock* copy = CreateMemoryBlock(size);
    if (!copy || !copy->Data())
    {
        delete copy;
        return picture;
    }
    std::memcpy(copy->Data(), block->Data(), size);
    picture->block_ = copy;
    picture->size_ = size;
    return picture;
}

DibPicture* DibPicture::CopyFrom(const DibPicture* picture)
{
    return CreateFromBlock(picture->block_, picture->size_);
}

void DibPicture::Draw(PageDrawContext*, const IntRect&) {}

void DibPicture::CopyToClipboard() {}
