#pragma once
// A fixed-size set of n bits in n/32 + 1 words of 32 bits; bit i is bit i mod 32 of word i/32.
// Bits at positions n and above stay clear unless Fill sets them.
// Stream form: n as an unsigned integer item, then one byte string of 4 * (n/32 + 1) bytes
// holding the words in order, each little-endian.

#include <cstdint>

class RecordStream;

class BitSet
{
public:
    explicit BitSet(uint32_t n);
    BitSet(const BitSet&) = delete;
    BitSet& operator=(const BitSet&) = delete;
    ~BitSet();

    // Positions outside 0 <= i < n read as clear and are never written.
    bool Test(uint32_t i) const;
    void Assign(uint32_t i, bool value);
    // Every word all ones or all zeros, including the bits past n.
    void Fill(bool value);
    // The lowest clear bit; n itself when every bit below n is set, and n + 1 when every word
    // is all ones.
    uint32_t FirstClear() const;

    uint32_t Size() const { return size_; }

    void Write(RecordStream& stream) const;
    // A new set, or null on any stream error.
    static BitSet* Read(RecordStream& stream);

private:
    uint32_t WordCount() const { return size_ / 32 + 1; }

    uint32_t size_;
    uint32_t* words_;
};
