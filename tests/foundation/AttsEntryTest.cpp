/*
 * Checks attribute sets, records of a kind and sixteen values for characters or paragraphs, at
 * three levels: the operations on one set, the sharing of equal sets through Intern, and the byte
 * stream. CharSet and ParaSet build a set from the few values a test cares about. RoundTrip writes
 * a reference to an interned set and reads it back, so getting the same index again shows that the
 * set survived. The table outlives each test and keeps what was interned, so tests compare the
 * indices they are given instead of expecting fixed numbers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/AttributeAccess.h"
#include "foundation/AttsTable.h"
#include "foundation/BorderTable.h"
#include "foundation/DerivTable.h"
#include "foundation/FontTable.h"
#include "tests/foundation/AttributeTestSupport.h"

namespace {

using AttsEntryTest = AttributeTest;

// Slots that are not listed keep the open value a new set starts with, so a test names only what
// it specifies. The first number of each pair is a slot from 0 to 15; if a slot is listed twice,
// the later value wins.
AttsEntry CharSet(std::initializer_list<std::pair<int, LONG>> values)
{
    AttsEntry set;
    set.kind = CharAttsKind;
    for (auto [n, v] : values)
        set.values[n] = v;
    return set;
}

// Values are stored by slot number alone, so CharSet can fill them for either kind. The kind must
// be right before the set is interned, because it decides which set counts as equal.
AttsEntry ParaSet(std::initializer_list<std::pair<int, LONG>> values)
{
    AttsEntry set = CharSet(values);
    set.kind = ParaAttsKind;
    return set;
}

// Writes one reference to the set and reads it back through a fresh stream.
int RoundTrip(int index, int* error = nullptr)
{
    // Writer and reader each reset the table marks when constructed. The bytes are taken before
    // the reader exists, so its reset cannot disturb the numbering the writer still uses.
    TableStreamWriter writer;
    TheAttsTable.WriteRef(&writer.stream, index);
    EXPECT_EQ(writer.stream.Error(), 0);
    TableStreamReader reader(writer.Bytes());
    int read = TheAttsTable.ReadRef(&reader.stream);
    // A caller that passes an error pointer judges the result itself; without one, any read error
    // fails the test here.
    if (error != nullptr)
        *error = reader.stream.Error();
    else
        EXPECT_EQ(reader.stream.Error(), 0);
    return read;
}

TEST_F(AttsEntryTest, StandardSets)
{
    const AttsEntry* chars = GetAttsEntry(StandardCharAtts);
    EXPECT_EQ(chars->kind, CharAttsKind);
    // Slots 1 and 2 are copied from the set under test, so this table pins down only the other
    // fourteen.
    const LONG charValues[16] = {0, chars->values[1], chars->values[2], 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(chars->values[n], charValues[n]) << n;

    const AttsEntry* paras = GetAttsEntry(StandardParaAtts);
    EXPECT_EQ(paras->kind, ParaAttsKind);
    const LONG paraValues[16] = {0, 0, 0, 0, 4, 0, 0, 0, 0, 1, 0, 4, 213, AttrUnspecified, AttrUnspecified,
                                 AttrUnspecified};
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(paras->values[n], paraValues[n]) << n;

    EXPECT_TRUE(GetAttsEntry(EmptyCharAtts)->IsEmpty());
    EXPECT_EQ(GetAttsEntry(EmptyCharAtts)->values[0], AttrUnspecified);
    EXPECT_EQ(GetAttsEntry(EmptyParaAtts)->kind, ParaAttsKind);
    EXPECT_NE(EmptyCharAtts, EmptyParaAtts) << "the kind is part of the key";
}

TEST_F(AttsEntryTest, DefaultCharSizeIsClampedAndWrittenInPlace)
{
    struct Case
    {
        // Setting 0 selects the default of 12 and is not clamped. Other settings are limited to 6
        // through 72: 3 and -4 give 6, 100 gives 72.
        int setting;
        LONG size;
    } cases[] = {{0, 12}, {3, 6}, {6, 6}, {10, 10}, {72, 72}, {100, 72}, {-4, 6}};
    const int before = StandardCharAtts;
    for (const Case& c : cases)
    {
        SetDefaultCharSize(c.setting);
        EXPECT_EQ(GetAttsEntry(StandardCharAtts)->values[CharAttr::Size], c.size) << c.setting;
    }
    // The size changes inside the existing entry, so whoever holds this index sees the new size
    // without being updated.
    EXPECT_EQ(StandardCharAtts, before);
    // The entry is shared with the other tests, and StandardSets expects size 12 there.
    SetDefaultCharSize(0);
}

TEST_F(AttsEntryTest, FromValuesStopsAtTheFirstOpenValue)
{
    // The open value in slot 3 ends the copy, so the 4 and 5 behind it are dropped although the
    // count of 6 covers them.
    const LONG list[] = {0, 1, 2, AttrUnspecified, 4, 5};
    AttsEntry set = AttsEntry::FromValues(CharAttsKind, list, 6);
    EXPECT_EQ(set.values[2], 2);
    for (int n = 3; n < 16; ++n)
        EXPECT_EQ(set.values[n], AttrUnspecified) << n;
    EXPECT_EQ(set.fontPair, nullptr);
}

TEST_F(AttsEntryTest, MergingOperations)
{
    AttsEntry a = CharSet({{CharAttr::Bold, 1}, {CharAttr::Size, 10}});
    AttsEntry b = CharSet({{CharAttr::Bold, 0}, {CharAttr::Italic, 1}});

    // Overlay lets the argument win wherever it specifies a value: bold goes from 1 to 0, while
    // size keeps its 10 because b leaves it open.
    AttsEntry overlay = a;
    overlay.Overlay(b);
    EXPECT_EQ(overlay.values[CharAttr::Bold], 0);
    EXPECT_EQ(overlay.values[CharAttr::Italic], 1);
    EXPECT_EQ(overlay.values[CharAttr::Size], 10);

    // FillUnspecified is the opposite choice: a value already present wins, so bold stays 1 and
    // only italic is taken from b.
    AttsEntry fill = a;
    fill.FillUnspecified(b);
    EXPECT_EQ(fill.values[CharAttr::Bold], 1);
    EXPECT_EQ(fill.values[CharAttr::Italic], 1);
    EXPECT_EQ(fill.values[CharAttr::Hidden], AttrUnspecified) << "open in both stays open";

    AttsEntry self = a;
    self.ClearEqual(a);
    EXPECT_TRUE(self.IsEmpty());
    EXPECT_EQ(self.values[0], AttrUnspecified);

    // ClearSpecified looks at which slots the argument specifies, not at their values: bold is 0
    // here and 1 in a, and is opened all the same.
    AttsEntry cleared = overlay;
    cleared.ClearSpecified(a);
    EXPECT_EQ(cleared.values[CharAttr::Bold], AttrUnspecified);
    EXPECT_EQ(cleared.values[CharAttr::Size], AttrUnspecified);
    EXPECT_EQ(cleared.values[CharAttr::Italic], 1);

    AttsEntry copy = AttsEntry::CopyFrom(a);
    EXPECT_TRUE(copy.Equal(a));
    AttsEntry other = a;
    other.kind = ParaAttsKind;
    EXPECT_FALSE(other.Equal(a));
    other.SetAllUnspecified();
    EXPECT_TRUE(other.IsEmpty());
    EXPECT_EQ(other.kind, ParaAttsKind);
}

TEST_F(AttsEntryTest, HashRunsFromTheKindOverValues15DownTo0)
{
    // Size 300 does not fit a byte. The cast at each step keeps the low eight bits, so this slot
    // contributes 300 - 256 = 44.
    AttsEntry set = CharSet({{CharAttr::Bold, 1}, {CharAttr::Size, 300}});
    uint8_t h = 1;
    for (int n = 15; n >= 0; --n)
        h = uint8_t(h ^ (h << 1) ^ set.values[n]);
    EXPECT_EQ(set.Hash(), h);
}

TEST_F(AttsEntryTest, SetsDifferingOnlyInTheirFontPairShareOneIndex)
{
    AttsEntry a = CharSet({{CharAttr::Spacing, 31}});
    AttsEntry b = a;
    // The address serves only as a value that differs from the null in a. The first set interned
    // is the one stored, so the entry keeps the null.
    b.fontPair = reinterpret_cast<FontPair*>(&b);
    int index = a.Intern();
    EXPECT_EQ(b.Intern(), index);
    EXPECT_EQ(GetAttsEntry(index)->fontPair, nullptr);
}

TEST_F(AttsEntryTest, CharacterSetRoundTripWithItsReferences)
{
    LOGFONTA face = {};
    std::strcpy(face.lfFaceName, "Test Latin");
    // The set holds the font and the line kind as indices into their own tables. Both records must
    // exist before the set is built, and reading must resolve them to the same indices for the set
    // to match.
    int font = TheFontTable.Define(FontEntry::FromLogFont(face, TRUETYPE_FONTTYPE));
    int lineKind = LineKind(LineDashed, 5, LineAbove, 1).Intern();
    AttsEntry set = CharSet({{CharAttr::LatinFont, font}, {CharAttr::JapaneseFont, 0}, {CharAttr::Size, 10},
                             {CharAttr::SizeAdjust, -2}, {CharAttr::Script, -1}, {CharAttr::Spacing, 36},
                             {CharAttr::LineKind, lineKind}, {CharAttr::TabKind, 3}, {CharAttr::Inverted, 1}});
    int index = set.Intern();
    EXPECT_EQ(RoundTrip(index), index);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(AttsEntryTest, ParagraphSetRoundTripWithItsCharacterDerivation)
{
    // The paragraph set refers to its character attributes by a derivation index, so this
    // derivation has to come back under the same index too.
    WORD charDeriv = SetDerivValue(GetEmptyDeriv(true), CharAttr::Bold, 1);
    AttsEntry set = ParaSet({{ParaAttr::FirstLineIndent, -100}, {ParaAttr::Align, 5}, {ParaAttr::LineKind, BoxLineKind},
                             {ParaAttr::Placement, 3}, {ParaAttr::CharDeriv, charDeriv}, {ParaAttr::TabWidth, 1}});
    int index = set.Intern();
    EXPECT_EQ(RoundTrip(index), index);
}

TEST_F(AttsEntryTest, ValuesWithoutMeaningAreNotStreamed)
{
    // Slots 0 and 12 of a character set have no place in the stream, so the set read back has only
    // bold and is a different set from the one written.
    AttsEntry withTwelve = CharSet({{CharAttr::Bold, 1}, {12, 7}, {0, 3}});
    int read = RoundTrip(withTwelve.Intern());
    EXPECT_EQ(GetAttsEntry(read)->values[12], AttrUnspecified);
    EXPECT_EQ(GetAttsEntry(read)->values[0], AttrUnspecified);
    EXPECT_EQ(GetAttsEntry(read)->values[CharAttr::Bold], 1);

    AttsEntry para = ParaSet({{13, 1}, {14, 2}, {15, 3}, {ParaAttr::VAlign, 2}});
    read = RoundTrip(para.Intern());
    EXPECT_TRUE(GetAttsEntry(read)->Equal(ParaSet({{ParaAttr::VAlign, 2}})));
}

TEST_F(AttsEntryTest, ValuesOutOfRangeStopTheReadWithError18)
{
    struct Case
    {
        int kind, n;
        LONG value;
        bool accepted;
    } cases[] = {
        {1, CharAttr::Bold, 2, false},      {1, CharAttr::Italic, -1, false}, {1, CharAttr::NoWrap, 1, true},
        {1, CharAttr::Hidden, 5, false},    {1, CharAttr::StrikeOut, 2, false}, {1, CharAttr::Inverted, 2, false},
        {1, CharAttr::Spacing, -1, false},  {1, CharAttr::Spacing, 32767, true}, {1, CharAttr::TabKind, 0, false},
        {1, CharAttr::TabKind, 5, false},   {1, CharAttr::TabKind, 4, true},  {1, CharAttr::Size, -300, true},
        {1, CharAttr::Script, 9, true},     {2, ParaAttr::Align, 6, false},   {2, ParaAttr::Align, 0, false},
        {2, ParaAttr::ParaSpacing, -1, false}, {2, ParaAttr::LineSpacing, -5, false}, {2, ParaAttr::DontSplit, 2, false},
        {2, ParaAttr::Placement, 4, false}, {2, ParaAttr::VAlign, 5, false}, {2, ParaAttr::TabWidth, 0, false},
        {2, ParaAttr::StartIndent, -32767, true},
    };
    // Interning and writing accept these values; the ranges are enforced on reading. TabKind, for
    // example, reads back with 4 but fails with 0 or 5.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " value " << c.n << " = " << c.value);
        AttsEntry set = c.kind == 1 ? CharSet({{c.n, c.value}}) : ParaSet({{c.n, c.value}});
        int index = set.Intern();
        int error = 0;
        // Passing the error pointer keeps RoundTrip from treating the expected read error as a
        // failure.
        int read = RoundTrip(index, &error);
        if (c.accepted)
        {
            EXPECT_EQ(error, 0);
            EXPECT_EQ(read, index);
        }
        else
        {
            EXPECT_EQ(error, StreamOutOfRange);
            EXPECT_EQ(read, 0);
        }
    }
}

TEST_F(AttsEntryTest, OpenValuesPassEveryRangeCheck)
{
    // An open value lies outside ranges such as the 0 to 1 of bold, so it has to be recognized
    // before the range is applied.
    int error = 0;
    EXPECT_EQ(RoundTrip(EmptyCharAtts, &error), EmptyCharAtts);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(RoundTrip(EmptyParaAtts, &error), EmptyParaAtts);
    EXPECT_EQ(error, 0);
}

TEST_F(AttsEntryTest, ChunkBytesOfACharacterSet)
{
    // Write is called on the set itself and not through a table reference, so the bytes begin with
    // the chunk and carry no reference code.
    AttsEntry set = CharSet({{CharAttr::LatinFont, 0}, {CharAttr::Size, 10}, {CharAttr::Bold, 1}});
    TableStreamWriter writer;
    set.Write(&writer.stream);
    // "ae", kind 1; the Latin font 0 (code 0), the Japanese font open (code 1); size 10, open size
    // adjustment, bold 1, five open values; the line kind open (code 1); three open values.
    const char* open = "42 00 80 ";
    std::string bytes = std::string("24 65 61 61 60 61 6A ") + open + "61 ";
    for (int i = 0; i < 5; ++i)
        bytes += open;
    bytes += "61 ";
    for (int i = 0; i < 3; ++i)
        bytes += open;
    EXPECT_EQ(writer.Bytes(), Hex((bytes + "21").c_str()));
}

TEST_F(AttsEntryTest, MarkUsedFollowsOnlyReferencesAbove0)
{
    WORD charDeriv = SetDerivValue(GetEmptyDeriv(true), CharAttr::Italic, 1);
    int lineKind = LineKind(LineDotted, 7, LineBelow, 1).Intern();
    int para = ParaSet({{ParaAttr::CharDeriv, charDeriv}, {ParaAttr::LineKind, lineKind}}).Intern();
    // The expected marks are exactly 1, so counting has to start from zero after the sets above
    // were built.
    ResetTableMarks();
    GetAttsEntry(para)->MarkUsed();
    EXPECT_EQ(GetAttsEntry(para)->mark, 1);
    EXPECT_EQ(GetDerivEntry(charDeriv)->mark, 1);
    EXPECT_EQ(GetAttsEntry(GetDerivEntry(charDeriv)->own)->mark, 1) << "marking goes on through the derivation";
    EXPECT_EQ(GetBorderEntry(lineKind)->mark, 1);

    // Looking up index 0 in a table files a report, so an empty report list shows that neither
    // reference was followed.
    int open = ParaSet({{ParaAttr::CharDeriv, AttrUnspecified}, {ParaAttr::LineKind, 0}}).Intern();
    GetAttsEntry(open)->MarkUsed();
    EXPECT_TRUE(Reports().empty()) << "0 and the open value name no entry";
    ResetTableMarks();
}

} // namespace
