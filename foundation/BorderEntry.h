#pragma once
// A line kind as an entry of the line-kind table, with its stream chunk.

#include "foundation/BaseTableCore.h"
#include "foundation/LineKind.h"

class ContentStream;

struct BorderEntry : TableEntryHeader
{
    static constexpr uint16_t ChunkTagBe = 0x6265; // "be"

    LineKind lineKind;

    uint8_t Hash() const;
    bool Equals(const BorderEntry& other) const { return lineKind == other.lineKind; }

    void Write(ContentStream* stream) const;
    void Read(ContentStream* stream);
};
