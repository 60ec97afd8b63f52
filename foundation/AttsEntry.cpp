/*
 * Combines, compares, marks and streams attribute sets of 16 numbers whose meaning depends on the
 * set's kind. A caller fills a local set, lays other sets over or under it and interns it to get a
 * table index. Hash and Equal decide which sets share an index, so both cover the kind and the
 * values and leave fontPair out. Fonts, borders and derivations are held as indexes into their own
 * tables, which MarkUsed follows and Write and Read hand over to those tables. Write and Read must
 * keep the same item order, because nothing in the stream names the items.
 */
#include "foundation/AttsEntry.h"

#include "foundation/AttributeAccess.h"
#include "foundation/AttsTable.h"
#include "foundation/BorderTable.h"
#include "foundation/ContentStream.h"
#include "foundation/DerivEntry.h"
#include "foundation/DerivTable.h"
#include "foundation/FontTable.h"
#include "foundation/StyleEntry.h"
#include "foundation/StyleTable.h"

namespace {

// A table reference inside a set names an entry only when it is above 0 as a 16-bit number.
bool NamesEntry(LONG reference)
{
    // The cast makes an open reference negative in either form: -32768 stays as it is and 32768
    // becomes -32768, so both fail the test, as 0 does.
    return static_cast<int16_t>(reference) > 0;
}

// An open value passes whatever the limits are, so a stream can leave a limited attribute to be
// inherited.
bool InRange(LONG value, LONG low, LONG high)
{
    return value == AttrUnspecified || (value >= low && value <= high);
}

constexpr LONG NoLimit = 0x7FFFFFFF;

// The range a read value must lie in; the values not listed take any value.
struct ValueRange
{
    int n;
    LONG low;
    LONG high;
};

constexpr ValueRange CharRanges[] = {
    {CharAttr::Bold, 0, 1},      {CharAttr::Italic, 0, 1},    {CharAttr::NoWrap, 0, 1},
    {CharAttr::Hidden, 0, 1},    {CharAttr::StrikeOut, 0, 1}, {CharAttr::Inverted, 0, 1},
    {CharAttr::Spacing, 0, NoLimit}, {CharAttr::TabKind, TabLeft, TabDecimal},
};

constexpr ValueRange ParaRanges[] = {
    {ParaAttr::Align, AlignLeft, AlignDistributed},
    {ParaAttr::ParaSpacing, 0, NoLimit},
    {ParaAttr::LineSpacing, 0, NoLimit},
    {ParaAttr::DontSplit, 0, 1},
    {ParaAttr::Placement, PlacementNormal, PlacementPageStart},
    {ParaAttr::VAlign, VAlignTop, VAlignAdjusted},
    {ParaAttr::TabWidth, 1, NoLimit},
};

// A value without a row, such as CharAttr::Size, is accepted as it is; Align 6 is refused because
// its row ends at 5.
template <int N>
bool ValueInRange(LONG value, int n, const ValueRange (&ranges)[N])
{
    for (const ValueRange& range : ranges)
    {
        if (range.n == n)
            return InRange(value, range.low, range.high);
    }
    return true;
}

} // namespace

AttsEntry::AttsEntry()
{
    for (LONG& value : values)
        value = AttrUnspecified;
}

// A list cannot leave a gap: from 0, 5, open, 7 only the first two numbers are taken, and values 2
// to 15 stay open.
AttsEntry AttsEntry::FromValues(int kind, const LONG* list, int count)
{
    AttsEntry set;
    set.kind = kind;
    for (int n = 0; n < count && n < AttsValueCount && list[n] != AttrUnspecified; ++n)
        set.values[n] = list[n];
    return set;
}

// Starting from a blank set leaves the source's mark, chain link and fontPair behind; a plain
// struct copy would carry them along.
AttsEntry AttsEntry::CopyFrom(const AttsEntry& other)
{
    AttsEntry set;
    set.kind = other.kind;
    set.Overlay(other);
    return set;
}

// The kind stays. The font pair was attached for the old values, so the pointer is dropped with
// them, without freeing what it points to.
void AttsEntry::SetAllUnspecified()
{
    for (LONG& value : values)
        value = AttrUnspecified;
    fontPair = nullptr;
}

