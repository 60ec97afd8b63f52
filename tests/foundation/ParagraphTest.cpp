/*
 * Exercises the paragraph as a text store with a movable gap, together with the positions attached
 * to it. Raw indices count the gap and offsets do not, so the tests convert with RawOfOffset and
 * RawIndexOf and compare offsets after each edit. Inserting, deleting, splitting and joining must
 * carry along the positions of the paragraphs involved, which ExpectPositionsValid checks as well.
 * Other tests cover the ascending order keys, the lazily repaired numbers, searching, attributes
 * with their highlight bits, and the objects that characters stand for. In Build and FlowText a
 * '|' marks a paragraph break.
 */
#include <gtest/gtest.h>

#include "document/AnchoredObject.h"
#include "document/DocumentStatistics.h"
#include "TextModelFixture.h"

using ParagraphTest = TextModelTest;

// Inserts each text in one go into a fresh paragraph at the end of the flow. Three characters need
// 4 places and 100 need 128, while exact powers such as 2 and 16384 get no spare place.
TEST_F(ParagraphTest, CapacityIsSmallestPowerOfTwoHoldingTheText) {
  struct Case { int length; int capacity; } cases[] = {{1, 1}, {2, 2}, {3, 4}, {5, 8}, {100, 128}, {16384, 16384}};
  for (const Case& c : cases) {
    Paragraph* p = Paragraph::Create(flow, flow->LastParagraph(), 0);
    TextPos pos(p, 0);
    Type(&pos, std::string(size_t(c.length), 'x'));
    EXPECT_EQ(p->Capacity(), c.capacity) << c.length;
    EXPECT_EQ(p->Length(), c.length);
    // A text that fills its capacity does not count as full. IsFull reports a refused insertion,
    // as the next test shows.
    EXPECT_FALSE(p->IsFull());
  }
}

// Reaching MaxLength exactly brings no warning; the first character beyond it does. The text stays
// as it was, and the full mark outlives a following empty insertion.
TEST_F(ParagraphTest, CharacterPastTheLimitIsRefusedAndWarned) {
  TextPos pos(First(), 0);
  Type(&pos, std::string(Paragraph::MaxLength, 'a'));
  ASSERT_EQ(First()->Length(), Paragraph::MaxLength);
  EXPECT_FALSE(body.ParagraphFullWarned());
  Type(&pos, "b");
  EXPECT_TRUE(First()->IsFull());
  EXPECT_TRUE(body.ParagraphFullWarned());
  EXPECT_EQ(First()->Length(), Paragraph::MaxLength);
  EXPECT_EQ(First()->CodeAt(Paragraph::MaxLength - 1), 'a');
  Type(&pos, "");
  EXPECT_TRUE(First()->IsFull()) << "an empty insert asks for no room";
}

// caret and other both stand at offset 2. Inserting two characters through caret takes it to 4,
// leaves other in front of them at 2, and pushes after from 3 to 5.
TEST_F(ParagraphTest, InsertAtSharedPositionMovesOnlyTheInsertingOne) {
  Build("abcd");
  TextPos caret(First(), First()->RawOfOffset(2));
  TextPos other(caret);
  TextPos after(First(), First()->RawOfOffset(3));
  Type(&caret, "XY", 7);
  EXPECT_EQ(Text(First()), "abXYcd");
  EXPECT_EQ(caret.Offset(), 4);
  EXPECT_EQ(other.Offset(), 2);
  EXPECT_EQ(after.Offset(), 5);
  EXPECT_EQ(First()->AttrAt(2), 7);
  EXPECT_EQ(First()->AttrAt(0), 0);
  ExpectPositionsValid();
}

// Places a position at each offset of ten characters, including the end, and then inserts near the
// middle, near the end and at the start, so that the gap travels both ways past them.
TEST_F(ParagraphTest, GapMovesKeepOffsetsOfEveryPosition) {
  Build("0123456789");
  std::vector<TextPos*> positions;
  for (int offset = 0; offset <= 10; ++offset) positions.push_back(new TextPos(First(), First()->RawOfOffset(offset)));
  TextPos caret(First(), First()->RawOfOffset(3));
  Type(&caret, "a");
  caret.SetOffset(10);
  Type(&caret, "b");
  caret.SetOffset(0);
  Type(&caret, "c");
  EXPECT_EQ(Text(First()), "c012a345678b9");
  // The position first at 3 shares its place with the caret when "a" goes in and stays, then moves
  // to 4 through "c". The one at 9 becomes 10 through "a", stays when "b" is inserted right there,
  // and ends at 11. The end passes all three insertions: 10 to 13.
  const int expected[] = {0, 2, 3, 4, 6, 7, 8, 9, 10, 11, 13};
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(positions[size_t(i)]->Offset(), expected[i]) << i;
  ExpectPositionsValid();
  for (TextPos* pos : positions) delete pos;
}

