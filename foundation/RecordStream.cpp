/*
 * Turns integers, byte strings, strings and nested chunks into lead-byte items on a buffered byte
 * stream, and back. Writers choose the smallest form and pass it to PutItem; the typed integer
 * readers decode through DecodeItem, then check the range and report a misfit through Fail, giving
 * 0. Two members carry state between calls: error_, after which item reads yield 0 and consume
 * nothing, and endFlag_, set once a read has met the end byte of its chunk. Calls are paired:
 * BeginChunk with EndChunk, EnterChunk with LeaveChunk, and the stream header with the matching
 * finish call.
 */
#include "foundation/RecordStream.h"

#include "foundation/FileStream.h"
#include "foundation/MemoryManager.h"
#include "foundation/MemoryStream.h"

#include <cstring>
#include <limits>

namespace {

// Bit 0 tells an end from a begin, and that bit is all the readers test within the chunk range.
// The other two flags say which 16-bit words follow, the tag always before the version.
constexpr uint8_t LeadChunkBegin = 0x20;
constexpr uint8_t LeadChunkEnd = 0x21;
constexpr uint8_t ChunkHasVersion = 0x02;
constexpr uint8_t ChunkHasTag = 0x04;
// The string length is kept in 16 bits and counts the terminating 0.
constexpr uint32_t StringLengthMax = 0xFFFF;

bool IsChunkByte(uint8_t lead) { return lead >= 0x20 && lead < 0x40; }
bool IsItemByte(uint8_t lead) { return lead >= 0x40 && lead < 0x80; }

}  // namespace

RecordStream::RecordStream(ByteStream* stream) : BufferedStream(stream) {}

RecordStream::RecordStream(ByteStream* stream, bool ownsStream) : BufferedStream(stream, ownsStream) {}

std::unique_ptr<RecordStream> RecordStream::OpenMemory(MemoryBlock** block)
{
    return std::unique_ptr<RecordStream>(new RecordStream(new MemoryStream(block), true));
}

std::unique_ptr<RecordStream> RecordStream::OpenFile(FILE* file)
{
    return std::unique_ptr<RecordStream>(new RecordStream(new FileStream(file), true));
}

// --- writing items ---

namespace {

// One store of eight bytes in little-endian order, however many of them count.
void StoreWord(uint8_t* at, uint64_t word)
{
    for (int i = 0; i < 8; ++i)
        at[i] = (uint8_t)(word >> (8 * i));
}

}  // namespace

// Eight bytes are stored whatever the width, so the space Room gives must be writable that far;
// only 1 + width of them count. Unsigned 300 is stored as 42 2C 01.
void RecordStream::PutItem(uint8_t lead, uint32_t value, uint32_t width)
{
    StoreWord(Room(1 + width), lead | (uint64_t)value << 8);
}

void RecordStream::WriteUnsignedItem(uint32_t value, bool isString)
{
    uint8_t flag = isString ? LeadStringFlag : 0;
    if (value <= SmallMax)
        *Room(1) = (uint8_t)(LeadSmall | flag | value);
    else if (value < 0x100)
        PutItem(LeadWidth1 | flag, value, 1);
    else if (value <= 0xFFFF)
        PutItem(LeadWidth2 | flag, value, 2);
    else
        PutItem(LeadWidth4 | flag, value, 4);
}

// The width follows the signed range, so the same number can differ from its unsigned form: 200
// becomes 42 C8 00 here but 41 C8 there. A negative number never takes the small form: -1 becomes
// 41 FF.
void RecordStream::WriteSignedItem(int32_t value, bool isString)
{
    uint8_t flag = isString ? LeadStringFlag : 0;
    if (value >= 0 && (uint32_t)value <= SmallMax)
        *Room(1) = (uint8_t)(LeadSmall | flag | value);
    else if (value >= -128 && value <= 127)
        PutItem(LeadWidth1 | flag, (uint32_t)value, 1);
    else if (value >= -32768 && value <= 32767)
        PutItem(LeadWidth2 | flag, (uint32_t)value, 2);
    else
        PutItem(LeadWidth4 | flag, (uint32_t)value, 4);
}

// --- reading items ---

