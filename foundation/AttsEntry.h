#pragma once
// An attribute set: 16 values of a character (kind 1) or a paragraph (kind 2), interned in the
// attribute-set table. A value may be left open, to be inherited from the style and then from the
// standard set.

#include "foundation/BaseTableCore.h"
#include "platform/win32/Types.h"

class ContentStream;
class FontPair;
struct DerivEntry;

// A value that this set leaves open.
constexpr LONG AttrUnspecified = -32768;

constexpr int AttsValueCount = 16;
constexpr int CharAttsKind = 1;
constexpr int ParaAttsKind = 2;

namespace CharAttr {
enum : int
{
    LatinFont = 1,
    JapaneseFont = 2,
    Size = 3,
    SizeAdjust = 4,
    Bold = 5,
    Italic = 6,
    Script = 7,
    Spacing = 8,
    NoWrap = 9,
    Hidden = 10,
    LineKind = 11,
    StrikeOut = 13,
    TabKind = 14,
    Inverted = 15,
};
}

namespace ParaAttr {
enum : int
{
    FirstLineIndent = 1,
    StartIndent = 2,
    EndIndent = 3,
    Align = 4,
    ParaSpacing = 5,
    LineSpacing = 6,
    LineKind = 7,
    DontSplit = 8,
    Placement = 9,
    CharDeriv = 10,
    VAlign = 11,
    TabWidth = 12,
};
}

enum TabKind : int { TabLeft = 1, TabRight = 2, TabCentre = 3, TabDecimal = 4 };
enum ParaAlign : int { AlignLeft = 1, AlignCentre = 2, AlignRight = 3, AlignBothEnds = 4, AlignDistributed = 5 };
enum ParaPlacement : int { PlacementNormal = 1, PlacementFrameStart = 2, PlacementPageStart = 3 };
enum TextVAlign : int { VAlignTop = 1, VAlignMiddle = 2, VAlignBottom = 3, VAlignAdjusted = 4 };

struct AttsEntry : TableEntryHeader
{
    static constexpr uint16_t ChunkTagAe = 0x6165; // "ae"

    LONG values[AttsValueCount];
    LONG kind = 0;
    // Attached when the set is first used as an effective set for drawing or measuring; not part
    // of the key and never streamed.
    FontPair* fontPair = nullptr;

    // Every value open; the kind is the caller's or the reader's to set.
    AttsEntry();
    // Values in order from a list of up to 16 numbers, which stops at its first open value.
    static AttsEntry FromValues(int kind, const LONG* list, int count);
    // The kind and the specified values of another set.
    static AttsEntry CopyFrom(const AttsEntry& set);

    bool IsCharacterSet() const { return kind == CharAttsKind; }

    void SetAllUnspecified();
    void Overlay(const AttsEntry& other);
    void FillUnspecified(const AttsEntry& other);
    // Two open values count as equal.
    void ClearEqual(const AttsEntry& other);
    void ClearSpecified(const AttsEntry& other);
    // The style's set, then the own set, over this one; the kind becomes the own set's.
    void OverlayDeriv(const DerivEntry& derivation);

    uint8_t Hash() const;
    bool Equal(const AttsEntry& other) const;
    bool Equals(const AttsEntry& other) const { return Equal(other); }
    // Values 1 to 15 all open.
    bool IsEmpty() const;

    int Intern() const;
    void MarkUsed();

    void Write(ContentStream* stream) const;
    void Read(ContentStream* stream);
};