// Deletes offsets 2 to 6 with the gap in front of the range, at its start, inside it, at its end
// and behind it. The result must not depend on where the gap was.
TEST_F(ParagraphTest, DeleteInsideOneParagraphCollapsesPositionsToTheStart) {
  Build("abcdefgh");
  for (int gapAt : {0, 2, 4, 6, 8}) {
    SCOPED_TRACE(gapAt);
    {
      TextPos all(First(), 0), allEnd(First(), First()->EndIndex());
      DeleteRange(&all, &allEnd);
    }
    TextPos fill(First(), 0);
    Type(&fill, "abcdefgh");
    TextPos gap(First(), First()->RawOfOffset(gapAt));
    First()->MoveGap(&gap);
    TextPos a(First(), First()->RawOfOffset(2));
    TextPos inside(First(), First()->RawOfOffset(4));
    TextPos b(First(), First()->RawOfOffset(6));
    TextPos tail(First(), First()->RawOfOffset(7));
    // The ends are passed in reverse on purpose: DeleteRange takes them in either order.
    DeleteRange(&b, &a);
    EXPECT_EQ(Text(First()), "abgh");
    EXPECT_EQ(a.Offset(), 2);
    EXPECT_EQ(b.Offset(), 2);
    EXPECT_EQ(inside.Offset(), 2);
    // Four characters went away in front of tail, so 7 becomes 3.
    EXPECT_EQ(tail.Offset(), 3);
    ExpectPositionsValid();
  }
}

// The middle paragraph disappears, so a position inside it has to be attached to the surviving
// first one. All positions within the range end at offset 1, the place of the join, and the one
// behind 'z' lands at 2.
TEST_F(ParagraphTest, DeleteAcrossThreeParagraphsJoinsAndMovesMiddlePositions) {
  Build("abc|middle|xyz");
  TextPos a(Nth(1), Nth(1)->RawOfOffset(1));
  TextPos middle(Nth(2), Nth(2)->RawOfOffset(3));
  TextPos inHead(Nth(3), Nth(3)->RawOfOffset(1));
  TextPos b(Nth(3), Nth(3)->RawOfOffset(2));
  TextPos end(Nth(3), Nth(3)->EndIndex());
  DeleteRange(&a, &b);
  EXPECT_EQ(FlowText(), "az");
  EXPECT_EQ(ParagraphCount(), 1);
  for (TextPos* pos : {&a, &middle, &inHead, &b}) {
    EXPECT_EQ(pos->Paragraph(), First());
    EXPECT_EQ(pos->Offset(), 1);
  }
  EXPECT_EQ(end.Offset(), 2);
  EXPECT_EQ(First()->Number(), 1);
  ExpectPositionsValid();
}

// Joining would need 9000 + 9990 = 18990 characters, more than a paragraph holds. The first
// paragraph is still cut and the middle one removed, but the last one keeps even its ten
// characters inside the range, so b stays there at offset 10.
TEST_F(ParagraphTest, JoinPastTheLimitKeepsTheLastParagraphWhole) {
  Build(std::string(10000, 'a') + "|mid|" + std::string(10000, 'b'));
  TextPos a(Nth(1), Nth(1)->RawOfOffset(9000));
  TextPos b(Nth(3), Nth(3)->RawOfOffset(10));
  DeleteRange(&a, &b);
  EXPECT_TRUE(body.ParagraphFullWarned());
  ASSERT_EQ(ParagraphCount(), 2);
  EXPECT_EQ(Nth(1)->Length(), 9000);
  EXPECT_EQ(Nth(2)->Length(), 10000);
  EXPECT_EQ(b.Paragraph(), Nth(2));
  EXPECT_EQ(b.Offset(), 10);
  ExpectPositionsValid();
}

// The refused "b" leaves the first paragraph marked as full. The join must go by the length it
// would really have, here 10 + 0 characters, and not by that old mark.
TEST_F(ParagraphTest, EarlierRefusalDoesNotStopAJoin) {
  Build(std::string(Paragraph::MaxLength, 'a') + "|xy");
  TextPos typing(Nth(1), 0);
  Type(&typing, "b");
  ASSERT_TRUE(Nth(1)->IsFull());
  TextPos a(Nth(1), Nth(1)->RawOfOffset(10));
  TextPos b(Nth(2), Nth(2)->EndIndex());
  DeleteRange(&a, &b);
  EXPECT_EQ(ParagraphCount(), 1);
  EXPECT_EQ(Nth(1)->Length(), 10);
  EXPECT_EQ(b.Paragraph(), Nth(1));
  EXPECT_EQ(b.Offset(), 10);
}