// Decoding runs once per item: it is kept inline in every reader.
[[gnu::always_inline]] inline bool RecordStream::DecodePayload(uint8_t lead, bool isSigned, uint32_t* value)
{
    // The small form carries its value in the lead byte, so no payload is read: 0x65 is 5, and
    // 0x75 a byte string of 5 bytes.
    if (lead >= LeadSmall && lead < 0x80)
    {
        *value = lead & 0x0F;
        return true;
    }
    // Chunk bytes and everything from 0x80 up are refused; what remains is 0x40 to 0x5F.
    if (lead < 0x40 || lead >= LeadSmall)
        return false;
    // Byte-string lengths are unsigned whichever decoder reads them.
    bool extendSign = isSigned && (lead & LeadStringFlag) == 0;
    // Only the low two bits choose the width.
    switch (lead & 3)
    {
    case 1:
    {
        uint8_t byte = ReadByte();
        *value = extendSign ? (uint32_t)(int32_t)(int8_t)byte : byte;
        return true;
    }
    case 2:
    {
        uint16_t word = ReadWord();
        *value = extendSign ? (uint32_t)(int32_t)(int16_t)word : word;
        return true;
    }
    case 3:
        *value = ReadDword();
        return true;
    // Low bits 00 name no width, so 0x40 or 0x54 is a bad lead byte.
    default:
        return false;
    }
}

[[gnu::always_inline]] inline uint32_t RecordStream::DecodeItem(bool isSigned, bool* isString)
{
    *isString = false;
    if (error_ != StreamOk || endFlag_)
        return 0;
    uint8_t lead = ReadByte();
    if (error_ != StreamOk)
        return 0;
    if (IsChunkByte(lead))
    {
        if (lead & 1)
        {
            // The end byte is consumed by now. The flag records that, so that SkipToEnd returns at
            // once and does not run on to the end of the enclosing chunk.
            endFlag_ = true;
            Fail(StreamChunkEnd);
        }
        else
        {
            Fail(StreamChunkNotItem);
        }
        return 0;
    }
    uint32_t value = 0;
    if (!DecodePayload(lead, isSigned, &value))
    {
        Fail(StreamBadLeadByte);
        return 0;
    }
    // The data may have ended inside the payload; a half-read value must not get out.
    if (error_ != StreamOk)
        return 0;
    *isString = (lead & LeadStringFlag) != 0;
    return value;
}

int32_t RecordStream::ReadSignedItem(bool* isString)
{
    return (int32_t)DecodeItem(true, isString);
}

uint32_t RecordStream::ReadUnsignedItem(bool* isString)
{
    return DecodeItem(false, isString);
}

uint32_t RecordStream::DecodeInteger(bool isSigned)
{
    bool isString;
    uint32_t value = DecodeItem(isSigned, &isString);
    if (isString)
    {
        Fail(StreamStringNotInteger);
        return 0;
    }
    return value;
}

namespace {

// Comparing in 64 bits keeps an unsigned 0xFFFFFFFF large and a signed -1 negative, so one test
// serves both decoders.
template <typename T>
bool Fits(int64_t value)
{
    return value >= std::numeric_limits<T>::min() && value <= std::numeric_limits<T>::max();
}

}  // namespace

// The signed decoder takes 41 C8 for -56, which is refused here; 200 passes as 42 C8 00, the form
// WriteSigned gives it.
uint8_t RecordStream::ReadInt8()
{
    int32_t value = (int32_t)DecodeInteger(true);
    if (!Fits<uint8_t>(value))
    {
        Fail(StreamTooWide);
        return 0;
    }
    return (uint8_t)value;
}

// Takes over when TakeCommonItem declines: near the end of the buffer, for wider forms and byte
// strings, and on errors. A number in a wider form than it needs still passes if its value fits.
uint8_t RecordStream::ReadUInt8Slow()
{
    uint32_t value = DecodeInteger(false);
    if (!Fits<uint8_t>(value))
    {
        Fail(StreamTooWide);
        return 0;
    }
    return (uint8_t)value;
}

int16_t RecordStream::ReadInt16()
{
    int32_t value = (int32_t)DecodeInteger(true);
    if (!Fits<int16_t>(value))
    {
        Fail(StreamTooWide);
        return 0;
    }
    return (int16_t)value;
}

