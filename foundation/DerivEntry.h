#pragma once
// A derivation: the pair (own attribute set, style) that text names, with the effective set
// computed from it.

#include "foundation/BaseTableCore.h"
#include "platform/win32/Types.h"

class ContentStream;
struct AttsEntry;
struct StyleEntry;
template <class Entry>
class BaseTable;

// One {attribute, value} of a list that ends with attribute 0.
struct AttrPair
{
    LONG attribute;
    LONG value;
};

struct DerivEntry : TableEntryHeader
{
    static constexpr uint16_t ChunkTagDe = 0x6465; // "de"

    int32_t own = 0;       // attribute-set index; its kind is the derivation's
    int32_t style = 0;     // style index, 0 for none
    int32_t effective = 0; // not part of the key; recomputed in place

    DerivEntry() = default;
    DerivEntry(int32_t ownSet, int32_t styleIndex) : own(ownSet), style(styleIndex) {}

    uint8_t Hash() const;
    bool Equals(const DerivEntry& other) const { return own == other.own && style == other.style; }

    // Own values, then the style's, then the standard set; stored and returned.
    int ComputeEffective();
    // 0 when the table is full.
    int Intern();
    // The derivation with the values set, keeping in its own set only what differs from the
    // style and the standard set. A Latin-font pair naming a Shift-JIS font is rewritten in the
    // caller's list to the Japanese font. The old index when no new derivation can be made.
    static int DeriveWithValues(int derivation, AttrPair* pairs);
    void MarkUsed();

    AttsEntry* GetOwnAtts() const;
    StyleEntry* GetStyle() const;
    AttsEntry* GetEffectiveAtts() const;

    static int InsertRead(BaseTable<DerivEntry>& table, const DerivEntry& loaded);
    void Write(ContentStream* stream) const;
    void Read(ContentStream* stream);
};