// Splitting gives the new paragraph the attribute of the old one. The caret goes to its start,
// atSplit stays at the end of the first half, and inTail moves from 8 to 8 - 5 = 3.
TEST_F(ParagraphTest, SplitAndJoinRoundTrip) {
  Build("hello world");
  TextPos caret(First(), First()->RawOfOffset(5));
  TextPos atSplit(caret);
  TextPos inTail(First(), First()->RawOfOffset(8));
  const WORD paraDeriv = ParaDeriv(3);
  First()->SetAttribute(paraDeriv);
  Paragraph* second = caret.SplitParagraph();
  EXPECT_EQ(FlowText(), "hello| world");
  EXPECT_EQ(second->Attribute(), paraDeriv);
  EXPECT_EQ(caret.Paragraph(), second);
  EXPECT_EQ(caret.Offset(), 0);
  EXPECT_EQ(atSplit.Paragraph(), First());
  EXPECT_EQ(atSplit.Offset(), 5);
  EXPECT_EQ(inTail.Paragraph(), second);
  EXPECT_EQ(inTail.Offset(), 3);
  ExpectPositionsValid();
  // The range holds just the paragraph break, so deleting it undoes the split and inTail is back
  // at 8.
  DeleteRange(&caret, &atSplit);
  EXPECT_EQ(FlowText(), "hello world");
  EXPECT_EQ(inTail.Offset(), 8);
  ExpectPositionsValid();
}

// The flow begins with one paragraph whose key is 0. Each one appended takes the last key plus
// 511, which leaves numbers free for later insertions.
TEST_F(ParagraphTest, AppendedKeysStepBy511) {
  for (int i = 0; i < 3; ++i) Paragraph::Create(flow, flow->LastParagraph(), 0);
  const LONG expected[] = {0, 511, 1022, 1533};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Nth(i + 1)->OrderKey(), expected[i]);
}

TEST_F(ParagraphTest, KeyCollisionRekeysFollowingParagraphs) {
  // Keys 0, 1, 2, 3, 1022: inserting behind 0 collides with 1.
  Paragraph* p = First();
  for (int i = 0; i < 3; ++i) p = Paragraph::Create(flow, First(), 0);
  // Inserting repeatedly behind the first gives keys 1, then a collision each time.
  EXPECT_EQ(Nth(2)->OrderKey(), 1);
  // Each round inserts directly behind the first paragraph, so the fourth is the one created
  // first, by appending. Its key of 511 would now be lower than its neighbour's 513 and has had to
  // move up to 514.
  EXPECT_EQ(Nth(3)->OrderKey(), 513);
  EXPECT_EQ(Nth(4)->OrderKey(), 514);
  Paragraph::Create(flow, flow->LastParagraph(), 0);
  EXPECT_EQ(Nth(5)->OrderKey(), 514 + 511);
  // The rule that matters: keys rise strictly along the flow, whatever their distances.
  for (Paragraph* q = First(); q->Next(); q = q->Next()) EXPECT_LT(q->OrderKey(), q->Next()->OrderKey());
  (void)p;
}

// Sets a key directly. Getting near INT32_MAX by appending in steps of 511 would take over four
// million paragraphs.
class ParagraphKeyProbe {
 public:
  static void SetKey(Paragraph* p, LONG key) { p->orderKey_ = key; }
};

// The next key would be INT32_MAX - 100 + 511, which does not fit. Instead the whole flow is
// numbered afresh from 0 in steps of 511.
TEST_F(ParagraphTest, KeyOverflowRekeysTheWholeFlow) {
  Paragraph* second = Paragraph::Create(flow, First(), 0);
  ParagraphKeyProbe::SetKey(second, INT32_MAX - 100);
  Paragraph::Create(flow, second, 0);
  ASSERT_EQ(ParagraphCount(), 3);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Nth(i + 1)->OrderKey(), 511 * i);
}

// Here the new key itself would still fit behind second, but it collides with third at INT32_MAX -
// 299. Moving third up would pass the limit, so this too ends in fresh keys for the whole flow.
TEST_F(ParagraphTest, RekeyingThatPassesTheLimitRekeysTheWholeFlow) {
  Paragraph* second = Paragraph::Create(flow, First(), 0);
  Paragraph* third = Paragraph::Create(flow, second, 0);
  ParagraphKeyProbe::SetKey(second, INT32_MAX - 300);
  ParagraphKeyProbe::SetKey(third, INT32_MAX - 299);
  Paragraph::Create(flow, second, 0);
  ASSERT_EQ(ParagraphCount(), 4);
  EXPECT_EQ(Nth(3)->Next(), third);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Nth(i + 1)->OrderKey(), 511 * i);
}

