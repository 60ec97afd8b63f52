/*
 * Checks how text positions move, compare and survive edits, on small flows that Build makes from
 * a string with '|' between paragraphs. A position holds a raw index into a paragraph buffer that
 * has a gap, so the tests turn character offsets into raw indices with RawOfOffset and read
 * results back through Offset. Motion calls report whether the whole move was possible, and the
 * tests check that result together with the place reached.
 */
#include <gtest/gtest.h>

#include "TextModelFixture.h"
#include "foundation/StoredPos.h"

using TextPosTest = TextModelTest;

TEST_F(TextPosTest, CompareByRawIndexAcrossTheGapAndByKeyAcrossParagraphs) {
  Build("abcdef|gh");
  TextPos a(Nth(1), Nth(1)->RawOfOffset(1));
  TextPos b(Nth(1), Nth(1)->RawOfOffset(5));
  TextPos gap(Nth(1), Nth(1)->RawOfOffset(3));
  Nth(1)->MoveGap(&gap);
  // The offsets 1 and 5 are 4 apart, so a larger raw distance proves that raw indices count the
  // gap. The order of the two must hold all the same.
  ASSERT_GT(b.Raw() - a.Raw(), 4) << "the gap lies between them";
  // The sign is the reverse of strcmp: 1 means that the first position comes earlier.
  EXPECT_EQ(CompareTextPos(&a, &b), 1);
  EXPECT_EQ(CompareTextPos(&b, &a), -1);
  EXPECT_EQ(CompareTextPos(&a, &a), 0);
  TextPos c(Nth(2), 0);
  EXPECT_EQ(CompareTextPos(&b, &c), 1);
  EXPECT_TRUE(TextPosBefore(&a, &c));
  EXPECT_FALSE(TextPosBefore(&c, &c));
  // A paragraph inserted in front gets a larger number but keeps the key order.
  TextPos inFirst(Nth(1), 0);
  inFirst.NewParagraphAfter();
  EXPECT_EQ(CompareTextPos(&inFirst, &c), 1);
  TextPos* first = &c;
  TextPos* second = &a;
  // Swaps the pointers and not the positions: c lies after a, so first ends up pointing at a.
  OrderTextPosPair(first, second);
  EXPECT_EQ(first, &a);
  EXPECT_EQ(second, &c);
}

TEST_F(TextPosTest, ParagraphEndCountsAsOneStep) {
  Build("ab|cd");
  TextPos pos(Nth(1), Nth(1)->RawOfOffset(1));
  // From offset 1 the first step passes b and the second passes the paragraph end, landing at the
  // start of the next paragraph.
  EXPECT_TRUE(pos.MoveChars(2));
  EXPECT_EQ(pos.Paragraph(), Nth(2));
  EXPECT_EQ(pos.Offset(), 0);
  EXPECT_TRUE(pos.MoveChars(-1));
  EXPECT_EQ(pos.Paragraph(), Nth(1));
  EXPECT_TRUE(pos.AtParagraphEnd());
  pos.SetToParagraphEnd(Nth(2));
  EXPECT_FALSE(pos.Forward());
  EXPECT_TRUE(pos.AtFlowEnd());
  pos.SetToParagraphStart(Nth(2));
  // Three steps are possible from here: the paragraph end, b and a. They are taken even though the
  // call reports that five were too many.
  EXPECT_FALSE(pos.MoveChars(-5)) << "the flow starts first";
  EXPECT_TRUE(pos.AtFlowStart());
}

TEST_F(TextPosTest, WordMotionStopsAtClassChanges) {
  // The from column counts Forward steps from the flow's start, a paragraph end being one: 7 in
  // "ab  |  cd" is offset 2 of the second paragraph. A run of spaces makes a stop of its own and
  // continues across a paragraph end. Equal marks such as "!!!" form one run, "!?" gives two, and
  // digits part from letters.
  struct Case { const char* text; int from; int words; int paragraph; int offset; bool moved; } cases[] = {
      {"abc  def", 0, 1, 1, 3, true},
      {"abc  def", 0, 2, 1, 5, true},
      {"abc  def", 8, -1, 1, 5, true},
      {"abc  def", 5, -1, 1, 3, true},
      {"a!!!b", 1, 1, 1, 4, true},
      {"a!?b", 1, 1, 1, 2, true},
      {"a!?b", 1, 2, 1, 3, true},
      {"12ab", 0, 1, 1, 2, true},
      {"ab  |  cd", 2, 1, 2, 2, true},
      {"ab  |  cd", 7, -1, 1, 2, true},
      {"ab|  cd", 0, -1, 1, 0, false},
      {"ab", 2, 1, 1, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " from " + std::to_string(c.from) + " by " + std::to_string(c.words));
    TearDownFlow();
    Build(c.text);
    TextPos pos(First(), 0);
    for (int i = 0; i < c.from; ++i) pos.Forward();
    EXPECT_EQ(pos.MoveWords(c.words), c.moved);
    EXPECT_EQ(pos.Paragraph(), Nth(c.paragraph));
    EXPECT_EQ(pos.Offset(), c.offset);
  }
}

