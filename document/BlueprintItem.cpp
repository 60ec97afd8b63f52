/*
 * Holds the content of one frame apart from the frame itself: a kind, margins and the data that
 * kind needs. FromFrame borrows bitmap and metafile memory from the frame's picture, while Read
 * allocates its own, and borrowed_ decides whether ReleaseData frees it. Write stores the current
 * form as a chunk. Read accepts several record versions, first the head and then, through
 * ReadKindData, the part that depends on the kind. Data that cannot be held in memory is skipped
 * and a placeholder takes the item's place, so the items after it can still be read.
 */
#include "document/BlueprintItem.h"

#include "document/DibPicture.h"
#include "document/FillFrame.h"
#include "document/Frame.h"
#include "document/MetafileFrame.h"
#include "document/MetafilePicture.h"
#include "document/PictureFrame.h"
#include "document/TextFrame.h"
#include "foundation/ContentStream.h"
#include "foundation/MemoryBlock.h"
#include "platform/win32/GlobalMemory.h"

namespace {

// Byte counts of the two stored metafile descriptions. The short one is read as three 16-bit
// numbers, the long one as three 32-bit numbers; the bytes after them are ignored.
constexpr uint32_t MetafileShortDescription = 8;
constexpr uint32_t MetafileLongDescription = 16;

// Puts the number together byte by byte, lowest first, so neither alignment nor the byte order of
// the machine matters. The bytes 10 27 00 00 (hex) give 0x2710, which is 10000.
uint32_t Le32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

int16_t Le16(const uint8_t* bytes)
{
    // The result is signed: the bytes FF FF give -1. A caller that wants 65535 has to cast it back
    // to unsigned.
    return static_cast<int16_t>(bytes[0] | bytes[1] << 8);
}

void PutLe32(uint8_t* bytes, uint32_t value)
{
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
    bytes[2] = static_cast<uint8_t>(value >> 16);
    bytes[3] = static_cast<uint8_t>(value >> 24);
}

// Margins stored as four 32-bit numbers after the kind in the early fixed records.
FrameMargins MarginsAt(const uint8_t* bytes)
{
    return FrameMargins(static_cast<int32_t>(Le32(bytes)), static_cast<int32_t>(Le32(bytes + 4)),
                        static_cast<int32_t>(Le32(bytes + 8)), static_cast<int32_t>(Le32(bytes + 12)));
}

// A byte string of any length up to the capacity; its length, or 0 on an error.
uint32_t ReadBlobUpTo(ContentStream* stream, uint8_t* buffer, uint32_t capacity)
{
    bool isString = false;
    // An empty string also gives 0, so the caller must ask the stream for an error and not go by
    // the result.
    const uint32_t length = stream->ReadUnsignedItem(&isString);
    if (stream->Error() != 0)
        return 0;
    if (length > capacity)
    {
        // Refused before any of the bytes are read, so the buffer is never written past its
        // capacity.
        stream->SetError(StreamTooLong);
        return 0;
    }
    if (stream->ReadRaw(buffer, length) < length)
    {
        if (stream->Error() == 0)
            stream->SetError(StreamEndsEarly);
        return 0;
    }
    return length;
}

// The length item of a byte string that must hold exactly size bytes; false (with the stream
// error a fixed-size read gives) when it holds another number.
bool ExpectLength(ContentStream* stream, uint32_t size)
{
    bool isString = false;
    const uint32_t length = stream->ReadUnsignedItem(&isString);
    if (stream->Error() != 0)
        return false;
    if (length != size)
    {
        // With size 100, a stored length of 120 gives StreamTooLong and one of 80 gives
        // StreamEndsEarly.
        stream->SetError(length > size ? StreamTooLong : StreamEndsEarly);
        return false;
    }
    return true;
}

} // namespace

BlueprintItem::BlueprintItem(int32_t kind) : kind_(kind) {}

BlueprintItem::~BlueprintItem()
{
    ReleaseData();
}

void BlueprintItem::ReleaseData()
{
    // Borrowed memory still belongs to the picture it came from, so only the item's pointers to it
    // are dropped.
    if (!borrowed_)
    {
        delete block_;
        if (metafile_)
            GlobalFree(metafile_);
    }
    block_ = nullptr;
    metafile_ = nullptr;
    size_ = 0;
    // Back to the owning state, which is what the read methods rely on when they store memory of
    // their own.
    borrowed_ = 0;
}

