/*
 * Turns pairs of own attribute set and style into interned derivations whose effective sets are
 * ready to use. An edit enters through DeriveWithValues, which reduces the new values to real
 * differences and interns the resulting pair. Intern computes the effective set first, layering
 * own values over the style's over the standard set. Write stores only the two references, so
 * loading goes through InsertRead, which computes the effective set anew.
 */
#include "foundation/DerivEntry.h"

#include "foundation/AttributeAccess.h"
#include "foundation/AttsTable.h"
#include "foundation/ContentStream.h"
#include "foundation/DerivTable.h"
#include "foundation/FontTable.h"
#include "foundation/StyleTable.h"

namespace {
// Looks at the low 16 bits as a signed number, so 0 and a reference such as 0xFFFF, which becomes
// -1, name no entry.
bool NamesEntry(int32_t reference)
{
    return static_cast<int16_t>(reference) > 0;
}

int StandardSetOfKind(int kind)
{
    return kind == ParaAttsKind ? StandardParaAtts : StandardCharAtts;
}
} // namespace

uint8_t DerivEntry::Hash() const
{
    // Folds both indexes into one byte: own 0x0123 with style 0 gives 0x23 ^ 0x01 = 0x22. The
    // effective set stays out because it changes in place while the entry keeps its hash.
    return static_cast<uint8_t>(own ^ style ^ (own >> 8) ^ (style >> 8));
}

int DerivEntry::ComputeEffective()
{
    const AttsEntry* ownSet = TheAttsTable.At(own);
    // Works on a copy, since the own set in the table may be shared by other derivations. Each
    // fill touches only values still unspecified, so the earlier layer wins and the order of the
    // fills matters.
    AttsEntry result = AttsEntry::CopyFrom(*ownSet);
    if (style != 0)
    {
        const StyleEntry* styleEntry = TheStyleTable.At(style);
        if (styleEntry->atts != 0)
            result.FillUnspecified(*TheAttsTable.At(styleEntry->atts));
    }
    result.FillUnspecified(*TheAttsTable.At(StandardSetOfKind(ownSet->kind)));
    effective = result.Intern();
    return effective;
}

int DerivEntry::Intern()
{
    ComputeEffective();
    return TheDerivTable.Intern(*this);
}

int DerivEntry::DeriveWithValues(int derivation, AttrPair* pairs)
{
    const DerivEntry* entry = TheDerivTable.At(derivation);
    const AttsEntry* ownSet = TheAttsTable.At(entry->own);
    const int kind = ownSet->kind;

    if (kind == CharAttsKind)
    {
        for (AttrPair* pair = pairs; pair->attribute != 0; ++pair)
        {
            // Done before the pairs are applied, so that the font lands in the Japanese slot and
            // the Latin one keeps its value. Only values above 0 are looked up in the font table.
            if (pair->attribute == CharAttr::LatinFont && pair->value > 0 &&
                TheFontTable.At(pair->value)->IsShiftJis())
                pair->attribute = CharAttr::JapaneseFont;
        }
    }

    // Builds what the text would show without own values. Overlay lets the later layer win, so the
    // order runs from the standard set up to the style, the reverse of ComputeEffective.
    AttsEntry reference = AttsEntry::CopyFrom(*TheAttsTable.At(StandardSetOfKind(kind)));
    if (entry->style != 0)
    {
        const StyleEntry* styleEntry = TheStyleTable.At(entry->style);
        if (styleEntry->atts != 0)
            reference.Overlay(*TheAttsTable.At(styleEntry->atts));
    }

    AttsEntry values = AttsEntry::CopyFrom(*ownSet);
    for (const AttrPair* pair = pairs; pair->attribute != 0; ++pair)
    {
        if (pair->attribute > 0 && pair->attribute < AttsValueCount)
            values.values[pair->attribute] = pair->value;
    }
    // If the reference has 20 for an attribute and a pair sets 20, the value is dropped from the
    // own set and later changes of the style show through.
    values.ClearEqual(reference);
    int newOwn = values.Intern();
    if (newOwn == 0)
        return derivation;
    DerivEntry probe(newOwn, entry->style);
    int result = probe.Intern();
    return result != 0 ? result : derivation;
}

void DerivEntry::MarkUsed()
{
    // The mark also ends repeated visits, so the sets and styles behind a shared derivation are
    // followed once per marking pass.
    if (mark != 0)
        return;
    mark = 1;
    if (NamesEntry(own))
        TheAttsTable.At(own)->MarkUsed();
    if (NamesEntry(style))
        TheStyleTable.At(style)->MarkUsed();
}

AttsEntry* DerivEntry::GetOwnAtts() const
{
    return TheAttsTable.At(own);
}

StyleEntry* DerivEntry::GetStyle() const
{
    return TheStyleTable.At(style);
}

AttsEntry* DerivEntry::GetEffectiveAtts() const
{
    return TheAttsTable.At(effective);
}

int DerivEntry::InsertRead(BaseTable<DerivEntry>&, const DerivEntry& loaded)
{
    DerivEntry probe(loaded.own, loaded.style);
    return probe.Intern();
}

void DerivEntry::Write(ContentStream* stream) const
{
    stream->BeginChunkTagged(ChunkTagDe);
    TheAttsTable.WriteRef(stream, own);
    TheStyleTable.WriteRef(stream, style);
    stream->EndChunk();
}

void DerivEntry::Read(ContentStream* stream)
{
    uint16_t version = 0;
    stream->EnterChunk(ChunkTagDe, &version);
    if (stream->Error() != 0)
        return;
    // Every derivation names an own set; the style may be absent, never unspecified, and is of
    // the own set's kind.
    own = TheAttsTable.ReadRef(stream);
    if (stream->Error() != 0)
        return;
    // The kind is looked up only for a reference that names an entry; otherwise 0 stands in and
    // fails the check below.
    const int kind = NamesEntry(own) ? AttsKindOf(own) : 0;
    if (kind != CharAttsKind && kind != ParaAttsKind)
    {
        stream->SetError(StreamOutOfRange);
        return;
    }
    style = TheStyleTable.ReadRef(stream);
    if (stream->Error() != 0)
        return;
    if (style == UnspecifiedRef || (style != 0 && TheStyleTable.At(style)->kind != kind))
    {
        stream->SetError(StreamOutOfRange);
        return;
    }
    stream->LeaveChunk();
}