uint16_t RecordStream::ReadUInt16Slow()
{
    bool isString;
    uint16_t value = ReadUInt16Item(&isString);
    if (isString)
    {
        Fail(StreamStringNotInteger);
        return 0;
    }
    return value;
}

uint16_t RecordStream::ReadUInt16Item(bool* isString)
{
    uint32_t value = DecodeItem(false, isString);
    if (!Fits<uint16_t>(value))
    {
        // The string flag is cleared with the value, so that ReadUInt16Slow does not report a
        // second error for the same item.
        Fail(StreamTooWide);
        *isString = false;
        return 0;
    }
    return (uint16_t)value;
}

int32_t RecordStream::ReadInt32()
{
    return (int32_t)DecodeInteger(true);
}

uint32_t RecordStream::ReadUInt32()
{
    return DecodeInteger(false);
}

// --- byte strings ---

void RecordStream::WriteBlob(const void* bytes, uint16_t n)
{
    WriteUnsignedItem(n, true);
    WriteBytes(bytes, n);
}

// Differs from WriteBlob in the 32-bit length and in sending the bytes through WriteRaw; the item
// on the stream has the same form.
void RecordStream::WriteLargeBlob(const void* bytes, uint32_t n)
{
    WriteUnsignedItem(n, true);
    WriteRaw(bytes, n);
}

void RecordStream::ReadBlob(void* buffer, uint32_t size)
{
    bool isString;
    uint32_t length = ReadUnsignedItem(&isString);
    if (error_ != StreamOk)
        return;
    // The buffer is filled before the failure is reported, and the rest of the string stays unread
    // in the stream.
    if (length > size)
    {
        ReadBytes(buffer, size);
        Fail(StreamTooLong);
        return;
    }
    ReadBytes(buffer, length);
    if (length < size)
        Fail(StreamEndsEarly);
}

void RecordStream::ReadBlobToBlock(void* block, uint32_t size)
{
    bool isString;
    uint32_t length = ReadUnsignedItem(&isString);
    if (error_ != StreamOk)
        return;
    // Never more than size bytes go into the block, whatever length the stream claims. A length of
    // 10 for a size of 4 reads 4 bytes, then fails as too long.
    uint32_t want = length < size ? length : size;
    if (ReadRaw(block, want) < want)
    {
        Fail(StreamEndsEarly);
        return;
    }
    if (length > size)
        Fail(StreamTooLong);
    else if (length < size)
        Fail(StreamEndsEarly);
}

void RecordStream::WriteString(const char* text)
{
    // Null is kept apart from the empty string: null writes length 0, while "" writes length 1 and
    // its terminating 0.
    if (text == nullptr)
    {
        WriteSigned(0);
        return;
    }
    size_t length = strlen(text) + 1;
    if (length > StringLengthMax)
    {
        // A cut length would make every item behind the string unreadable.
        Fail(StreamTooWide);
        return;
    }
    // The length is never negative, so ReadString can read this signed item with the unsigned
    // decoder: 200 goes out in two bytes and comes back as 200.
    WriteSigned((int32_t)length);
    WriteRaw(text, (uint32_t)length);
}

char* RecordStream::ReadString()
{
    uint16_t length = ReadUInt16();
    if (error_ != StreamOk || length == 0)
        return nullptr;
    char* text = static_cast<char*>(AllocBlock(length));
    if (ReadRaw(text, length) < length)
    {
        FreeBlock(text);
        Fail(StreamEndsEarly);
        return nullptr;
    }
    // Damaged data may lack the 0, and every user of the string relies on it.
    text[length - 1] = 0;
    return text;
}

// --- chunks ---

void RecordStream::BeginChunk(uint16_t tag, uint16_t version)
{
    // The head is built in one word, with n as the count of bytes used so far. Tag 0x7073 with
    // version 0x0100 gives 26 73 70 00 01; without a tag the version moves up to the second byte.
    uint64_t head = LeadChunkBegin;
    uint32_t n = 1;
    if (tag != 0)
    {
        head |= ChunkHasTag | (uint64_t)tag << 8;
        n += 2;
    }
    if (version != 0)
    {
        head |= ChunkHasVersion | (uint64_t)version << (8 * n);
        n += 2;
    }
    StoreWord(Room(n), head);
}