void BlueprintItem::SetBitmapData(MemoryBlock* block, uint32_t size, bool borrowed)
{
    // The old data goes first, so the new block must not be one that the item already owns. Unless
    // borrowed is set, the item deletes the new block later.
    ReleaseData();
    block_ = block;
    size_ = size;
    borrowed_ = borrowed ? 1 : 0;
}

void BlueprintItem::SetMetafileData(int32_t mappingMode, int32_t xExtent, int32_t yExtent, HGLOBAL bits,
                                    uint32_t size, bool borrowed)
{
    ReleaseData();
    mappingMode_ = mappingMode;
    xExtent_ = xExtent;
    yExtent_ = yExtent;
    metafile_ = bits;
    size_ = size;
    borrowed_ = borrowed ? 1 : 0;
}

// The lost value tells two cases apart: Read passes 1 for data that had to be skipped, while an
// unknown kind gets 0 in ReadKindData.
BlueprintItem* BlueprintItem::Placeholder(uint8_t lost)
{
    BlueprintItem* item = new BlueprintItem(ContentPlaceholder);
    item->lost_ = lost;
    return item;
}

BlueprintItem* BlueprintItem::FromFrame(Frame* frame)
{
    BlueprintItem* item = new BlueprintItem(frame->ContentType());
    item->margins_ = frame->GetMargins();
    switch (frame->ContentType())
    {
    case ContentText:
        item->placement_ = static_cast<TextFrame*>(frame)->GetTextPlacement();
        break;
    case ContentFill:
        item->pattern_ = static_cast<FillFrame*>(frame)->Pattern();
        break;
    case ContentBitmap:
        // The item only points at the picture's block, so the picture must outlive it. Without a
        // picture the item stays empty and is written with size 0.
        if (DibPicture* picture = static_cast<PictureFrame*>(frame)->Picture())
            item->SetBitmapData(picture->Block(), picture->Size(), true);
        break;
    case ContentMetafile:
        if (MetafilePicture* picture = static_cast<MetafileFrame*>(frame)->Picture())
        {
            const MetafileDescription& description = picture->Description();
            // GlobalSize answers the size of the allocated block, which Windows may have rounded
            // up beyond the size asked for.
            const SIZE_T size = description.metafile ? GlobalSize(description.metafile) : 0;
            item->SetMetafileData(description.mappingMode, description.xExtent, description.yExtent,
                                  description.metafile, static_cast<uint32_t>(size), true);
        }
        break;
    case ContentPageBody:
        break;
    default:
        item->lost_ = 0;
        break;
    }
    return item;
}

void BlueprintItem::Write(ContentStream* stream) const
{
    stream->BeginChunk(ChunkTagSd, ChunkVersion);
    stream->WriteUnsigned(static_cast<uint32_t>(kind_));
    stream->WriteInt16(margins_.top);
    stream->WriteInt16(margins_.bottom);
    stream->WriteInt16(margins_.left);
    stream->WriteInt16(margins_.right);
    // After an error the chunk is left unended; the stream's error tells the caller that the
    // record is no good.
    if (stream->Error() != 0)
        return;
    switch (kind_)
    {
    case ContentText:
        stream->WriteSigned(placement_);
        break;
    case ContentFill:
        stream->WriteUnsigned(static_cast<uint32_t>(pattern_));
        break;
    case ContentBitmap:
    {
        // The size is stored only if the block really holds that many bytes. Otherwise the record
        // says 0, and nothing is read past the end of the block.
        const bool present = block_ && block_->Data() && size_ <= block_->Size();
        const uint32_t size = present ? size_ : 0;
        // The size goes out twice, as a number and as the length of the byte string. ExpectLength
        // compares the two on reading.
        stream->WriteUInt32(size);
        if (stream->Error() == 0)
            stream->WriteLargeBlob(present ? block_->Data() : nullptr, size);
        break;
    }
    case ContentMetafile:
    {
        // The memory handle means nothing outside this process, so none is stored.
        uint8_t description[MetafileLongDescription] = {};
        PutLe32(description, static_cast<uint32_t>(mappingMode_));
        PutLe32(description + 4, static_cast<uint32_t>(xExtent_));
        PutLe32(description + 8, static_cast<uint32_t>(yExtent_));
        stream->WriteBlob(description, MetafileLongDescription);
        // The memory stays locked until the bytes are written, as the pointer holds only that
        // long. If the lock fails, size 0 is stored and there is nothing to unlock.
        const void* bits = metafile_ ? GlobalLock(metafile_) : nullptr;
        const uint32_t size = bits && size_ <= GlobalSize(metafile_) ? size_ : 0;
        if (stream->Error() == 0)
            stream->WriteUInt32(size);
        if (stream->Error() == 0)
            stream->WriteLargeBlob(bits, size);
        if (bits)
            GlobalUnlock(metafile_);
        break;
    }
    default:
        break;
    }
    if (stream->Error() != 0)
        return;
    stream->EndChunk();
}

