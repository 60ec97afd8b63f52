#pragma once
// The description of one frame's content in a layout blueprint: its content type, its margins and
// what that type needs to make the frame again. An item captured from a frame borrows the frame's
// picture data and must not outlive it; an item read from a stream owns its data.

#include <cstdint>

#include "document/FrameMargins.h"
#include "platform/win32/Types.h"

class ContentStream;
class Frame;
class MemoryBlock;

class BlueprintItem
{
public:
    static constexpr uint16_t ChunkTagSd = 0x7364;
    static constexpr uint16_t ChunkVersion = 5;
    // Picture data beyond this is not taken from a stream: such an item becomes a lost picture.
    static constexpr uint32_t MaxDataSize = 0x10000000;

    explicit BlueprintItem(int32_t kind);
    BlueprintItem(const BlueprintItem&) = delete;
    BlueprintItem& operator=(const BlueprintItem&) = delete;
    // Releases owned picture data.
    ~BlueprintItem();

    static BlueprintItem* FromFrame(Frame* frame);
    static BlueprintItem* Placeholder(uint8_t lost);

    void Write(ContentStream* stream) const;
    // Null on a stream error; an item whose content cannot be restored is a lost placeholder.
    static BlueprintItem* Read(ContentStream* stream, uint16_t blueprintVersion);

    int32_t Kind() const { return kind_; }
    const FrameMargins& Margins() const { return margins_; }
    int32_t TopMargin() const { return margins_.top; }
    int32_t BottomMargin() const { return margins_.bottom; }
    int32_t LeftMargin() const { return margins_.left; }
    int32_t RightMargin() const { return margins_.right; }
    void SetMargins(const FrameMargins& margins) { margins_ = margins; }

    int32_t Placement() const { return placement_; }
    void SetPlacement(int32_t placement) { placement_ = placement; }
    int32_t Pattern() const { return pattern_; }
    void SetPattern(int32_t pattern) { pattern_ = pattern; }

    // Bitmap data: the block and the bytes of it that belong to the picture.
    MemoryBlock* DataBlock() const { return block_; }
    uint32_t Size() const { return size_; }
    bool IsBorrowed() const { return borrowed_ != 0; }
    void SetBitmapData(MemoryBlock* block, uint32_t size, bool borrowed);

    // Metafile: mapping mode, extents and the metafile bits in a global memory block.
    int32_t MappingMode() const { return mappingMode_; }
    int32_t XExtent() const { return xExtent_; }
    int32_t YExtent() const { return yExtent_; }
    HGLOBAL MetafileBits() const { return metafile_; }
    void SetMetafileData(int32_t mappingMode, int32_t xExtent, int32_t yExtent, HGLOBAL bits, uint32_t size,
                         bool borrowed);

    bool IsLost() const { return lost_ != 0; }
    void SetLost(uint8_t lost) { lost_ = lost; }

private:
    void ReleaseData();
    bool ReadKindData(ContentStream* stream, uint16_t recordVersion);
    bool ReadBitmapBits(ContentStream* stream);
    bool ReadMetafileBits(ContentStream* stream);

    int32_t kind_;
    FrameMargins margins_;
    int32_t placement_ = 0;
    int32_t pattern_ = 0;
    MemoryBlock* block_ = nullptr;
    uint32_t size_ = 0;
    uint8_t borrowed_ = 0;
    int32_t mappingMode_ = 0;
    int32_t xExtent_ = 0;
    int32_t yExtent_ = 0;
    HGLOBAL metafile_ = nullptr;
    uint8_t lost_ = 0;
};