// The other set wins: Size 10 here under Size 12 there gives 12, while an open Size there keeps
// the 10. The kind is not touched.
void AttsEntry::Overlay(const AttsEntry& other)
{
    for (int n = 0; n < AttsValueCount; ++n)
    {
        if (other.values[n] != AttrUnspecified)
            values[n] = other.values[n];
    }
}

// The reverse priority of Overlay: this set wins, and the other one only supplies what is open
// here.
void AttsEntry::FillUnspecified(const AttsEntry& other)
{
    for (int n = 0; n < AttsValueCount; ++n)
    {
        if (values[n] == AttrUnspecified)
            values[n] = other.values[n];
    }
}

// Reduces a set to its differences from a base: against a base Size of 12, Size 12 becomes open
// and Size 10 stays. FillUnspecified with the same base brings the cleared values back.
void AttsEntry::ClearEqual(const AttsEntry& other)
{
    for (int n = 0; n < AttsValueCount; ++n)
    {
        if (values[n] == other.values[n])
            values[n] = AttrUnspecified;
    }
}

// What the other set specifies is opened here even where the two numbers differ.
void AttsEntry::ClearSpecified(const AttsEntry& other)
{
    for (int n = 0; n < AttsValueCount; ++n)
    {
        if (other.values[n] != AttrUnspecified)
            values[n] = AttrUnspecified;
    }
}

// The order gives the priority: with Bold 1 in the style and only Size 10 in the own set, the
// result has both, but an own Bold 0 would replace the style's 1.
void AttsEntry::OverlayDeriv(const DerivEntry& derivation)
{
    if (derivation.style != 0)
    {
        const StyleEntry* style = TheStyleTable.At(derivation.style);
        // Index 0 means that the style has no set; looking it up would report an internal error.
        if (style->atts != 0)
            Overlay(*TheAttsTable.At(style->atts));
    }
    const AttsEntry* own = TheAttsTable.At(derivation.own);
    Overlay(*own);
    kind = own->kind;
}

// Sets that are Equal must hash alike, or Intern would miss the existing entry. Only the low byte
// of a value counts, so open (-32768) and 0 give the same hash and Equal has to tell them apart.
uint8_t AttsEntry::Hash() const
{
    uint8_t h = static_cast<uint8_t>(kind);
    for (int n = AttsValueCount - 1; n >= 0; --n)
        h = static_cast<uint8_t>(h ^ (h << 1) ^ values[n]);
    return h;
}

bool AttsEntry::Equal(const AttsEntry& other) const
{
    if (kind != other.kind)
        return false;
    for (int n = 0; n < AttsValueCount; ++n)
    {
        if (values[n] != other.values[n])
            return false;
    }
    return true;
}

// Value 0 belongs to no attribute and may hold a 0 from a FromValues list, so the loop starts at
// 1. The kind is not considered.
bool AttsEntry::IsEmpty() const
{
    for (int n = 1; n < AttsValueCount; ++n)
    {
        if (values[n] != AttrUnspecified)
            return false;
    }
    return true;
}

// The table stores its own copy, so later changes to this set do not reach the entry. The result
// is 0 when the table is full.
int AttsEntry::Intern() const
{
    return TheAttsTable.Intern(*this);
}

// Compact references use the same mark field as a stream number, so marks set here must be cleared
// with ResetMarks before such a write.
void AttsEntry::MarkUsed()
{
    if (mark != 0)
        return;
    // Set before the references are followed, so a set reached again on the way returns at once.
    mark = 1;
    if (kind == CharAttsKind)
    {
        if (NamesEntry(values[CharAttr::LatinFont]))
            TheFontTable.At(values[CharAttr::LatinFont])->mark = 1;
        if (NamesEntry(values[CharAttr::JapaneseFont]))
            TheFontTable.At(values[CharAttr::JapaneseFont])->mark = 1;
        if (NamesEntry(values[CharAttr::LineKind]))
            TheBorderTable.At(values[CharAttr::LineKind])->mark = 1;
    }
    else if (kind == ParaAttsKind)
    {
        if (NamesEntry(values[ParaAttr::CharDeriv]))
            TheDerivTable.At(values[ParaAttr::CharDeriv])->MarkUsed();
        if (NamesEntry(values[ParaAttr::LineKind]))
            TheBorderTable.At(values[ParaAttr::LineKind])->mark = 1;
    }
}