void RecordStream::EndChunk()
{
    PutByte(LeadChunkEnd);
    endFlag_ = false;
}

void RecordStream::ReadChunkHead(uint16_t* tag, uint16_t* version)
{
    uint16_t tagRead = 0;
    uint16_t versionRead = 0;
    // The end of this chunk was met earlier, so there is no further chunk in it to open.
    if (error_ == StreamOk && endFlag_)
        Fail(StreamChunkEnd);
    uint8_t lead = error_ == StreamOk ? ReadByte() : 0;
    if (error_ == StreamOk)
    {
        if (!IsChunkByte(lead))
        {
            Fail(IsItemByte(lead) ? StreamItemNotChunk : StreamBadLeadByte);
        }
        else if (lead & 1)
        {
            // As in DecodeItem, the consumed end byte is remembered. A caller can thus read chunks
            // until the end and still call LeaveChunk.
            endFlag_ = true;
            Fail(StreamChunkEnd);
        }
        else
        {
            if (lead & ChunkHasTag)
                tagRead = ReadWord();
            if (lead & ChunkHasVersion)
                versionRead = ReadWord();
        }
    }
    // On failure both results are 0, the same as for a chunk that has neither word.
    tagRead_ = tagRead;
    if (tag != nullptr)
        *tag = tagRead;
    if (version != nullptr)
        *version = versionRead;
}

// A tag of 0 expects an untagged chunk. The version may be null if the caller has no use for it.
uint16_t RecordStream::EnterChunk(uint16_t tag, uint16_t* version)
{
    expectedTag_ = tag;
    uint16_t tagRead;
    ReadChunkHead(&tagRead, version);
    if (tagRead != expectedTag_)
        Fail(StreamWrongTag);
    return tagRead;
}

void RecordStream::SkipToEnd()
{
    if (endFlag_)
    {
        endFlag_ = false;
        return;
    }
    // Nesting is counted, not recursed: a damaged stream may open any number of chunks.
    uint32_t depth = 0;
    while (error_ == StreamOk)
    {
        uint8_t lead = ReadByte();
        if (error_ != StreamOk)
            return;
        if (IsChunkByte(lead))
        {
            if (lead & 1)
            {
                // At depth 0 this end byte closes the chunk the caller is in; deeper ones close
                // chunks opened during the skip.
                if (depth == 0)
                    return;
                --depth;
                continue;
            }
            if (lead & ChunkHasTag)
                ReadWord();
            if (lead & ChunkHasVersion)
                ReadWord();
            ++depth;
            continue;
        }
        uint32_t value = 0;
        if (!IsItemByte(lead) || !DecodePayload(lead, false, &value))
        {
            Fail(StreamBadLeadByte);
            return;
        }
        // For a byte string the decoded value is a length, and its bytes must be passed over too,
        // or they would be taken for lead bytes.
        if ((lead & LeadStringFlag) && error_ == StreamOk)
            SkipBytes(value);
    }
}

// A reader may stop anywhere in a chunk: whatever it left unread is skipped here. After an error
// the position stays where it is, but the flag is still cleared.
void RecordStream::LeaveChunk()
{
    SkipToEnd();
    endFlag_ = false;
}

// --- the envelope ---

void RecordStream::WriteStreamHeader()
{
    BeginChunk(EnvelopeTag, EnvelopeVersion);
}

void RecordStream::ReadStreamHeader()
{
    uint16_t version = 0;
    EnterChunk(EnvelopeTag, &version);
    // The version is looked at only if the head was read without error, and it must match exactly.
    if (error_ == StreamOk && version != EnvelopeVersion)
        Fail(StreamBadVersion);
}

// Closes the chunk WriteStreamHeader opened, so every inner chunk must have been ended before.
void RecordStream::FinishWriting()
{
    EndChunk();
    Close();
}

// Skips what is left of the envelope before the stream is marked closed.
void RecordStream::FinishReading()
{
    LeaveChunk();
    MarkClosed();
}
