#include "tests/document/LineTestSupport.h"

#include "document/VariableTextObject.h"
#include "foundation/MemoryManager.h"
#include "foundation/VariableTextValue.h"

#include <algorithm>
#include "foundation/LineKind.h"
#include "shell/Settings.h"

namespace {

using LineBreakingTest = LineTest;

TEST_F(LineBreakingTest, AnEmptyParagraphIsOneEndUnitAsHighAsTheEmptyDerivationsFontPlusTwo)
{
    TextLine* line = Format(0, 0, 600);
    EXPECT_EQ(0, line->length);
    EXPECT_EQ(0, line->charCount);
    EXPECT_EQ(std::vector<int>{0}, SegmentCounts(line));
    EXPECT_TRUE(line->EndsParagraph());
    EXPECT_FALSE(line->NeedsFormat());
    CachedFont* font = GetDerivFont(GetEmptyDeriv(true), 0, false);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->ascent + font->descent + 2, line->GetHeight());
}

struct BreakCase
{
    const char* text;
    int high;
    std::vector<int> lengths;
};

TEST_F(LineBreakingTest, LinesBreakWhereTheBreakPairsAllowAndWhereRunsFit)
{
    // Latin letters 30 wide, double-byte characters 60.
    const BreakCase cases[] = {
        {"aaa bbb ccc", 200, {4, 4, 3}},
        // A run that ends exactly at the line end goes to the next line.
        {"aaa bbb", 210, {4, 3}},
        {"aaa bbb", 211, {7}},
        // A word longer than the line is cut before the character that would pass the end.
        {"abcdefghij", 100, {3, 3, 3, 1}},
        // Spaces before such a word hold the line alone.
        {"  abcdefghij", 100, {2, 3, 3, 3, 1}},
        // Spaces after the last word stay on the line past its end.
        {"abcdef      gh", 180, {12, 2}},
        // A line feed ends its line and belongs to it.
        {"ab\ncd", 600, {3, 2}},
        // No break after an opening bracket: it moves down with the character after it.
        {"\x82\xa0\x82\xa2\x82\xa4\x81\x69\x82\xa6\x82\xa8", 250, {3, 3}},
        // No break before closing punctuation or small kana.
        {"\x82\xa0\x82\xa2\x82\xa4\x81\x42", 200, {2, 2}},
        {"\x82\xa0\x82\xa2\x82\xab\x82\xe1", 200, {2, 2}},
        // Digit strings stay whole.
        {"\x82\xa0\x82\xa0" "12345", 200, {2, 5}},
        // Between kanji a break is possible anywhere.
        {"\x88\xea\x88\xea\x88\xea\x88\xea", 200, {3, 1}},
    };
    for (const BreakCase& c : cases)
    {
        delete flow;
        flow = new TextFlow(body());
        flow->CreateFirstParagraph();
        Append(c.text);
        EXPECT_EQ(c.lengths, LineLengths(0, c.high)) << c.text;
    }
}

TEST_F(LineBreakingTest, RunsAndTrailingSpacesBecomeSegments)
{
    Append("ab cd  ");
    TextLine* line = Format(0, 0, 600);
    EXPECT_EQ((std::vector<int>{5, 2}), SegmentCounts(line));
    EXPECT_EQ((std::vector<int>{150, 210}), SegmentEnds(line));
    EXPECT_TRUE(line->segments.next->trailingSpaces);
    EXPECT_FALSE(line->segments.trailingSpaces);
    EXPECT_EQ(7, line->charCount);
    EXPECT_TRUE(line->EndsParagraph());
    EXPECT_EQ(53 + 1, line->ascent);
    EXPECT_EQ(7 + 1, line->descent);
    EXPECT_EQ(8, line->readLength);
}

TEST_F(LineBreakingTest, ALineFeedEndsTheLineWithoutEndingTheParagraph)
{
    Append("ab\ncd");
    TextLine* line = Format(0, 0, 600);
    EXPECT_EQ(3, line->length);
    EXPECT_EQ(2, line->charCount);
    EXPECT_FALSE(line->EndsParagraph());
}

TEST_F(LineBreakingTest, NoLineHoldsMoreThan682Characters)
{
    AppendCodes(std::vector<CharCode>(700, 'a'));
    TextLine* line = Format(0, 0, 1000000);
    EXPECT_EQ(682, line->length);
    EXPECT_FALSE(line->EndsParagraph());
    TextLine* rest = Format(682, 0, 1000000);
    EXPECT_EQ(18, rest->length);
    EXPECT_TRUE(rest->EndsParagraph());
}