// Inserting behind the first paragraph makes the numbers after it out of date, and they are put
// right when asked for. The last one is asked first, then one in front of it. Numbers start at 1,
// so 0 and 6 find nothing among five paragraphs.
TEST_F(ParagraphTest, NumbersAreRepairedLazily) {
  Build("a|b|c|d");
  EXPECT_EQ(Nth(4)->Number(), 4);
  TextPos pos(Nth(1), 0);
  pos.NewParagraphAfter();
  EXPECT_EQ(Nth(1)->Number(), 1) << "before the stale mark";
  EXPECT_EQ(Nth(5)->Number(), 5);
  EXPECT_EQ(Nth(3)->Number(), 3);
  EXPECT_EQ(flow->ParagraphByNumber(2), Nth(2));
  EXPECT_EQ(flow->ParagraphByNumber(0), nullptr);
  EXPECT_EQ(flow->ParagraphByNumber(6), nullptr);
}

// A backward match has to end at or before the position and a forward match has to start at or
// after it. From offset 2 in "abab" both directions find one, at 0 and at 2. An empty string
// matches at the position itself.
TEST_F(ParagraphTest, FindStringNeverOverlapsThePosition) {
  Build("abab|x");
  CharCode ab[] = {'a', 'b', 0};
  TextPos pos(First(), First()->RawOfOffset(1));
  TextPos* back = First()->FindString(ab, &pos, true);
  EXPECT_EQ(back, nullptr) << "the match at 0 overlaps offset 1";
  TextPos* forward = First()->FindString(ab, &pos, false);
  ASSERT_NE(forward, nullptr);
  EXPECT_EQ(forward->Offset(), 2);
  pos.SetOffset(2);
  TextPos* atPos = First()->FindString(ab, &pos, false);
  ASSERT_NE(atPos, nullptr);
  EXPECT_EQ(atPos->Offset(), 2);
  TextPos* before = First()->FindString(ab, &pos, true);
  ASSERT_NE(before, nullptr);
  EXPECT_EQ(before->Offset(), 0);
  CharCode empty[] = {0};
  TextPos* same = First()->FindString(empty, &pos, false);
  EXPECT_TRUE(SameTextPos(same, &pos));
  // Each hit is a new position that belongs to the caller. back is null and needs no delete.
  for (TextPos* p : {forward, atPos, before, same}) delete p;
  ExpectPositionsValid();
}

// The attributes are 5, 5, 0, 6. A 0 after a derivation makes the range mixed, but a 0 at the
// start is passed over, so the answer depends on the order of the characters.
TEST_F(ParagraphTest, CommonAttributeReportsMixedRanges) {
  TextPos pos(First(), 0);
  Type(&pos, "aa", 5);
  Type(&pos, "b", 0);
  Type(&pos, "c", 6);
  WORD out = 0;
  EXPECT_TRUE(First()->CommonAttribute(&out, First()->RawOfOffset(0), First()->RawOfOffset(2)));
  EXPECT_EQ(out, 5);
  out = 0;
  EXPECT_TRUE(First()->CommonAttribute(&out, 0, First()->RawOfOffset(3)));
  EXPECT_EQ(out, 0) << "5 then 0: mixed";
  out = 0;
  EXPECT_TRUE(First()->CommonAttribute(&out, First()->RawOfOffset(2), First()->RawOfOffset(4)));
  EXPECT_EQ(out, 6) << "a derivation after 0 is not compared";
  // The 9 shows that an empty range returns false and leaves the output untouched.
  out = 9;
  EXPECT_FALSE(First()->CommonAttribute(&out, 1, 1));
  EXPECT_EQ(out, 9);
}

