#include "foundation/BitSet.h"

#include <cstring>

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
