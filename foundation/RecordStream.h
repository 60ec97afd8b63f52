#pragma once
// The tagged record encoding: every item begins with a lead byte that gives its kind and width,
// numbers take their smallest form, and records are chunks with an optional two-letter tag and
// version, closed explicitly, so that a reader can skip what it does not know.
//
// Lead bytes: 0x60-0x6F small integer (low four bits), 0x41/0x42/0x43 integer with a 1-, 2- or
// 4-byte payload, 0x70-0x7F and 0x51/0x52/0x53 the same as byte-string lengths followed by the
// bytes, 0x20 chunk begin (+4 with a tag, +2 with a version), 0x21 chunk end. Little-endian.

#include "foundation/BufferedStream.h"

// A tag is two letters, the first in the high byte: 'ps' is 0x7073 and appears as 73 70 on disk.
constexpr uint16_t ChunkTag(char first, char second)
{
    return (uint16_t)((uint8_t)first << 8 | (uint8_t)second);
}

class RecordStream : public BufferedStream
{
public:
    // Every document, clipboard and undo stream is one outer chunk with this tag and version.
    static constexpr uint16_t EnvelopeTag = ChunkTag('p', 's');
    static constexpr uint16_t EnvelopeVersion = 0x0100;

    explicit RecordStream(ByteStream* stream);

    static std::unique_ptr<RecordStream> OpenMemory(MemoryBlock** block);
    static std::unique_ptr<RecordStream> OpenFile(FILE* file);

    // Integers, written in their smallest form. The reader must use the signedness of the writer.
    void WriteSignedItem(int32_t value, bool isString);
    void WriteUnsignedItem(uint32_t value, bool isString);
    void WriteSigned(int32_t value) { WriteSignedItem(value, false); }
    void WriteUnsigned(uint32_t value) { WriteUnsignedItem(value, false); }
    void WriteByte(uint32_t value) { WriteUnsigned(value & 0xFF); }
    void WriteInt16(int32_t value) { WriteSigned((int16_t)value); }
    void WriteUInt16(uint32_t value) { WriteUnsigned((uint16_t)value); }
    void WriteUInt32(uint32_t value) { WriteUnsigned(value); }

    // Unchecked: any integer or byte-string length, with the byte-string flag.
    int32_t ReadSignedItem(bool* isString);
    uint32_t ReadUnsignedItem(bool* isString);
    // Checked: a byte string gives error 19, a value that does not fit gives 20; both yield 0.
    // Both 8-bit readers take 0..255, one through each decoder.
    uint8_t ReadInt8();
    // Text is read as a code and an attribute reference a character: the common items are decoded
    // in place (TakeCommonItem).
    uint8_t ReadUInt8()
    {
        uint16_t value = 0;
        return TakeCommonItem(1, &value) ? uint8_t(value) : ReadUInt8Slow();
    }
    int16_t ReadInt16();
    uint16_t ReadUInt16()
    {
        uint16_t value = 0;
        return TakeCommonItem(2, &value) ? value : ReadUInt16Slow();
    }
    uint16_t ReadUInt16Item(bool* isString);
    int32_t ReadInt32();
    uint32_t ReadUInt32();

    // Byte strings. A reader needs exactly `size` bytes: a longer string fills the buffer and
    // gives 16, a shorter one gives 9.
    void WriteBlob(const void* bytes, uint16_t n);
    void WriteLargeBlob(const void* bytes, uint32_t n);
    void ReadBlob(void* buffer, uint32_t size);
    void ReadBlobToBlock(void* block, uint32_t size);

    // A 0-terminated string: its length with the 0 as a signed integer item (0 for none), then the
    // raw bytes. Strings of 65535 bytes or more do not fit the length and give error 20.
    void WriteString(const char* text);
    // A new block from AllocBlock (free it with FreeBlock), always 0-terminated; null for no
    // string or on an error.
    char* ReadString();

    // Chunks.
    void BeginChunk(uint16_t tag, uint16_t version);
    void BeginChunkTagged(uint16_t tag) { BeginChunk(tag, 0); }
    void BeginChunkPlain() { BeginChunk(0, 0); }
    void EndChunk();
    void ReadChunkHead(uint16_t* tag, uint16_t* version);
    // Returns the tag read; error 1 when it is not `tag`.
    uint16_t EnterChunk(uint16_t tag, uint16_t* version);
    // Consumes the rest of the current chunk with its end byte, nested chunks included.
    void SkipToEnd();
    void LeaveChunk();
    void ClearEndFlag() { endFlag_ = false; }
    bool EndFlag() const { return endFlag_; }

    // The envelope.
    void WriteStreamHeader();
    void ReadStreamHeader();
    void FinishWriting();
    void FinishReading();

protected:
    RecordStream(ByteStream* stream, bool ownsStream);

private:
    // Item lead bytes; a byte string's length has the string flag.
    static constexpr uint8_t LeadWidth1 = 0x41;
    static constexpr uint8_t LeadWidth2 = 0x42;
    static constexpr uint8_t LeadWidth4 = 0x43;
    static constexpr uint8_t LeadSmall = 0x60;
    static constexpr uint8_t LeadStringFlag = 0x10;
    static constexpr uint32_t SmallMax = 15;

    // A small number, or an unsigned item of one or up to `widestPayload` bytes, whole in the
    // buffer; false leaves the item to the full decoder.
    bool TakeCommonItem(uint32_t widestPayload, uint16_t* value)
    {
        if (error_ != StreamOk || endFlag_ || Available() < 1 + widestPayload)
            return false;
        const uint8_t* item = buffer_ + used_;
        if ((item[0] & 0xF0) == LeadSmall)
        {
            used_ += 1;
            *value = item[0] & 0x0F;
            return true;
        }
        if (item[0] == LeadWidth1)
        {
            used_ += 2;
            *value = item[1];
            return true;
        }
        if (widestPayload >= 2 && item[0] == LeadWidth2)
        {
            used_ += 3;
            *value = (uint16_t)(item[1] | item[2] << 8);
            return true;
        }
        return false;
    }
    uint8_t ReadUInt8Slow();
    uint16_t ReadUInt16Slow();
    void PutItem(uint8_t lead, uint32_t value, uint32_t width);
    // The item after its lead byte; false when the lead byte is no integer or byte string.
    bool DecodePayload(uint8_t lead, bool isSigned, uint32_t* value);
    uint32_t DecodeItem(bool isSigned, bool* isString);
    // A typed read that refuses byte strings.
    uint32_t DecodeInteger(bool isSigned);

    // The end byte of the current chunk was consumed by a read that expected something else.
    bool endFlag_ = false;
    uint16_t expectedTag_ = 0;
    uint16_t tagRead_ = 0;
};
