/*
 * Reads and changes attributes through indices into the shared tables. A derivation pairs an own
 * attribute set with a style, and reads go to the effective set stored with it. The changes made
 * here copy the own set, alter the copy, intern it and then intern the new pair, so the caller
 * gets another derivation index and the old derivation stays as it was. When a table has no room,
 * the old index comes back instead. Redefining a style is different: it alters the style entry
 * itself, under the same index.
 */
#include "foundation/AttributeAccess.h"

#include "foundation/AttsTable.h"
#include "foundation/BorderTable.h"
#include "foundation/CachedFont.h"
#include "foundation/ContentStream.h"
#include "foundation/DerivTable.h"
#include "foundation/FontPair.h"
#include "foundation/FontTable.h"
#include "foundation/MarkTable.h"
#include "foundation/StyleTable.h"

namespace {

// The tables whose marks a compact-reference stream uses, after the bookmark table in slot 0.
const bool MarkedTablesListed = [] {
    BaseTableCore* tables[] = {&TheBorderTable, &TheFontTable, &TheAttsTable, &TheDerivTable, &TheStyleTable};
    int slot = 1;
    for (BaseTableCore* table : tables)
        MarkedTables[slot++] = table;
    // The five tables take slots 1 to 5 and the null slot 6, so MarkedTables needs room for seven
    // pointers.
    MarkedTables[slot] = nullptr;
    return true;
}();

int EmptySetOfKind(int kind)
{
    return kind == ParaAttsKind ? EmptyParaAtts : EmptyCharAtts;
}

// Interns (own, style); the old derivation when the table has no room left.
WORD InternOr(WORD fallback, int own, int style)
{
    // An own set that could not be interned arrives as 0, and the caller then keeps its old
    // derivation too.
    if (own == 0)
        return fallback;
    DerivEntry probe(own, style);
    int index = probe.Intern();
    return index != 0 ? WORD(index) : fallback;
}

} // namespace

AttsEntry* GetAttsEntry(int index)
{
    return TheAttsTable.At(index);
}

BorderEntry* GetBorderEntry(int index)
{
    return TheBorderTable.At(index);
}

DerivEntry* GetDerivEntry(int index)
{
    return TheDerivTable.At(index);
}

FontEntry* GetFontEntry(int index)
{
    return TheFontTable.At(index);
}

StyleEntry* GetStyleEntry(int index)
{
    return TheStyleTable.At(index);
}

Bookmark* GetMarkEntry(int index)
{
    return TheMarkTable->At(index);
}

const LONG* GetDerivValues(WORD derivation)
{
    return GetDerivEntry(derivation)->GetEffectiveAtts()->values;
}

LONG GetDerivValue(WORD derivation, int n)
{
    return GetDerivValues(derivation)[n];
}

void GetDerivValueList(WORD derivation, AttrPair* list)
{
    const LONG* values = GetDerivValues(derivation);
    for (AttrPair* pair = list; pair->attribute != 0; ++pair)
    {
        // A pair with an attribute outside the table keeps the value it came with, and the walk
        // goes on to the next.
        if (pair->attribute > 0 && pair->attribute < AttsValueCount)
            pair->value = values[pair->attribute];
    }
}

WORD GetDerivStyle(WORD derivation)
{
    return WORD(GetDerivEntry(derivation)->style);
}

CachedFont* GetDerivFont(WORD derivation, int slot, bool vertical)
{
    const DerivEntry* entry = GetDerivEntry(derivation);
    AttsEntry* effective = GetAttsEntry(entry->effective);
    // The font pair is made on first use and kept on the effective set, so derivations with the
    // same effective set share it. The result can still be null, when no pair or no font could be
    // made.
    if (effective->fontPair == nullptr)
        effective->fontPair = NewFontPair(entry->effective);
    if (effective->fontPair == nullptr)
        return nullptr;
    CachedFont* font = effective->fontPair->GetFont(slot);
    if (font != nullptr && vertical)
        font = font->GetVerticalFont();
    return font;
}

WORD GetEmptyDeriv(bool isCharacter)
{
    DerivEntry probe(isCharacter ? EmptyCharAtts : EmptyParaAtts, 0);
    return WORD(probe.Intern());
}

WORD SetDerivValues(WORD derivation, AttrPair* pairs)
{
    return WORD(DerivEntry::DeriveWithValues(derivation, pairs));
}

WORD SetDerivValue(WORD derivation, int n, LONG value)
{
    // The second pair ends the list, so n must not be 0: that would make the list empty.
    AttrPair pairs[2] = {{n, value}, {0, 0}};
    return SetDerivValues(derivation, pairs);
}

WORD ApplyStyleToDeriv(WORD derivation, int style)
{
    const DerivEntry* entry = GetDerivEntry(derivation);
    if (style == 0)
        return InternOr(derivation, entry->own, 0);
    // The work is done on a copy because other derivations may refer to the same interned set.
    AttsEntry own = AttsEntry::CopyFrom(*GetAttsEntry(entry->own));
    const StyleEntry* styleEntry = GetStyleEntry(style);
    // Own values win over the style's. Those the new style specifies are therefore cleared from
    // the own set, or the style would not show; own values it leaves open survive.
    if (styleEntry->atts != 0)
        own.ClearSpecified(*GetAttsEntry(styleEntry->atts));
    return InternOr(derivation, own.Intern(), style);
}