// Null means that the stream failed. A record that is intact but whose data could not be kept
// gives a placeholder instead.
BlueprintItem* BlueprintItem::Read(ContentStream* stream, uint16_t blueprintVersion)
{
    // Blueprints before version 2 have no chunk around the item and so no record version; 1 stands
    // for them and selects the early layouts.
    uint16_t recordVersion = 1;
    const bool chunked = blueprintVersion >= 2;
    if (chunked)
    {
        stream->EnterChunk(ChunkTagSd, &recordVersion);
        if (stream->Error() != 0)
            return nullptr;
    }
    int32_t kind = 0;
    FrameMargins margins;
    if (recordVersion >= 3)
    {
        kind = static_cast<int32_t>(stream->ReadUInt32());
        margins.top = stream->ReadInt16();
        margins.bottom = stream->ReadInt16();
        margins.left = stream->ReadInt16();
        margins.right = stream->ReadInt16();
    }
    else
    {
        // The early head holds the kind in its first two bytes. Margins are not part of it and
        // come, where they are read at all, from the record of the kind.
        uint8_t head[4] = {};
        stream->ReadBlob(head, sizeof head);
        kind = static_cast<uint16_t>(Le16(head));
    }
    if (stream->Error() != 0)
        return nullptr;

    BlueprintItem* item = new BlueprintItem(kind);
    // Set before the kind data is read, because the early records for text, fill and page body
    // replace these margins.
    item->margins_ = margins;
    const bool made = item->ReadKindData(stream, recordVersion);
    // The chunk is left even when the data was skipped, so that the stream stands behind this item
    // for the next one.
    if (stream->Error() == 0 && chunked)
        stream->LeaveChunk();
    if (stream->Error() != 0)
    {
        delete item;
        return nullptr;
    }
    if (!made)
    {
        delete item;
        return Placeholder(1);
    }
    return item;
}

