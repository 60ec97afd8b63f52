/*
 * Checks how stored ranges, each a pair of paragraph and offset positions with a flow number, pass
 * through a stream, resolve into selections and are copied back from them. Ranges made by the
 * Range helper have a number but no flow pointer, as do those read from a stream, and Resolve
 * finds their flow by that number. CopyFrom records both the number and the flow, and RemoveFlow
 * then matches by the flow's identity.
 */
#include <gtest/gtest.h>

#include "TextStreamSupport.h"
#include "editing/SelectionList.h"
#include "foundation/RangeList.h"

namespace {
// The range is allocated with new: the tests either append it to a list and leave it there, or
// delete it themselves.
StoredRange* Range(DWORD flow, DWORD p1, WORD o1, DWORD p2, WORD o2) {
  StoredRange* range = new StoredRange();
  range->Set(StoredPos(p1, o1), StoredPos(p2, o2), flow, nullptr);
  return range;
}

ByteList WriteList(const RangeList& list) {
  ContentWriter writer(0);
  list.Write(&writer.stream);
  return writer.Bytes();
}
}  // namespace

using RangeListTest = TextStreamTest;

// After the head with its tag come the count 1, the flow number and start paragraph (both 1), the
// start offset 0, then paragraph 2 and offset 3 of the end; 21 closes the chunk.
TEST_F(RangeListTest, OneRangeBytes) {
  RangeList list;
  list.Append(Range(1, 1, 0, 2, 3));
  EXPECT_EQ(WriteList(list), Hex("24 6C 69 61 61 61 60 62 63 21"));
}

TEST_F(RangeListTest, ReversedRangeKeepsItsOrderThroughTheStream) {
  RangeList list;
  list.Append(Range(3, 5, 9, 1, 2));
  // Flow number 70000 does not fit in 16 bits, nor offset 300 in one byte, so wider items are read
  // back too. This range is reversed within a single paragraph.
  list.Append(Range(70000, 2, 300, 2, 1));
  ContentReader reader(WriteList(list), 0);
  RangeList read;
  read.Read(&reader.stream);
  ASSERT_EQ(reader.stream.Error(), 0);
  EXPECT_TRUE(read.Equals(list));
  EXPECT_EQ(read.First()->Start().ParagraphNumber(), 5u);
  EXPECT_EQ(read.First()->End().Offset(), 2);
  EXPECT_EQ(read.First()->Flow(), nullptr);
}

TEST_F(RangeListTest, EqualityComparesFlowNumbersNotFlows) {
  StoredRange* a = Range(1, 1, 0, 1, 2);
  StoredRange* b = Range(2, 1, 0, 1, 2);
  StoredRange* c = Range(1, 1, 0, 1, 2);
  // Keeps number 1 but gains a flow pointer, which a lacks; the two must still be equal.
  c->Set(c->Start(), c->End(), 1, flow);
  EXPECT_FALSE(a->Equals(*b));
  EXPECT_TRUE(a->Equals(*c));
  delete a;
  delete b;
  delete c;
}

TEST_F(RangeListTest, EmptyListReadsAndResolvesEmpty) {
  // The 60 behind the tag is a count of zero.
  ContentReader reader(Hex("24 6C 69 60 21"), 0);
  RangeList read;
  read.Read(&reader.stream);
  EXPECT_EQ(reader.stream.Error(), 0);
  EXPECT_EQ(read.Count(), 0);
  SelectionList* selections = read.Resolve(&body);
  EXPECT_EQ(selections->Count(), 0);
  delete selections;
  // One letter of the tag differs, which must be refused before the count is looked at.
  ContentReader wrong(Hex("24 6C 70 60 21"), 0);
  read.Read(&wrong.stream);
  EXPECT_EQ(wrong.stream.Error(), StreamWrongTag);
}

