#include "foundation/BitSet.h"

#include "foundation/RecordStream.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace
{

// Word arrays up to this size are read in one piece.
constexpr uint32_t DirectReadLimit = 65536;

} // namespace

// The words go to the stream as they lie in memory, which must be their stream order.
static_assert(std::endian::native == std::endian::little);

BitSet::BitSet(uint32_t n) : size_(n), words_(new uint32_t[WordCount()]())
{
}

BitSet::~BitSet()
{
    delete[] words_;
}

bool BitSet::Test(uint32_t i) const
{
    if (i >= size_)
        return false;
    return (words_[i / 32] >> (i % 32)) & 1;
}

void BitSet::Assign(uint32_t i, bool value)
{
    if (i >= size_)
        return;
    uint32_t mask = uint32_t(1) << (i % 32);
    if (value)
        words_[i / 32] |= mask;
    else
        words_[i / 32] &= ~mask;
}

void BitSet::Fill(bool value)
{
    std::memset(words_, value ? 0xFF : 0, WordCount() * sizeof(uint32_t));
}

uint32_t BitSet::FirstClear() const
{
    for (uint32_t word = 0; word < WordCount(); ++word)
    {
        uint32_t bits = words_[word];
        if (bits == 0xFFFFFFFFu)
            continue;
        uint32_t bit = 0;
        while (bits & (uint32_t(1) << bit))
            ++bit;
        return word * 32 + bit;
    }
    return size_ + 1;
}

void BitSet::Write(RecordStream& stream) const
{
    stream.WriteUInt32(size_);
    uint32_t bytes = WordCount() * sizeof(uint32_t);
    if (bytes <= BufferedStream::BufferUsed)
        stream.WriteBlob(words_, static_cast<uint16_t>(bytes));
    else
        stream.WriteLargeBlob(words_, bytes);
}

BitSet* BitSet::Read(RecordStream& stream)
{
    uint32_t size = stream.ReadUInt32();
    if (stream.Error() != StreamOk)
        return nullptr;
    // The byte string's length is checked against the count before anything is allocated, so a
    // damaged count cannot ask for hundreds of megabytes.
    bool isString;
    uint32_t length = stream.ReadUnsignedItem(&isString);
    if (stream.Error() != StreamOk)
        return nullptr;
    uint64_t expected = (uint64_t(size) / 32 + 1) * sizeof(uint32_t);
    if (length != expected)
    {
        stream.SetError(length > expected ? StreamTooLong : StreamEndsEarly);
        return nullptr;
    }
    BitSet* bits;
    if (length <= DirectReadLimit)
    {
        bits = new BitSet(size);
        stream.ReadBytes(bits->words_, length);
    }
    else
    {
        // A count and length that agree can still be damaged: gather the words piece by piece,
        // so memory grows only with bytes that really arrive.
        std::vector<uint8_t> bytes;
        while (bytes.size() < length && stream.Error() == StreamOk)
        {
            size_t piece = std::min<size_t>(length - bytes.size(), DirectReadLimit);
            size_t filled = bytes.size();
            bytes.resize(filled + piece);
            stream.ReadBytes(bytes.data() + filled, static_cast<uint32_t>(piece));
        }
        if (stream.Error() != StreamOk)
            return nullptr;
        bits = new BitSet(size);
        std::memcpy(bits->words_, bytes.data(), length);
    }
    if (stream.Error() != StreamOk)
    {
        delete bits;
        return nullptr;
    }
    return bits;
}