WORD StripDerivOwnAtts(WORD derivation)
{
    const DerivEntry* entry = GetDerivEntry(derivation);
    // The empty set has to be of the same kind as the old one, or a paragraph's derivation would
    // turn into a character's.
    return InternOr(derivation, EmptySetOfKind(GetAttsEntry(entry->own)->kind), entry->style);
}

WORD ClearParaPlacement(WORD derivation)
{
    const DerivEntry* entry = GetDerivEntry(derivation);
    const AttsEntry* ownSet = GetAttsEntry(entry->own);
    if (ownSet->values[ParaAttr::Placement] == PlacementNormal)
        return derivation;
    AttsEntry own = AttsEntry::CopyFrom(*ownSet);
    // Unspecified rather than normal, which leaves the placement to the style.
    own.values[ParaAttr::Placement] = AttrUnspecified;
    return InternOr(derivation, own.Intern(), entry->style);
}

LONG GetStyleValue(int style, int n)
{
    return GetStyleEntry(style)->GetAtts()->values[n];
}

const char* GetStyleName(int style)
{
    // Style 0 stands for no style and is answered without reading the table.
    return style == 0 ? NoStyleName : GetStyleEntry(style)->name;
}

int GetStyleKind(int style)
{
    return style == 0 ? 0 : GetStyleEntry(style)->kind;
}

int DefineStyle(const char* name, WORD derivation, int kind)
{
    int style = StyleEntry(name, kind, 0).Intern();
    if (style == 0)
        return 0;
    return SetStyleAttsFromDeriv(style, derivation);
}

int DefineCharStyle(const char* name, WORD derivation)
{
    return DefineStyle(name, derivation, CharAttsKind);
}

int DefineParaStyle(const char* name, WORD derivation)
{
    return DefineStyle(name, derivation, ParaAttsKind);
}

int SetStyleAttsFromDeriv(int style, WORD derivation)
{
    if (style == 0)
        return 0;
    const DerivEntry* entry = GetDerivEntry(derivation);
    AttsEntry atts = AttsEntry::CopyFrom(*GetAttsEntry(entry->own));
    // Flattens the derivation into one set. If its own set gives size 12 and its current style
    // gives size 10 and a font, the result has size 12 and that font.
    if (entry->style != 0)
    {
        const StyleEntry* current = GetStyleEntry(entry->style);
        if (current->atts != 0)
            atts.FillUnspecified(*GetAttsEntry(current->atts));
    }
    int index = atts.Intern();
    // Without room for the new set the style keeps its former one, and its index is returned all
    // the same.
    if (index != 0)
        GetStyleEntry(style)->atts = index;
    return style;
}

int RedefineCharStyle(int style, WORD derivation)
{
    return SetStyleAttsFromDeriv(style, derivation);
}

int RedefineParaStyle(int style, WORD derivation)
{
    return SetStyleAttsFromDeriv(style, derivation);
}

void WriteDerivRef(ContentStream* stream, WORD derivation)
{
    TheDerivTable.WriteRef(stream, derivation);
}

int AttsKindOf(int atts)
{
    // The range is checked before At is called, so an index of any value may be asked about.
    return atts > 0 && atts < TheAttsTable.NextFree() ? TheAttsTable.At(atts)->kind : 0;
}

bool IsDerivationOfKind(int derivation, int kind)
{
    return derivation > 0 && derivation <= AttrDerivMask && derivation < TheDerivTable.NextFree() &&
           AttsKindOf(TheDerivTable.At(derivation)->own) == kind;
}

WORD ReadDerivRef(ContentStream* stream, int kind)
{
    const int derivation = TheDerivTable.ReadRef(stream);
    // An error the stream already has is left standing, so that the range error below does not
    // replace it.
    if (stream->Error() != 0)
        return 0;
    if (!TheDerivTable.IsOfKind(derivation, kind))
    {
        stream->SetError(StreamOutOfRange);
        return 0;
    }
    return WORD(derivation);
}

void MarkDerivUsed(WORD derivation)
{
    // The cast turns values from 0x8000 up negative, so they are passed over like 0: 0x8001
    // becomes -32767.
    if (static_cast<int16_t>(derivation) > 0)
        GetDerivEntry(derivation)->MarkUsed();
}

void MarkAllStylesUsed()
{
    TheStyleTable.ForEach([](StyleEntry* style, int, void*) { style->MarkUsed(); }, nullptr);
}

const int CharSizeSteps[] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 18, 20, 24, 36, 48, 72, 0};

int StepCharSize(int size, int direction)
{
    int result = size;
    // Direction 1 takes the first step above the size: 12 and 13 both give 14, while 72 or more
    // stays as it is. Any other direction steps down.
    if (direction == 1)
    {
        for (const int* step = CharSizeSteps; *step != 0; ++step)
        {
            if (*step > size)
                return *step;
        }
        return result;
    }
    for (const int* step = CharSizeSteps; *step != 0; ++step)
    {
        // The steps ascend, so the last one below the size is the nearest: 13 gives 12 and 100
        // gives 72. A size of 4 or less has none and is returned unchanged.
        if (*step < size)
            result = *step;
    }
    return result;
}

void CreateStandardEntries()
{
    TheAttsTable.CreateStandardSets();
    TheBorderTable.CreateStandardLineKinds();
}

void RederiveAll()
{
    // Effective sets are stored results, so existing derivations take up a change in what they
    // were computed from only when they are computed again.
    TheDerivTable.ForEach([](DerivEntry* entry, int, void*) { entry->ComputeEffective(); }, nullptr);
}