void AttsEntry::Write(ContentStream* stream) const
{
    stream->BeginChunkTagged(ChunkTagAe);
    stream->WriteUInt16(static_cast<uint32_t>(kind));
    if (kind == CharAttsKind)
    {
        TheFontTable.WriteRef(stream, values[CharAttr::LatinFont]);
        TheFontTable.WriteRef(stream, values[CharAttr::JapaneseFont]);
        // Open values need no special code, since -32768 still fits in 16 bits. Value 12 has no
        // attribute and is skipped between the two loops.
        for (int n = CharAttr::Size; n <= CharAttr::Hidden; ++n)
            stream->WriteInt16(values[n]);
        TheBorderTable.WriteRef(stream, values[CharAttr::LineKind]);
        for (int n = CharAttr::StrikeOut; n <= CharAttr::Inverted; ++n)
            stream->WriteInt16(values[n]);
    }
    else
    {
        for (int n = ParaAttr::FirstLineIndent; n <= ParaAttr::LineSpacing; ++n)
            stream->WriteInt16(values[n]);
        TheBorderTable.WriteRef(stream, values[ParaAttr::LineKind]);
        stream->WriteInt16(values[ParaAttr::DontSplit]);
        stream->WriteInt16(values[ParaAttr::Placement]);
        TheDerivTable.WriteRef(stream, values[ParaAttr::CharDeriv]);
        stream->WriteInt16(values[ParaAttr::VAlign]);
        stream->WriteInt16(values[ParaAttr::TabWidth]);
    }
    stream->EndChunk();
}

// Expects a freshly constructed set, since values that are not streamed keep what they held. After
// a failure the set is partly filled and the chunk is not left; the caller must test the stream's
// error before using it, as ReadRef does.
void AttsEntry::Read(ContentStream* stream)
{
    uint16_t version = 0;
    stream->EnterChunk(ChunkTagAe, &version);
    if (stream->Error() != 0)
        return;
    kind = stream->ReadUInt16();
    if (stream->Error() != 0)
        return;
    // The kind selects the layout of all that follows, so an unknown one has to stop the reading
    // here.
    if (kind != CharAttsKind && kind != ParaAttsKind)
    {
        stream->SetError(StreamOutOfRange);
        return;
    }

    // Each step reads one item into value n; false once the stream has failed.
    const bool isCharacter = kind == CharAttsKind;
    auto plain = [&](int n) {
        values[n] = stream->ReadInt16();
        if (stream->Error() != 0)
            return false;
        bool inRange = isCharacter ? ValueInRange(values[n], n, CharRanges) : ValueInRange(values[n], n, ParaRanges);
        if (!inRange)
            stream->SetError(StreamOutOfRange);
        return inRange;
    };
    // The table resolves the reference and sets the stream error itself if it refuses one, so
    // there is no range check here.
    auto reference = [&](int n, auto& table) {
        values[n] = table.ReadRef(stream);
        return stream->Error() == 0;
    };

    if (isCharacter)
    {
        if (!reference(CharAttr::LatinFont, TheFontTable) || !reference(CharAttr::JapaneseFont, TheFontTable))
            return;
        for (int n = CharAttr::Size; n <= CharAttr::Hidden; ++n)
        {
            if (!plain(n))
                return;
        }
        if (!reference(CharAttr::LineKind, TheBorderTable))
            return;
        for (int n = CharAttr::StrikeOut; n <= CharAttr::Inverted; ++n)
        {
            if (!plain(n))
                return;
        }
    }
    else
    {
        for (int n = ParaAttr::FirstLineIndent; n <= ParaAttr::LineSpacing; ++n)
        {
            if (!plain(n))
                return;
        }
        // The || chain reads strictly from left to right and stops at the first failure, which
        // keeps the items in the order in which Write put them.
        if (!reference(ParaAttr::LineKind, TheBorderTable) || !plain(ParaAttr::DontSplit) ||
            !plain(ParaAttr::Placement) || !reference(ParaAttr::CharDeriv, TheDerivTable) ||
            !plain(ParaAttr::VAlign) || !plain(ParaAttr::TabWidth))
            return;
        // The paragraph's characters take it: none, open, or a character derivation.
        const LONG charDeriv = values[ParaAttr::CharDeriv];
        if (charDeriv != 0 && charDeriv != AttrUnspecified && !IsDerivationOfKind(charDeriv, CharAttsKind))
        {
            stream->SetError(StreamOutOfRange);
            return;
        }
    }
    stream->LeaveChunk();
}
