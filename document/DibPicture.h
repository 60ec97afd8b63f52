#pragma once
// PLACEHOLDER until bitmap pictures are built: a packed device-independent bitmap held in a
// memory block. Drawing and the clipboard do nothing yet.

#include <cstdint>

#include "foundation/IntRect.h"
#include "platform/win32/Types.h"

class MemoryBlock;
class PageDrawContext;

// A new movable global block holding a copy of the given one; null when none can be had.
HGLOBAL DuplicateGlobalBlock(HGLOBAL source);

class DibPicture
{
public:
    DibPicture() = default;
    DibPicture(const DibPicture&) = delete;
    DibPicture& operator=(const DibPicture&) = delete;
    ~DibPicture();

    // A copy of the first size bytes of the block; an empty picture when there is nothing to copy.
    static DibPicture* CreateFromBlock(const MemoryBlock* block, uint32_t size);
    static DibPicture* CopyFrom(const DibPicture* picture);

    bool IsValid() const { return block_ != nullptr; }
    MemoryBlock* Block() const { return block_; }
    uint32_t Size() const { return size_; }

    void Draw(PageDrawContext* context, const IntRect& rect);
    void CopyToClipboard();

private:
    MemoryBlock* block_ = nullptr;
    uint32_t size_ = 0;
};
