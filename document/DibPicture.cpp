#include "document/DibPicture.h"

#include <cstring>

#include "foundation/MemoryBlock.h"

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