TEST_F(LineBreakingTest, ATabBeyondTheLineEndStartsTheNextLineAndAloneStopsAtTheLineEnd)
{
    Append("abc\tdef");
    EXPECT_EQ((std::vector<int>{3, 1, 3}), LineLengths(0, 200));
    TextLine* tabLine = Format(3, 0, 200);
    EXPECT_EQ(std::vector<int>{200}, SegmentEnds(tabLine));
}

struct TabCase
{
    LONG kind;
    const char* text;
    std::vector<int> ends;
};

TEST_F(LineBreakingTest, TabsOfEveryKindPlaceTheFollowingRunAgainstTheStop)
{
    // Stops every 213 units from the inner start; "a" ends at 30 before the tab.
    const TabCase cases[] = {
        {TabLeft, "a\tbc", {30, 213, 273}},
        // The run after a right tab ends at the stop.
        {TabRight, "a\tbc", {30, 153, 213}},
        // The integer part ends at the stop, the rest follows it.
        {TabDecimal, "a\t12.5", {30, 153, 213, 273}},
        {TabDecimal, "a\t1,234.5", {30, 63, 213, 273}},
        // Centred on the stop: half the run before it (plus the unit the tab keeps).
        {TabCentre, "a\tbc", {30, 184, 244}},
        // A run too long for a right tab pushes the tab to further stops.
        {TabRight, "a\tbcdefghijk", {30, 126, 426}},
    };
    for (const TabCase& c : cases)
    {
        delete flow;
        flow = new TextFlow(body());
        flow->CreateFirstParagraph();
        Append(c.text, CharDeriv({{CharAttr::TabKind, c.kind}}));
        TextLine* line = Format(0, 0, 1000);
        EXPECT_EQ(c.ends, SegmentEnds(line)) << c.kind << " " << c.text;
    }
}

TEST_F(LineBreakingTest, TabStopsCountFromTheInnerStartNotFromTheIndents)
{
    Append("a\tb");
    SetParagraphValues(First(), {{ParaAttr::StartIndent, 100}, {ParaAttr::TabWidth, 150}});
    TextLine* line = Format(0, 0, 1000);
    // "a" from 100 to 130; the first stop after 130 is 150.
    EXPECT_EQ(100, line->startOffset);
    EXPECT_EQ((std::vector<int>{130, 150, 180}), SegmentEnds(line));
}

struct AlignCase
{
    LONG align;
    const char* text;
    int high;
    int startOffset;
    std::vector<int> ends;
};

TEST_F(LineBreakingTest, AlignmentMovesOrStretchesTheLine)
{
    const AlignCase cases[] = {
        {AlignLeft, "ab", 200, 0, {60}},
        {AlignCentre, "ab", 200, 70, {130}},
        {AlignRight, "ab", 200, 140, {200}},
        // One character: left under equality, centred under stretched.
        {AlignBothEnds, "a", 200, 0, {30}},
        {AlignDistributed, "a", 200, 85, {115}},
        // The last line: left under equality, stretched to the end under stretched.
        {AlignBothEnds, "abc", 200, 0, {90}},
        {AlignDistributed, "abc", 200, 0, {200}},
        // A full line under equality ends at the line end.
        {AlignBothEnds, "abc defgh", 200, 0, {200}},
    };
    for (const AlignCase& c : cases)
    {
        delete flow;
        flow = new TextFlow(body());
        flow->CreateFirstParagraph();
        Append(c.text);
        SetParagraphValues(First(), {{ParaAttr::Align, c.align}});
        TextLine* line = Format(0, 0, c.high);
        EXPECT_EQ(c.startOffset, line->startOffset) << c.align << " " << c.text;
        EXPECT_EQ(c.ends, std::vector<int>{SegmentEnds(line)[0]}) << c.align << " " << c.text;
    }
}

TEST_F(LineBreakingTest, TheFirstLineOfAParagraphStartsAtTheFirstLineIndent)
{
    Append("aaaa bbbb");
    SetParagraphValues(First(), {{ParaAttr::StartIndent, 60}, {ParaAttr::FirstLineIndent, -30}});
    EXPECT_EQ(30, Format(0, 0, 200)->startOffset);
    EXPECT_EQ(60, Format(5, 0, 200)->startOffset);
}

TEST_F(LineBreakingTest, HiddenTextTakesNoRoomAndIsSkippedByPositions)
{
    Append("ab");
    Append("XYZ", CharDeriv({{CharAttr::Hidden, 1}}));
    Append("cd");
    TextLine* line = Format(0, 0, 600);
    EXPECT_EQ(7, line->length);
    EXPECT_EQ(4, line->charCount);
    EXPECT_EQ(std::vector<int>{120}, SegmentEnds(line));
    EXPECT_EQ((std::vector<int>{0, 1, 5, 6, 7}), Offsets(line));
    EXPECT_EQ((std::vector<int>{0, 30, 60, 90, 120}), Positions(line));
}