// The third argument names the bits to clear and the fourth the bits to set. The range runs past
// the ends of the first two paragraphs, so their end marks are highlighted too, while the third
// paragraph's end lies outside it.
TEST_F(ParagraphTest, HighlightBitsCoverCharactersAndInnerParagraphEnds) {
  Build("ab|cd|ef");
  TextPos start(Nth(1), Nth(1)->RawOfOffset(1));
  TextPos end(Nth(3), Nth(3)->RawOfOffset(1));
  SetHighlightBits(&end, &start, 0, AttrCurrentHighlight);
  EXPECT_EQ(Nth(1)->EndMarkWord(), AttrCurrentHighlight);
  EXPECT_EQ(Nth(2)->EndMarkWord(), AttrCurrentHighlight);
  EXPECT_EQ(Nth(3)->EndMarkWord(), 0);
  EXPECT_EQ(Nth(1)->RawAttr(Nth(1)->RawIndexOf(0)), 0);
  EXPECT_EQ(Nth(1)->RawAttr(Nth(1)->RawIndexOf(1)), AttrCurrentHighlight);
  EXPECT_EQ(Nth(3)->RawAttr(Nth(3)->RawIndexOf(0)), AttrCurrentHighlight);
  EXPECT_EQ(Nth(3)->RawAttr(Nth(3)->RawIndexOf(1)), 0);
  EXPECT_EQ(Nth(2)->AttrAt(0), 0) << "the derivation is read without highlight bits";
  SetHighlightBits(&start, &end, AttrHighlightMask, 0);
  EXPECT_EQ(Nth(2)->RawAttr(Nth(2)->RawIndexOf(1)), 0);
}

namespace {
int mapperCalls = 0;
// Counts its calls and adds the first extra argument, so with 10 an old value of 4 becomes 14.
WORD AddTen(WORD old, int a, int) {
  ++mapperCalls;
  return WORD(old + a);
}
}  // namespace

// The attributes form three runs: 0 0, 4 4 and 0. A 0 is given 1 without a call only at the start
// of the range; the last one goes through the mapper and becomes 10.
TEST_F(ParagraphTest, MapCharAttributesCallsOncePerRunAndKeepsHighlights) {
  TextPos pos(First(), 0);
  Type(&pos, "aa", 0);
  Type(&pos, "bb", 4);
  Type(&pos, "c", 0);
  TextPos start(First(), 0);
  TextPos end(First(), First()->EndIndex());
  SetHighlightBits(&start, &end, 0, AttrOtherHighlight);
  // The counter is shared by the whole file and has to be reset right before the measured call.
  mapperCalls = 0;
  MapCharAttributes(&start, &end, AddTen, 10, 0);
  EXPECT_EQ(mapperCalls, 2) << "leading 0s take 1 without a call; 4 and the last 0 call";
  const WORD expected[] = {1, 1, 14, 14, 10};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(First()->AttrAt(i), expected[i]) << i;
    EXPECT_EQ(First()->RawAttr(First()->RawIndexOf(i)) & AttrHighlightMask, AttrOtherHighlight);
  }
}

namespace {
// Counts living instances, which tells an object that was really destroyed from one that merely
// left the list in body.
class CountedObject : public AnchoredObject {
 public:
  CountedObject(DocumentBody* body, TextPos* anchor) : AnchoredObject(body, anchor, 0, 0) { ++alive; }
  ~CountedObject() override { --alive; }
  static int alive;
};
int CountedObject::alive = 0;
}  // namespace

// The range starts behind 'a' and ends behind 'c', taking in both object characters and the break.
// The test never deletes the objects itself: removing their characters must do it.
TEST_F(ParagraphTest, DeletingTextReleasesItsObjects) {
  Build("ab|cd");
  TextPos pos(Nth(1), Nth(1)->RawOfOffset(1));
  CountedObject* first = new CountedObject(&body, &pos);
  CharCode code = body.ObjectCharCode(first);
  pos.Insert(&code, 1, 0);
  TextPos pos2(Nth(2), 0);
  CountedObject* second = new CountedObject(&body, &pos2);
  CharCode code2 = body.ObjectCharCode(second);
  pos2.Insert(&code2, 1, 0);
  EXPECT_EQ(CountedObject::alive, 2);
  EXPECT_EQ(body.FindObject(ObjectIdFromCode(code)), first);
  TextPos a(Nth(1), Nth(1)->RawOfOffset(1));
  TextPos b(Nth(2), Nth(2)->RawOfOffset(2));
  DeleteRange(&a, &b);
  EXPECT_EQ(FlowText(), "ad");
  EXPECT_EQ(CountedObject::alive, 0);
  EXPECT_EQ(body.CountObjects(), 0);
}

// Seven codes go in, but the two totals add up to four, so some kinds of character count in
// neither.
TEST_F(ParagraphTest, CountCharactersByKind) {
  TextPos pos(First(), 0);
  CharCode codes[] = {'A', 0x0A, 0x01B1, 0x82A0, 0x1001, 0x20, 0x09};
  pos.Insert(codes, 7, 0);
  DocumentStatistics statistics;
  First()->CountCharacters(&statistics);
  EXPECT_EQ(statistics.fullWidthCharacters, 1);
  EXPECT_EQ(statistics.halfWidthCharacters, 3);
}
