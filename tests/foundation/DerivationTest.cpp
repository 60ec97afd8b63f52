/*
 * Checks how character and paragraph formatting is held as derivations, indices that stand for an
 * own attribute set plus a style. Setting values or applying a style yields another index, and
 * equal content yields the same one, so the tests can compare indices directly. Lookups use an
 * effective set filled from the own values, then the style, then the standard. The stream tests
 * write references and records, read them back and expect 0 with an error for bad ones. The tables
 * are global, so defined styles get their names through UniqueName and table sizes are compared
 * with a count taken beforehand.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "foundation/AttributeAccess.h"
#include "foundation/AttsTable.h"
#include "foundation/DerivTable.h"
#include "foundation/FontTable.h"
#include "foundation/StyleTable.h"
#include "shell/DynamicMenu.h"
#include "tests/foundation/AttributeTestSupport.h"

namespace {

using DerivationTest = AttributeTest;

// Menu numbers are not style kinds: paragraph styles have kind 2 but are listed in menu 3.
constexpr int CharStyleMenu = 2;
constexpr int ParaStyleMenu = 3;

WORD EmptyChar()
{
    return GetEmptyDeriv(true);
}

WORD EmptyPara()
{
    return GetEmptyDeriv(false);
}

// Shows what the derivation itself keeps. An attribute it leaves open reads AttrUnspecified here,
// while GetDerivValue would give the value from the style or the standard.
const AttsEntry& Own(WORD derivation)
{
    return *GetDerivEntry(derivation)->GetOwnAtts();
}

// The face must fit lfFaceName with its closing 0, at most 31 bytes. The charset matters to the
// caller, since it decides whether a font counts as Japanese when it is set on text.
int DefineFont(const char* face, BYTE charset)
{
    LOGFONTA logFont = {};
    std::strcpy(logFont.lfFaceName, face);
    logFont.lfCharSet = charset;
    return TheFontTable.Define(FontEntry::FromLogFont(logFont, TRUETYPE_FONTTYPE));
}

TEST_F(DerivationTest, EffectiveSetFillsFromOwnThenStyleThenStandard)
{
    WORD bold = SetDerivValue(EmptyChar(), CharAttr::Bold, 1);
    // A value list ends with the pair {0, 0}; without it the callee would not know where to stop.
    AttrPair styleValues[] = {{CharAttr::Size, 20}, {CharAttr::Bold, 0}, {0, 0}};
    int style = DefineCharStyle(UniqueName("有効値テスト").c_str(), SetDerivValues(EmptyChar(), styleValues));
    WORD styled = ApplyStyleToDeriv(bold, style);
    EXPECT_EQ(GetDerivValue(styled, CharAttr::Bold), 1) << "own";
    EXPECT_EQ(GetDerivValue(styled, CharAttr::Size), 20) << "style";
    EXPECT_EQ(GetDerivValue(styled, CharAttr::TabKind), 1) << "standard";
    const AttsEntry* effective = GetDerivEntry(styled)->GetEffectiveAtts();
    for (int n = 0; n < AttsValueCount; ++n)
        EXPECT_NE(effective->values[n], AttrUnspecified) << "an effective character set is complete: " << n;
    const AttsEntry* para = GetDerivEntry(EmptyPara())->GetEffectiveAtts();
    EXPECT_EQ(para->values[ParaAttr::TabWidth], 213);
    // Unlike a character set, an effective paragraph set may keep open values, so code that reads
    // one has to expect AttrUnspecified.
    EXPECT_EQ(para->values[13], AttrUnspecified);
}

TEST_F(DerivationTest, SettingAValueBackGivesTheDerivationBack)
{
    WORD plain = EmptyChar();
    WORD bold = SetDerivValue(plain, CharAttr::Bold, 1);
    EXPECT_NE(bold, plain);
    EXPECT_EQ(Own(bold).values[CharAttr::Bold], 1);
    // Bold 0 equals the standard, so the own value is opened again instead of being stored as 0.
    // The content is then that of the empty derivation, and interning gives back its index.
    EXPECT_EQ(SetDerivValue(bold, CharAttr::Bold, 0), plain);
    EXPECT_EQ(SetDerivValue(plain, CharAttr::Size, 12), plain) << "a value equal to the standard is not kept";
}

TEST_F(DerivationTest, StyleValuesAreTheReferenceForOwnValues)
{
    WORD bold = SetDerivValue(EmptyChar(), CharAttr::Bold, 1);
    int style = DefineCharStyle(UniqueName("太字参照").c_str(), bold);
    ASSERT_NE(style, 0);
    WORD styled = ApplyStyleToDeriv(EmptyChar(), style);
    EXPECT_EQ(GetDerivValue(styled, CharAttr::Bold), 1);
    // With a style applied, the style and not the standard decides what is redundant. Bold 0
    // equals the standard but differs from the style's 1, so it is stored. Setting 1 again matches
    // the style, opens the value and leads back to the index of styled.
    WORD notBold = SetDerivValue(styled, CharAttr::Bold, 0);
    EXPECT_EQ(Own(notBold).values[CharAttr::Bold], 0) << "kept against the style";
    WORD backToStyle = SetDerivValue(notBold, CharAttr::Bold, 1);
    EXPECT_EQ(Own(backToStyle).values[CharAttr::Bold], AttrUnspecified);
    EXPECT_EQ(backToStyle, styled);
}

TEST_F(DerivationTest, ShiftJisFontChosenAsLatinSetsTheJapaneseFont)
{
    int japanese = DefineFont("テスト明朝", SHIFTJIS_CHARSET);
    int latin = DefineFont("Test Serif", ANSI_CHARSET);
    WORD start = SetDerivValue(EmptyChar(), CharAttr::LatinFont, latin);
    AttrPair pairs[] = {{CharAttr::LatinFont, japanese}, {0, 0}};
    // A font with the Shift JIS charset cannot become the Latin font. Its pair is turned into a
    // JapaneseFont pair in the caller's own array, so the Latin font set before stays, and the
    // array must be writable and is changed if it is used again.
    WORD result = SetDerivValues(start, pairs);
    EXPECT_EQ(pairs[0].attribute, CharAttr::JapaneseFont) << "the caller's list is rewritten";
    EXPECT_EQ(GetDerivValue(result, CharAttr::JapaneseFont), japanese);
    EXPECT_EQ(GetDerivValue(result, CharAttr::LatinFont), latin);

    AttrPair none[] = {{CharAttr::LatinFont, 0}, {0, 0}};
    SetDerivValues(start, none);
    EXPECT_EQ(none[0].attribute, CharAttr::LatinFont) << "0 is no font and is not looked up";
    AttrPair open[] = {{CharAttr::LatinFont, AttrUnspecified}, {0, 0}};
    SetDerivValues(start, open);
    EXPECT_EQ(open[0].attribute, CharAttr::LatinFont);
    // Looking up 0 or AttrUnspecified as a font index would be the mistake to catch here; an empty
    // report list shows that neither pair caused a complaint.
    EXPECT_TRUE(Reports().empty());

    // The same font index is passed, but attributes of a paragraph derivation have their own
    // numbering, so the pair is left alone.
    AttrPair paraPairs[] = {{1, japanese}, {0, 0}};
    SetDerivValues(EmptyPara(), paraPairs);
    EXPECT_EQ(paraPairs[0].attribute, 1) << "paragraph value 1 is an indent";
}

TEST_F(DerivationTest, ApplyingStylesAndStripping)
{
    AttrPair values[] = {{CharAttr::Bold, 1}, {CharAttr::Italic, 1}, {0, 0}};
    WORD own = SetDerivValues(EmptyChar(), values);
    int italicStyle = DefineCharStyle(UniqueName("斜体だけ").c_str(), SetDerivValue(EmptyChar(), CharAttr::Italic, 1));
    WORD styled = ApplyStyleToDeriv(own, italicStyle);
    EXPECT_EQ(GetDerivStyle(styled), italicStyle);
    EXPECT_EQ(Own(styled).values[CharAttr::Italic], AttrUnspecified) << "the style's values leave the own set";
    EXPECT_EQ(Own(styled).values[CharAttr::Bold], 1);

    // Removing the style does not bring back what applying it took out. Italic left the own set
    // when the style was applied, so unstyled text keeps Bold and loses Italic.
    WORD unstyled = ApplyStyleToDeriv(styled, 0);
    EXPECT_EQ(GetDerivStyle(unstyled), 0);
    EXPECT_EQ(GetDerivEntry(unstyled)->own, GetDerivEntry(styled)->own) << "style 0 keeps the own set";

    // Stripping is the counterpart: the own set becomes the empty set of the same kind and the
    // style stays.
    WORD stripped = StripDerivOwnAtts(styled);
    EXPECT_EQ(GetDerivEntry(stripped)->own, EmptyCharAtts);
    EXPECT_EQ(GetDerivStyle(stripped), italicStyle);
    EXPECT_EQ(GetDerivEntry(StripDerivOwnAtts(EmptyPara()))->own, EmptyParaAtts);
}

TEST_F(DerivationTest, ClearParaPlacementKeepsOnlyNormalPlacement)
{
    WORD atPage = SetDerivValue(EmptyPara(), ParaAttr::Placement, 3);
    ASSERT_NE(atPage, EmptyPara());
    EXPECT_EQ(Own(atPage).values[ParaAttr::Placement], 3);
    WORD cleared = ClearParaPlacement(atPage);
    EXPECT_EQ(Own(cleared).values[ParaAttr::Placement], AttrUnspecified);
    EXPECT_EQ(cleared, EmptyPara());

    // The set is built by hand so that Placement 1 is stored for certain; SetDerivValue opens a
    // value that equals its reference. The set must be interned first, because the derivation
    // holds its index. Getting the same index back shows that 1 is left in place, while 3 was
    // opened above.
    AttsEntry normal;
    normal.kind = ParaAttsKind;
    normal.values[ParaAttr::Placement] = 1;
    normal.values[ParaAttr::Align] = 2;
    DerivEntry probe(normal.Intern(), 0);
    WORD own1 = WORD(probe.Intern());
    EXPECT_EQ(ClearParaPlacement(own1), own1);
}

TEST_F(DerivationTest, StyleNamesAreNumberedInTheMenu)
{
    const std::string name = UniqueName("見出し");
    const char* text = name.c_str();
    // The three sizes differ on purpose. A definition with the same name and the same set would
    // find the existing style again and get no number.
    int first = DefineCharStyle(text, SetDerivValue(EmptyChar(), CharAttr::Size, 18));
    int second = DefineCharStyle(text, SetDerivValue(EmptyChar(), CharAttr::Size, 24));
    int third = DefineCharStyle(text, SetDerivValue(EmptyChar(), CharAttr::Size, 36));
    ASSERT_TRUE(first != second && second != third);
    EXPECT_STREQ(DynamicMenuFindText(CharStyleMenu, first), text);
    EXPECT_EQ(DynamicMenuFindText(CharStyleMenu, second), name + " (2)");
    EXPECT_EQ(DynamicMenuFindText(CharStyleMenu, third), name + " (3)");

    // Hiding takes the style out of the menu but does not free its number, so after UnhideStyle it
    // appears as (2) again and not as a new entry.
    TheStyleTable.HideStyle(second);
    EXPECT_EQ(DynamicMenuFindText(CharStyleMenu, second), nullptr);
    EXPECT_EQ(TheStyleTable.FindByName(text, 1, false), first);
    TheStyleTable.UnhideStyle(second);
    EXPECT_EQ(DynamicMenuFindText(CharStyleMenu, second), name + " (2)");

    int para = DefineParaStyle(text, SetDerivValue(EmptyPara(), ParaAttr::Align, 2));
    EXPECT_STREQ(DynamicMenuFindText(ParaStyleMenu, para), text) << "kinds are counted apart";
    EXPECT_EQ(GetStyleKind(para), 2);
    EXPECT_EQ(GetStyleValue(para, ParaAttr::Align), 2);
}

TEST_F(DerivationTest, HiddenStylesEqualNoOther)
{
    WORD hiddenText = SetDerivValue(EmptyChar(), CharAttr::Hidden, 1);
    const std::string name = UniqueName("隠し");
    int style = DefineCharStyle(name.c_str(), hiddenText);
    TheStyleTable.HideStyle(style);
    int again = DefineCharStyle(name.c_str(), hiddenText);
    EXPECT_NE(again, style) << "a hidden style is never found again";
    // The two entries differ only in their set, 5 against 6. Equal hashes are allowed for unequal
    // entries, so Equals has to compare the set itself.
    StyleEntry a("名前", 1, 5);
    StyleEntry b("名前", 1, 6);
    EXPECT_EQ(a.Hash(), b.Hash()) << "the set is not hashed";
    EXPECT_FALSE(a.Equals(b));
}

TEST_F(DerivationTest, LongStyleNamesAreCutBetweenCharacters)
{
    std::string name;
    for (int i = 0; i < 20; ++i)
        name += "字"; // 40 bytes
    // A name keeps at most 32 bytes. 40 bytes of two-byte characters are cut to 16 characters,
    // exactly 32. With the leading a, byte 32 would be the first half of a character, so the cut
    // falls at 1 + 15 * 2 = 31.
    StyleEntry style(name.c_str(), 1, 0);
    EXPECT_EQ(std::strlen(style.name), 32u);
    StyleEntry odd(("a" + name).c_str(), 1, 0);
    EXPECT_EQ(std::strlen(odd.name), 31u) << "never half a double-byte character";
}

TEST_F(DerivationTest, NoStyleName)
{
    EXPECT_STREQ(GetStyleName(0), "スタイル無し");
    EXPECT_EQ(GetStyleKind(0), 0);
    AddNoStyleMenuItems();
    // Value 0 stands for no style, and its entry is put in by AddNoStyleMenuItems. Adding it again
    // as a sorted item must have no effect, so the search for 0 finds no text.
    DynamicMenuAddSorted(CharStyleMenu, 0, "x");
    DynamicMenuAddSorted(ParaStyleMenu, 0, "x");
    EXPECT_EQ(DynamicMenuFindText(CharStyleMenu, 0), nullptr) << "value 0 belongs to the fixed entry";
    EXPECT_EQ(DynamicMenuFindText(ParaStyleMenu, 0), nullptr);
}

TEST_F(DerivationTest, RedefiningAStyleReachesItsDerivations)
{
    int style = DefineCharStyle(UniqueName("再定義テスト").c_str(), SetDerivValue(EmptyChar(), CharAttr::Size, 10));
    WORD text = ApplyStyleToDeriv(SetDerivValue(EmptyChar(), CharAttr::Bold, 1), style);
    EXPECT_EQ(GetDerivValue(text, CharAttr::Size), 10);
    // The new definition comes from text that has the style and its own size.
    WORD model = SetDerivValue(ApplyStyleToDeriv(EmptyChar(), style), CharAttr::Italic, 1);
    // The model has an own Italic and takes its size from the style being redefined. Its open
    // values are filled from the old definition, so Size 10 survives although the model does not
    // hold it itself.
    RedefineCharStyle(style, model);
    EXPECT_EQ(GetStyleValue(style, CharAttr::Size), 10) << "open own values are filled from the current style";
    EXPECT_EQ(GetStyleValue(style, CharAttr::Italic), 1);
    EXPECT_EQ(GetDerivValue(text, CharAttr::Italic), 0) << "not before the style is re-derived";
    // Derivations keep a computed effective set, so redefining a style alone does not reach text
    // that uses it. RederiveStyle must follow, and it leaves the text's own Bold as it was.
    TheDerivTable.RederiveStyle(style);
    EXPECT_EQ(GetDerivValue(text, CharAttr::Italic), 1);
    EXPECT_EQ(GetDerivValue(text, CharAttr::Bold), 1);
}

TEST_F(DerivationTest, DerivationsAndStylesRoundTripThroughAStream)
{
    int style = DefineParaStyle(UniqueName("往復").c_str(), SetDerivValue(EmptyPara(), ParaAttr::LineSpacing, 40));
    WORD derivation = ApplyStyleToDeriv(SetDerivValue(EmptyPara(), ParaAttr::Align, 3), style);
    const int stylesBefore = TheStyleTable.NextFree();
    TableStreamWriter writer;
    WriteDerivRef(&writer.stream, derivation);
    WriteDerivRef(&writer.stream, EmptyPara());
    // The first derivation is written a second time to cover a reference to something the stream
    // already holds. The reader has to return the same index both times and in the same order.
    WriteDerivRef(&writer.stream, derivation);
    ASSERT_EQ(writer.stream.Error(), 0);
    TableStreamReader reader(writer.Bytes());
    EXPECT_EQ(ReadDerivRef(&reader.stream, ParaAttsKind), derivation);
    EXPECT_EQ(ReadDerivRef(&reader.stream, ParaAttsKind), EmptyPara());
    EXPECT_EQ(ReadDerivRef(&reader.stream, ParaAttsKind), derivation);
    EXPECT_EQ(reader.stream.Error(), 0);
    EXPECT_EQ(TheStyleTable.NextFree(), stylesBefore) << "the read style is the existing one";
    EXPECT_TRUE(Reports().empty());
}

// The kind of the derivation last read is remembered for the next character; whatever kind is
// asked and whatever reference follows, a reference is taken or refused as the full check says.
TEST_F(DerivationTest, ReadReferencesAreCheckedAsTheFullCheckSays)
{
    // The derivations are made once, before the rounds, so both ways of reading find the same ones
    // in the table.
    const WORD chars[] = {EmptyChar(), SetDerivValue(EmptyChar(), CharAttr::Size, 9),
                          SetDerivValue(EmptyChar(), CharAttr::Bold, 1)};
    const WORD paras[] = {EmptyPara(), SetDerivValue(EmptyPara(), ParaAttr::Align, 2)};
    // The fixed seed gives the same sequence in each run, so a round number from a failure message
    // can be reproduced.
    std::mt19937 random(6801);
    for (int round = 0; round < 300; ++round)
    {
        TableStreamWriter writer;
        std::vector<int> kinds;
        for (int n = 0; n < 40; ++n)
        {
            const bool paragraph = random() % 3 == 0;
            int kind = paragraph ? ParaAttsKind : CharAttsKind;
            switch (random() % 8)
            {
            case 0: writer.stream.WriteByte(RefSameAsLast); break;
            case 1:
                writer.stream.WriteByte(RefWritten);
                // Refers back to an earlier item by a number from 0 to 5. Early in a stream that
                // item may not exist yet, which is one of the ways a reference gets refused.
                writer.stream.WriteInt16(int(random() % 6));
                break;
            case 2: writer.stream.WriteByte(random() % 2 ? RefNone : RefUnspecified); break;
            default:
                WriteDerivRef(&writer.stream, paragraph ? paras[random() % 2] : chars[random() % 3]);
                // Now and then the other kind is asked of what was written.
                if (random() % 6 == 0)
                    kind = paragraph ? CharAttsKind : ParaAttsKind;
            }
            // One kind is noted per reference, including the hand-written ones, so the readers
            // below ask for them in step with the bytes.
            kinds.push_back(kind);
        }
        ASSERT_EQ(writer.stream.Error(), 0);
        const ByteList bytes = writer.Bytes();
        // Both passes start with a fresh reader on the same bytes. With full set, the reference is
        // read without a kind, checked by IsDerivationOfKind and turned into 0 on an error, which
        // spells out what ReadDerivRef has to do by its shorter way.
        auto readAll = [&](bool full) {
            std::vector<std::pair<int, int>> read;
            TableStreamReader reader(bytes);
            for (int kind : kinds)
            {
                int derivation = 0;
                if (!full)
                {
                    derivation = ReadDerivRef(&reader.stream, kind);
                }
                else
                {
                    derivation = TheDerivTable.ReadRef(&reader.stream);
                    if (reader.stream.Error() == 0 && !IsDerivationOfKind(derivation, kind))
                        reader.stream.SetError(StreamOutOfRange);
                    if (reader.stream.Error() != 0)
                        derivation = 0;
                }
                // The error is stored next to the index before the loop stops, so the two passes
                // must fail at the same reference and with the same code.
                read.emplace_back(derivation, reader.stream.Error());
                if (reader.stream.Error() != 0)
                    break;
            }
            return read;
        };
        const auto remembered = readAll(false);
        EXPECT_EQ(remembered, readAll(true)) << "round " << round;
    }
    EXPECT_TRUE(Reports().empty());
}

TEST_F(DerivationTest, StyleChunkLayout)
{
    StyleEntry style("本文", 2, 0);
    TableStreamWriter writer;
    style.Write(&writer.stream);
    // "se"; the length 5 with the 0, the name's bytes and the 0; set reference code 0; kind 2.
    EXPECT_EQ(writer.Bytes(), Hex("24 65 73 65 96 7B 95 B6 00 60 62 21"));
    TableStreamReader reader(writer.Bytes());
    StyleEntry read;
    // Read is called on the entry itself, so the bytes start with the chunk and no RefInFull byte
    // stands before it.
    read.Read(&reader.stream);
    EXPECT_EQ(reader.stream.Error(), 0);
    EXPECT_STREQ(read.name, "本文");
    EXPECT_EQ(read.kind, 2);
    EXPECT_EQ(read.menuNumber, 0);
}

TEST_F(DerivationTest, DerivationChunkNamesOwnSetAndStyle)
{
    TableStreamWriter writer;
    GetDerivEntry(EmptyChar())->Write(&writer.stream);
    ByteList bytes = writer.Bytes();
    // Guards the iterator arithmetic below, which takes 4 bytes from the front and 2 from the
    // back. The bytes between hold the attribute set and are not compared.
    ASSERT_GE(bytes.size(), 6u);
    EXPECT_EQ(ByteList(bytes.begin(), bytes.begin() + 4), Hex("24 65 64 63")) << "\"de\", then the set in full";
    EXPECT_EQ(ByteList(bytes.end() - 2, bytes.end()), Hex("60 21")) << "no style, chunk end";
}

TEST_F(DerivationTest, ADerivationRecordWithoutOwnSetOrWithAnUnspecifiedStyleIsRefused)
{
    const int ownSet = GetDerivEntry(EmptyChar())->own;
    const int paraStyle = DefineParaStyle(UniqueName("異種").c_str(), EmptyPara());
    // Taken after the paragraph style is defined, so that nothing interned during the setup counts
    // as a result of the refused records.
    const int derivationsBefore = TheDerivTable.NextFree();
    // The own-set and style references of a 'de' record written in full.
    const struct
    {
        const char* what;
        int own;
        int style;
    } cases[] = {
        {"no own set", 0, 0},
        {"an unspecified own set", UnspecifiedRef, 0},
        {"an unspecified style", ownSet, UnspecifiedRef},
        {"a paragraph style over a character set", ownSet, paraStyle},
    };
    for (const auto& c : cases)
    {
        TableStreamWriter writer;
        // The record is put together by hand, in the order own set and then style, because the
        // invalid pairs have to reach the reader without a derivation being made from them first.
        writer.stream.WriteByte(RefInFull);
        writer.stream.BeginChunkTagged(DerivEntry::ChunkTagDe);
        TheAttsTable.WriteRef(&writer.stream, c.own);
        TheStyleTable.WriteRef(&writer.stream, c.style);
        writer.stream.EndChunk();
        ASSERT_EQ(writer.stream.Error(), 0) << c.what;
        TableStreamReader reader(writer.Bytes());
        EXPECT_EQ(ReadDerivRef(&reader.stream, CharAttsKind), 0) << c.what;
        EXPECT_EQ(reader.stream.Error(), StreamOutOfRange) << c.what;
    }
    EXPECT_EQ(TheDerivTable.NextFree(), derivationsBefore) << "no derivation was interned";
    // GoogleTest evaluates the streamed text only when the check fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

// A set or style read in full names its kind and, for a style, a set of that kind; a paragraph
// set's character derivation is a character's. Anything else is refused where it is read.
TEST_F(DerivationTest, SetAndStyleRecordsOfAnotherKindAreRefused)
{
    const int charSet = GetDerivEntry(EmptyChar())->own;
    using Write = void (*)(ContentStream*, int charSet);
    const struct
    {
        const char* what;
        Write write;
    } cases[] = {
        {"a set of kind 3",
         [](ContentStream* s, int) {
             s->WriteByte(RefInFull);
             s->BeginChunkTagged(AttsEntry::ChunkTagAe);
             s->WriteUInt16(3);
             s->EndChunk();
         }},
        {"a paragraph set whose characters take a paragraph derivation",
         [](ContentStream* s, int) {
             // Starts from a copy of the standard paragraph set, so the character derivation is
             // the single value that is wrong and must be the cause of the refusal.
             AttsEntry set = AttsEntry::CopyFrom(*GetAttsEntry(StandardParaAtts));
             set.values[ParaAttr::CharDeriv] = EmptyPara();
             s->WriteByte(RefInFull);
             set.Write(s);
         }},
        {"a style of kind 0",
         [](ContentStream* s, int) {
             s->WriteByte(RefInFull);
             StyleEntry("無種", 0, 0).Write(s);
         }},
        {"a style with an open set",
         [](ContentStream* s, int) {
             s->WriteByte(RefInFull);
             StyleEntry("開放", CharAttsKind, UnspecifiedRef).Write(s);
         }},
        {"a paragraph style on a character set",
         [](ContentStream* s, int charSet) {
             s->WriteByte(RefInFull);
             StyleEntry("異種", ParaAttsKind, charSet).Write(s);
         }},
    };
    for (const auto& c : cases)
    {
        TableStreamWriter writer;
        c.write(&writer.stream, charSet);
        ASSERT_EQ(writer.stream.Error(), 0) << c.what;
        TableStreamReader reader(writer.Bytes());
        // The case name decides which table reads the record. A new case for a style needs the
        // word style in its name, and a case for a set must not contain it.
        const bool isStyle = std::strstr(c.what, "style") != nullptr;
        EXPECT_EQ(isStyle ? TheStyleTable.ReadRef(&reader.stream) : TheAttsTable.ReadRef(&reader.stream), 0)
            << c.what;
        EXPECT_EQ(reader.stream.Error(), StreamOutOfRange) << c.what;
    }
    EXPECT_TRUE(Reports().empty()) << Reports().front();
}

TEST_F(DerivationTest, DerivationIndicesStayWithinAttributeWords)
{
    // A table of its own is filled up, so the global derivation table keeps room for the other
    // tests.
    BaseDerivTable table;
    int last = 0;
    for (int i = 0; i < MaxDerivIndex; ++i)
        last = table.NewIndex();
    // 16383 is 0x3FFF, the largest number that fits in 14 bits. After that NewIndex gives 0 on
    // both calls, but the full table is reported once and not for each refusal.
    EXPECT_EQ(last, 16383);
    EXPECT_EQ(table.NewIndex(), 0);
    EXPECT_EQ(table.NewIndex(), 0);
    ASSERT_EQ(Reports().size(), 1u) << "one report for the full table";
    EXPECT_NE(Reports()[0].find("BaseDerivTable"), std::string::npos);
}

TEST_F(DerivationTest, SharedEffectiveSetsShareTheirFontPair)
{
    int style = DefineCharStyle(UniqueName("字体共有").c_str(), SetDerivValue(EmptyChar(), CharAttr::Bold, 1));
    WORD ownBold = SetDerivValue(EmptyChar(), CharAttr::Bold, 1);
    WORD styleBold = ApplyStyleToDeriv(EmptyChar(), style);
    ASSERT_NE(ownBold, styleBold);
    // One derivation has Bold as its own value, the other gets it from the style. Their contents
    // differ, so the indices do, but the computed values agree and intern to one effective set.
    // The font pair hangs on that set, so both see the same pointer whichever of them asked for a
    // font.
    ASSERT_EQ(GetDerivEntry(ownBold)->effective, GetDerivEntry(styleBold)->effective);
    GetDerivFont(ownBold, 0, false);
    GetDerivFont(styleBold, 1, true);
    const AttsEntry* effective = GetDerivEntry(ownBold)->GetEffectiveAtts();
    ASSERT_NE(effective->fontPair, nullptr);
    EXPECT_EQ(GetDerivEntry(styleBold)->GetEffectiveAtts()->fontPair, effective->fontPair);
}

TEST_F(DerivationTest, UsedMarkingGoesThroughStylesAndSets)
{
    int style = DefineCharStyle(UniqueName("印テスト").c_str(), SetDerivValue(EmptyChar(), CharAttr::Size, 9));
    WORD text = ApplyStyleToDeriv(SetDerivValue(EmptyChar(), CharAttr::Italic, 1), style);
    // Marks stay in the global tables until they are reset, so they are cleared before the check
    // and again after it.
    ResetTableMarks();
    // Marking runs from the derivation to its own set and to its style, and from the style on to
    // the style's set. Leaving out one of these steps would make something still in use look
    // unused.
    MarkDerivUsed(text);
    EXPECT_EQ(GetDerivEntry(text)->mark, 1);
    EXPECT_EQ(GetDerivEntry(text)->GetOwnAtts()->mark, 1);
    EXPECT_EQ(GetStyleEntry(style)->mark, 1);
    EXPECT_EQ(GetAttsEntry(GetStyleEntry(style)->atts)->mark, 1);
    EXPECT_EQ(GetDerivEntry(text)->GetEffectiveAtts()->mark, 0) << "the effective set is recomputed, not kept";
    ResetTableMarks();
}

} // namespace