TEST_F(TextPosTest, WordClassesOfJapaneseText) {
  // hiragana a i, katakana a, prolonged mark, kanji, kanji
  CharCode codes[] = {0x82A0, 0x82A2, 0x8341, 0x815B, 0x889F, 0x88A0};
  TextPos pos(First(), 0);
  pos.Insert(codes, 6, 0);
  pos.ToParagraphStart();
  // The prolonged mark belongs to the katakana before it, so the second stop is 4 and not 3.
  const int stops[] = {2, 4, 6};
  for (int stop : stops) {
    EXPECT_TRUE(pos.MoveWords(1));
    EXPECT_EQ(pos.Offset(), stop);
  }
}

TEST_F(TextPosTest, ParagraphCommands) {
  Build("ab|cd|ef");
  TextPos pos(Nth(2), Nth(2)->RawOfOffset(1));
  // From inside a paragraph this goes to its start, and from a start to the start of the one
  // before.
  EXPECT_TRUE(pos.MoveCommand(CmdUpParaOrWord));
  EXPECT_EQ(pos.Paragraph(), Nth(2));
  EXPECT_EQ(pos.Offset(), 0);
  EXPECT_TRUE(pos.MoveCommand(CmdUpParaOrWord));
  EXPECT_EQ(pos.Paragraph(), Nth(1));
  EXPECT_EQ(pos.Offset(), 0);
  EXPECT_FALSE(pos.MoveCommand(CmdUpParaOrWord));
  EXPECT_TRUE(pos.AtFlowStart());
  EXPECT_TRUE(pos.MoveCommand(CmdDownParaOrWord));
  EXPECT_EQ(pos.Paragraph(), Nth(1));
  EXPECT_TRUE(pos.AtParagraphEnd());
  // Downwards the stops are paragraph ends, so from one end the next stop is the following
  // paragraph's end, not its start.
  EXPECT_TRUE(pos.MoveCommand(CmdDownParaOrWord));
  EXPECT_EQ(pos.Paragraph(), Nth(2));
  EXPECT_TRUE(pos.AtParagraphEnd());
  EXPECT_TRUE(pos.MoveCommand(CmdEndOfText));
  EXPECT_TRUE(pos.AtFlowEnd());
  EXPECT_FALSE(pos.MoveCommand(CmdDownParaOrWord));
  EXPECT_TRUE(pos.MoveCommand(CmdBeginningOfText));
  EXPECT_TRUE(pos.AtFlowStart());
  EXPECT_TRUE(pos.MoveCommand(CmdRight));
  EXPECT_TRUE(pos.MoveCommand(CmdLeft));
  EXPECT_FALSE(pos.MoveCommand(CmdLeft));
  EXPECT_FALSE(pos.MoveCommand(0x170c));
}

TEST_F(TextPosTest, LineCommandsFailWhileNothingIsFormatted) {
  Build("ab");
  TextPos pos(First(), First()->RawOfOffset(1));
  for (WORD command : {CmdUp, CmdDown, CmdBeginningOfLine, CmdEndOfLine}) EXPECT_FALSE(pos.MoveCommand(command));
  EXPECT_EQ(pos.Offset(), 1);
  EXPECT_TRUE(pos.MoveLines(0));
}