TEST_F(RangeListTest, ADamagedCountStopsAtTheEndOfTheData) {
  // One range stored, where the counts claim more; the reading ends with the error, not with the
  // claimed number of empty ranges.
  const struct {
    const char* what;
    const char* bytes;
  } cases[] = {
      {"65535 claimed", "24 6C 69 42 FF FF 61 61 60 62 63 21"},
      {"two claimed, the chunk cut", "24 6C 69 62 61 61 60 62 63"},
  };
  for (const auto& c : cases) {
    ContentReader reader(Hex(c.bytes), 0);
    RangeList read;
    read.Read(&reader.stream);
    EXPECT_NE(reader.stream.Error(), 0) << c.what;
    // One whole range is stored, so the limit of 2 leaves room for one more that was begun when
    // the data ran out.
    EXPECT_LE(read.Count(), 2) << c.what;
  }
}

TEST_F(RangeListTest, ResolveClampsOffsetsAndDropsRangesWithoutText) {
  Build("abc|de");
  // Resolve looks flows up by number, so both flows get one the ranges below can name.
  flow->SetNumber(1);
  TextFlow* other = new TextFlow(&body);
  other->CreateFirstParagraph();
  other->SetNumber(2);
  RangeList list;
  list.Append(Range(1, 1, 1, 2, 40));   // end clamped to the paragraph's end
  list.Append(Range(1, 2, 1, 9, 0));    // end has no paragraph: a caret at the start
  list.Append(Range(5, 1, 0, 1, 1));    // no flow of that number
  list.Append(Range(1, 8, 0, 9, 0));    // neither end has a paragraph
  list.Append(Range(2, 1, 0, 1, 0));
  SelectionList* selections = list.Resolve(&body);
  ASSERT_EQ(selections->Count(), 3);
  ObjListIterator it(selections);
  Selection* first = static_cast<Selection*>(it.Next());
  EXPECT_EQ(first->Anchor()->Paragraph(), Nth(1));
  EXPECT_EQ(first->Anchor()->Offset(), 1);
  EXPECT_EQ(first->Caret()->Paragraph(), Nth(2));
  EXPECT_TRUE(first->Caret()->AtParagraphEnd());
  Selection* second = static_cast<Selection*>(it.Next());
  EXPECT_TRUE(SameTextPos(second->Anchor(), second->Caret()));
  EXPECT_EQ(second->Caret()->Paragraph(), Nth(2));
  EXPECT_EQ(second->Caret()->Offset(), 1);
  Selection* third = static_cast<Selection*>(it.Next());
  EXPECT_EQ(third->Anchor()->Flow(), other);
  delete selections;
}

TEST_F(RangeListTest, CopyingSelectionsStoresThemAndRemoveFlowDropsTheirRanges) {
  Build("abc|de");
  flow->SetNumber(4);
  TextPos a(Nth(2), Nth(2)->RawOfOffset(2));
  // The caret lies before the anchor, so the copied range must run from (2, 2) back to (1, 1) and
  // not be sorted.
  TextPos b(Nth(1), Nth(1)->RawOfOffset(1));
  SelectionList selections;
  Selection* selection = new Selection();
  selection->InitSpan(&a, &b);
  selections.Append(selection);
  RangeList ranges;
  ranges.CopyFrom(selections);
  ASSERT_EQ(ranges.Count(), 1);
  StoredRange* range = ranges.First();
  EXPECT_TRUE(range->Start().Equals(StoredPos(2, 2)));
  EXPECT_TRUE(range->End().Equals(StoredPos(1, 1)));
  EXPECT_EQ(range->FlowNumber(), 4u);
  EXPECT_EQ(range->Flow(), flow);
  EXPECT_EQ(range->FlowIdentity(), flow->Identity());
  // Has the same flow number as the copied range but no flow, which shows that RemoveFlow does not
  // go by number.
  ranges.Append(Range(4, 1, 0, 1, 0));
  ranges.RemoveFlow(flow->Identity());
  EXPECT_EQ(ranges.Count(), 1) << "a range read from a stream has no flow to match";
}