TEST_F(LineBreakingTest, HiddenTextAtTheParagraphEndEndsTheLine)
{
    Append("ab");
    Append("XY", CharDeriv({{CharAttr::Hidden, 1}}));
    TextLine* line = Format(0, 0, 600);
    EXPECT_EQ(4, line->length);
    EXPECT_EQ(2, line->charCount);
    EXPECT_TRUE(line->EndsParagraph());
    EXPECT_EQ((std::vector<int>{0, 1, 2}), Offsets(line));
}

TEST_F(LineBreakingTest, ShownHiddenTextIsLaidOutLikeAnyOther)
{
    ShowHiddenText = 1;
    Append("ab");
    Append("XY", CharDeriv({{CharAttr::Hidden, 1}}));
    TextLine* line = Format(0, 0, 600);
    ShowHiddenText = 0;
    EXPECT_EQ(4, line->charCount);
}

TEST_F(LineBreakingTest, ScriptRaisesOrLowersTheCharacterAndTheLineMakesRoomForIt)
{
    // Superscript by one step at 11 points: ascent and descent of the smaller font, shifted by
    // a third of the ascent.
    Append("a");
    Append("b", CharDeriv({{CharAttr::Script, 1}}));
    TextLine* line = Format(0, 0, 600);
    CachedFont* small = GetDerivFont(CharDeriv({{CharAttr::Script, 1}}), 0, false);
    ASSERT_NE(small, nullptr);
    const int shift = small->ascent / 3;
    EXPECT_EQ(std::max(53, small->ascent + shift) + 1, line->ascent);
    EXPECT_EQ(std::max(7, small->descent - shift) + 1, line->descent);
}

TEST_F(LineBreakingTest, ACharacterLineMakesRoomAboveOrBelow)
{
    const int below = LineKind(LineSolid, 5, LineBelow, 1).Intern();
    const int above = LineKind(LineSolid, 5, LineAbove, 1).Intern();
    CharOverSpace = 10; // one millimetre: 14 units
    Append("a", CharDeriv({{CharAttr::LineKind, below}}));
    Append("b", CharDeriv({{CharAttr::LineKind, above}}));
    TextLine* line = Format(0, 0, 600);
    CharOverSpace = 0;
    const int thickness = (5 * 360 + 127) / 254;
    EXPECT_TRUE(line->HasCharLine());
    EXPECT_EQ(53 + 14 + thickness + 1, line->ascent);
    EXPECT_EQ(7 + thickness + 1, line->descent);
}

TEST_F(LineBreakingTest, AnObjectIsAsWideAsItsBoxAndStandsOnTheBaseline)
{
    LineBoxObject* object = new LineBoxObject(body(), 100, 200);
    Append("a");
    AppendCodes({DocumentBody::CharCodeOfId(object->Id())});
    Append("b");
    TextLine* line = Format(0, 0, 600);
    EXPECT_TRUE(line->HasObject());
    EXPECT_EQ(std::vector<int>{160}, SegmentEnds(line));
    EXPECT_EQ(201, line->ascent);
    delete object;
}

TEST_F(LineBreakingTest, InVerticalWritingAnObjectRunsAlongItsHeight)
{
    flow->SetVertical(true);
    LineBoxObject* object = new LineBoxObject(body(), 100, 200);
    Append("a");
    AppendCodes({DocumentBody::CharCodeOfId(object->Id())});
    Append("b");
    TextLine* line = Format(0, 0, 600);
    EXPECT_EQ(std::vector<int>{260}, SegmentEnds(line));
    EXPECT_EQ(101, line->ascent);
    // Standing in a vertical line, the object keeps the point it is given.
    line->MoveInlineObject(object, POINT{500, 700});
    EXPECT_EQ(500, object->X());
    EXPECT_EQ(700, object->Y());
}

TEST_F(LineBreakingTest, AnObjectCodeWithoutItsObjectTakesNoRoom)
{
    Append("a");
    AppendCodes({CharCode(0x1000 | 3999), CharCode(0x1000)});
    Append("b");
    TextLine* line = Format(0, 0, 600);
    EXPECT_EQ(4, line->charCount);
    EXPECT_FALSE(line->HasObject());
    EXPECT_EQ(std::vector<int>{60}, SegmentEnds(line));
    EXPECT_EQ((std::vector<int>{0, 30, 30, 30, 60}), Positions(line));
}