TEST_F(TextPosTest, AttrForTypingPrefersNeighboursInOrder) {
  TextPos pos(First(), 0);
  Type(&pos, "ab", 3);
  Type(&pos, "cd", 4);
  pos.SetOffset(2);
  // The flag picks the side that is asked first: true the character after the position (c, with
  // 4), false the one before (b, with 3).
  EXPECT_EQ(pos.AttrForTyping(true), 4);
  EXPECT_EQ(pos.AttrForTyping(false), 3);
  pos.SetOffset(0);
  EXPECT_EQ(pos.AttrForTyping(false), 3) << "at the start the character after";
  pos.SetOffset(4);
  EXPECT_EQ(pos.AttrForTyping(true), 4) << "at the end the character before";
  EXPECT_EQ(pos.Offset(), 4);
}

TEST_F(TextPosTest, AttrForTypingInEmptyParagraphLooksAround) {
  TextPos pos(First(), 0);
  Type(&pos, "a", 5);
  pos.NewParagraphAfter();
  TextPos empty(pos);
  pos.NewParagraphAfter();
  Type(&pos, "z", 9);
  EXPECT_EQ(empty.AttrForTyping(true), 9) << "the next paragraph's first character";
  EXPECT_EQ(empty.AttrForTyping(false), 5) << "the previous paragraph's last character";
  TextPos last(pos);
  last.ToParagraphStart();
  Type(&last, "", 0);
  // With z gone the third paragraph is empty too, so looking forward finds nothing and the answer
  // falls back to the 5 before.
  DeleteRange(&last, &pos);
  EXPECT_EQ(empty.AttrForTyping(true), 5);
  EXPECT_EQ(empty.Paragraph(), Nth(2));
  EXPECT_EQ(empty.Offset(), 0);
  TextPos start(First(), 0);
  TextPos startEnd(First(), First()->EndIndex());
  DeleteRange(&start, &startEnd);
  EXPECT_EQ(start.AttrForTyping(true), GetEmptyDeriv(true)) << "nothing around: the empty character derivation";
}

TEST_F(TextPosTest, FromStoredPosClampsOffsetAndMissesAbsentParagraphs) {
  Build("abc|de");
  TextPos* clamped = TextPos::FromStoredPos(StoredPos(2, 40), flow);
  EXPECT_EQ(clamped->Paragraph(), Nth(2));
  EXPECT_TRUE(clamped->AtParagraphEnd());
  TextPos* inside = TextPos::FromStoredPos(StoredPos(1, 2), flow);
  EXPECT_EQ(inside->Offset(), 2);
  // Paragraph numbers start at 1 and this flow has two, so 3 and 0 match nothing. The result is
  // then a position without a paragraph, not a null pointer.
  TextPos* missing = TextPos::FromStoredPos(StoredPos(3, 0), flow);
  EXPECT_EQ(missing->Paragraph(), nullptr);
  TextPos* zero = TextPos::FromStoredPos(StoredPos(0, 0), flow);
  EXPECT_EQ(zero->Paragraph(), nullptr);
  StoredPos back = StoredPos::FromTextPos(clamped);
  EXPECT_TRUE(back.Equals(StoredPos(2, 2)));
  delete clamped;
  delete inside;
  delete missing;
  delete zero;
}

TEST_F(TextPosTest, AssignMaxWithAndMoveToParagraph) {
  Build("abc|de");
  TextPos a(Nth(1), Nth(1)->RawOfOffset(1));
  TextPos b(Nth(2), Nth(2)->RawOfOffset(1));
  a.MaxWith(b);
  EXPECT_TRUE(SameTextPos(&a, &b));
  TextPos c(Nth(1), 0);
  a.MaxWith(c);
  EXPECT_TRUE(SameTextPos(&a, &b));
  c.Assign(b);
  EXPECT_EQ(c.Paragraph(), Nth(2));
  c.SetToParagraphStart(Nth(1));
  EXPECT_EQ(c.Paragraph(), Nth(1));
  ExpectPositionsValid();
}

TEST_F(TextPosTest, FlowDestructionLeavesPositionsDetached) {
  TextFlow* other = new TextFlow(&body);
  other->CreateFirstParagraph();
  TextPos* pos = other->CreateStartPos();
  Type(pos, "abc");
  pos->NewParagraphAfter();
  Type(pos, "de");
  TextPos* early = other->CreateStartPos();
  // The flow does not own its positions: destroying it clears their paragraph, and their creator
  // still has to delete them.
  delete other;
  EXPECT_EQ(pos->Paragraph(), nullptr);
  EXPECT_EQ(early->Paragraph(), nullptr);
  delete pos;
  delete early;
}