// False with a stream error means a broken record. False without one means that the bits were
// skipped, and Read then makes a placeholder.
bool BlueprintItem::ReadKindData(ContentStream* stream, uint16_t recordVersion)
{
    const bool early = recordVersion <= 2;
    switch (kind_)
    {
    case ContentText:
        placement_ = 0;
        if (early)
        {
            uint8_t record[20] = {};
            stream->ReadBlob(record, sizeof record);
            margins_ = MarginsAt(record + 4);
        }
        else if (recordVersion >= 4 && recordVersion <= 5)
        {
            // Version 3 keeps the 0 set above, versions 4 and 5 take the stored number, and later
            // ones get PlacementAdjusted without reading it.
            placement_ = stream->ReadInt32();
        }
        else if (recordVersion > 5)
        {
            placement_ = PlacementAdjusted;
        }
        return stream->Error() == 0;
    case ContentFill:
        if (early)
        {
            uint8_t record[24] = {};
            stream->ReadBlob(record, sizeof record);
            margins_ = MarginsAt(record + 4);
            // The four margins fill bytes 4 to 19, so the pattern follows at byte 20.
            pattern_ = static_cast<int32_t>(Le32(record + 20));
        }
        else
        {
            pattern_ = static_cast<int32_t>(stream->ReadUInt32());
        }
        return stream->Error() == 0;
    case ContentBitmap:
        if (early)
        {
            uint8_t record[28] = {};
            stream->ReadBlob(record, sizeof record);
            size_ = Le32(record + 24);
        }
        else
        {
            size_ = stream->ReadUInt32();
        }
        if (stream->Error() != 0)
            return false;
        return ReadBitmapBits(stream);
    case ContentPageBody:
        if (early)
        {
            uint8_t record[20] = {};
            stream->ReadBlob(record, sizeof record);
            margins_ = MarginsAt(record + 4);
        }
        return stream->Error() == 0;
    case ContentMetafile:
    {
        if (early)
        {
            uint8_t record[32] = {};
            stream->ReadBlob(record, sizeof record);
            // In the early record the three numbers are 16 bits wide, at bytes 20, 22 and 24, and
            // the size lies at byte 28.
            mappingMode_ = Le16(record + 20);
            xExtent_ = Le16(record + 22);
            yExtent_ = Le16(record + 24);
            size_ = Le32(record + 28);
        }
        else
        {
            // Version 5 is written with the long description; the earlier ones hold the short one.
            uint8_t description[MetafileLongDescription] = {};
            const uint32_t length = ReadBlobUpTo(stream, description, sizeof description);
            if (stream->Error() != 0)
                return false;
            // Length 8 is accepted up to version 5 and length 16 from version 5 on, so version 5
            // may hold either.
            const bool shortForm = length == MetafileShortDescription && recordVersion <= 5;
            const bool longForm = length == MetafileLongDescription && recordVersion >= 5;
            if (shortForm)
            {
                mappingMode_ = Le16(description);
                xExtent_ = Le16(description + 2);
                yExtent_ = Le16(description + 4);
            }
            else if (longForm)
            {
                mappingMode_ = static_cast<int32_t>(Le32(description));
                xExtent_ = static_cast<int32_t>(Le32(description + 4));
                yExtent_ = static_cast<int32_t>(Le32(description + 8));
            }
            else
            {
                // Picks the error by comparing with one expected length. In version 6 a length of
                // 8 is below 16 and gives StreamEndsEarly; in version 4 a length of 12 is above 8
                // and gives StreamTooLong.
                const uint32_t expected = recordVersion <= 5 ? MetafileShortDescription : MetafileLongDescription;
                stream->SetError(length < expected ? StreamEndsEarly : StreamTooLong);
                return false;
            }
            size_ = stream->ReadUInt32();
        }
        if (stream->Error() != 0)
            return false;
        return ReadMetafileBits(stream);
    }
    default:
        // A kind this code does not know becomes a placeholder and counts as read, so Read goes on
        // normally.
        kind_ = ContentPlaceholder;
        lost_ = 0;
        return true;
    }
}

bool BlueprintItem::ReadBitmapBits(ContentStream* stream)
{
    if (!ExpectLength(stream, size_))
        return false;
    MemoryBlock* block = size_ <= MaxDataSize ? CreateMemoryBlock(size_) : nullptr;
    if (!block || !block->Data())
    {
        delete block;
        // Too much data or a failed allocation is not a stream error. Skipping the bytes keeps the
        // stream in step, and Read answers with a placeholder.
        stream->SkipBytes(size_);
        size_ = 0;
        return false;
    }
    if (stream->ReadRaw(block->Data(), size_) < size_)
    {
        delete block;
        if (stream->Error() == 0)
            stream->SetError(StreamEndsEarly);
        return false;
    }
    // Stored only after a full read. On the failure paths above the block is already deleted, and
    // the item's destructor must not find it again.
    block_ = block;
    borrowed_ = 0;
    return true;
}

bool BlueprintItem::ReadMetafileBits(ContentStream* stream)
{
    if (!ExpectLength(stream, size_))
        return false;
    // Size 0 leads to the skip below as well: Windows answers it with a discarded block that
    // cannot be locked. A metafile written without bits therefore comes back as a placeholder.
    HGLOBAL bits = size_ <= MaxDataSize ? GlobalAlloc(GHND, size_) : nullptr;
    void* target = bits ? GlobalLock(bits) : nullptr;
    if (!target)
    {
        if (bits)
            GlobalFree(bits);
        stream->SkipBytes(size_);
        size_ = 0;
        return false;
    }
    const uint32_t read = stream->ReadRaw(target, size_);
    // Unlocked before the result is judged, so the handle is free to be released on a short read
    // or kept unlocked by the item, as Write locks it for itself.
    GlobalUnlock(bits);
    if (read < size_)
    {
        GlobalFree(bits);
        if (stream->Error() == 0)
            stream->SetError(StreamEndsEarly);
        return false;
    }
    metafile_ = bits;
    borrowed_ = 0;
    return true;
}