TEST_F(LineBreakingTest, ALineWiderThanItsFrameStillTakesOneCharacterAtATime)
{
    Append("abc");
    EXPECT_EQ((std::vector<int>{1, 1, 1}), LineLengths(100, 50));
    SetParagraphValues(First(), {{ParaAttr::StartIndent, 400}, {ParaAttr::EndIndent, 400}});
    EXPECT_EQ((std::vector<int>{1, 1, 1}), LineLengths(0, 600));
}

// A variable-text value that always shows the same text, and remembers the page number asked for.
class FixedTextValue : public VariableTextValue
{
public:
    FixedTextValue(std::vector<CharCode> text, int32_t kind) : VariableTextValue(kind, nullptr), text_(std::move(text))
    {
        text_.push_back(0);
    }
    CharCode* Text(int pageNumber) override
    {
        lastNumber = pageNumber;
        auto* copy = static_cast<CharCode*>(AllocBlock(text_.size() * sizeof(CharCode)));
        std::copy(text_.begin(), text_.end(), copy);
        return copy;
    }
    void Read(RecordStream*) override {}
    void Write(RecordStream*) override {}
    int lastNumber = -1;

private:
    std::vector<CharCode> text_;
};

VariableTextObject* FixedVariableText(DocumentBody* body, std::vector<CharCode> text, int32_t kind,
                                      FixedTextValue** valueOut = nullptr)
{
    auto* value = new FixedTextValue(std::move(text), kind);
    if (valueOut)
        *valueOut = value;
    return VariableTextObject::Create(body, nullptr, value);
}

TEST_F(LineBreakingTest, VariableTextIsLaidOutAsItsTextAndBreaksOnlyAfterItsLastCharacter)
{
    FixedTextValue* value = nullptr;
    VariableTextObject* number = FixedVariableText(body(), {'1', '2', '3'}, VariableTextValue::PageNumberKind, &value);
    value->lastNumber = -1;
    Append("a ");
    AppendCodes({DocumentBody::CharCodeOfId(number->Id())});
    Append("b");
    TextLine* line = Format(0, 0, 600);
    EXPECT_TRUE(line->HasPageNumber());
    EXPECT_EQ(4, line->length);
    EXPECT_EQ(6, line->charCount);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 2, 2, 3, 4}), Offsets(line));
    EXPECT_EQ((std::vector<int>{0, 30, 60, 90, 120, 150, 180}), Positions(line));
    EXPECT_EQ(0, value->lastNumber); // no page: the line lies in no frame

    // Narrow: the expansion moves down whole rather than break inside.
    TextLine* narrow = Format(0, 0, 120);
    EXPECT_EQ(2, narrow->length);
    delete number;
}

TEST_F(LineBreakingTest, AnEmptyVariableTextTakesNoPlace)
{
    VariableTextObject* empty = FixedVariableText(body(), {}, VariableTextValue::FileNameKind);
    Append("a");
    AppendCodes({DocumentBody::CharCodeOfId(empty->Id())});
    Append("b");
    TextLine* line = Format(0, 0, 600);
    EXPECT_EQ(2, line->charCount);
    EXPECT_EQ(3, line->length);
    EXPECT_FALSE(line->HasPageNumber());
    delete empty;
}

TEST_F(LineBreakingTest, SpacingFollowsEachCharacterButNotATab)
{
    Append("ab\tc", CharDeriv({{CharAttr::Spacing, 10}, {CharAttr::TabKind, TabLeft}}));
    TextLine* line = Format(0, 0, 600);
    // "b" starts 10 after "a"; the tab meets "b" without the gap, and "c" follows the stop
    // without spacing after the tab.
    EXPECT_EQ((std::vector<int>{0, 40, 70, 213, 243}), Positions(line));
}

TEST_F(LineBreakingTest, HighSingleByteCodesInAShiftJisFontAreDrawnAsTheCodeBelow)
{
    // Without a Latin font single-byte text takes the Japanese font.
    AppendCodes({0xE5}, SetDerivValue(plain, CharAttr::LatinFont, 0));
    TextLine* line = Format(0, 0, 600);
    EXPECT_EQ((std::vector<int>{0xC5, 0}), DrawnCodes(line));
}

TEST_F(LineBreakingTest, DecimalTabCharactersAreDigitsFullWidthDigitsAndTheSetting)
{
    for (CharCode code : {CharCode('0'), CharCode('9'), CharCode(0x824F), CharCode(0x8258), CharCode(','), CharCode(0x8143)})
        EXPECT_TRUE(IsDecimalTabChar(code)) << code;
    for (CharCode code : {CharCode('.'), CharCode('a'), CharCode(0x8259), CharCode(0)})
        EXPECT_FALSE(IsDecimalTabChar(code)) << code;
}

} // namespace
