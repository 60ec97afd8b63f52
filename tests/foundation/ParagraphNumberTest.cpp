// Paragraph numbers and stored positions against a plain count of the paragraphs, through every
// change that adds, splits, joins or removes paragraphs, in two flows of one body, with the
// numbers asked for in every order.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "TextModelFixture.h"
#include "foundation/StoredPos.h"

namespace {

// The paragraphs of a flow in order, found by walking the links alone.
std::vector<Paragraph*> Walk(TextFlow* flow) {
  std::vector<Paragraph*> paragraphs;
  for (Paragraph* p = flow->FirstParagraph(); p; p = p->Next()) paragraphs.push_back(p);
  return paragraphs;
}

class ParagraphNumberTest : public TextModelTest {
 protected:
  ParagraphNumberTest() : other(new TextFlow(&body)) { other->CreateFirstParagraph(); }
  ~ParagraphNumberTest() override { delete other; }

  TextFlow* other;
};

TEST_F(ParagraphNumberTest, NumbersFollowEveryChangeAskedInAnyOrder) {
  for (unsigned seed : {20261225u, 7u, 99u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    auto pick = [&](size_t n) { return size_t(random() % unsigned(n)); };
    TextFlow* flows[] = {flow, other};
    // Live positions the changes carry along; two in each flow.
    std::vector<TextPos*> live;
    for (TextFlow* f : flows)
      for (int i = 0; i < 2; ++i) live.push_back(f->CreateStartPos());

    for (int step = 0; step < 1500; ++step) {
      SCOPED_TRACE(step);
      TextFlow* f = flows[pick(2)];
      std::vector<Paragraph*> before = Walk(f);
      Paragraph* somewhere = before[pick(before.size())];
      TextPos at(somewhere, somewhere->RawOfOffset(int(pick(size_t(somewhere->Length()) + 1))));
      switch (pick(8)) {
        case 0:  // a paragraph made after any other, at the end too
        case 1:
          Paragraph::Create(f, somewhere, 0);
          break;
        case 2: {  // text, then a split inside it
          Type(&at, std::string(1 + pick(4), char('a' + pick(26))));
          at.SetOffset(int(pick(size_t(at.Paragraph()->Length()) + 1)));
          at.SplitParagraph();
          break;
        }
        case 3:
          at.NewParagraphAfter();
          break;
        case 4: {  // a deletion across up to four paragraph ends, joining the two ends
          size_t from = std::find(before.begin(), before.end(), somewhere) - before.begin();
          Paragraph* last = before[std::min(before.size() - 1, from + pick(5))];
          TextPos end(last, last->RawOfOffset(int(pick(size_t(last->Length()) + 1))));
          DeleteRange(&at, &end);
          break;
        }
        case 5:  // a paragraph taken out on its own, the first one too, never the only one
          if (before.size() > 1) delete somewhere;
          break;
        case 6:  // a caller marking from a paragraph on
          f->MarkNumbersStale(random() % 4 ? somewhere : nullptr);
          break;
        default:  // the text of one live position grows (no paragraph changes)
          Type(live[pick(live.size())], "xy");
          break;
      }

      // The numbers asked for: all of one flow in a random order, each by number or by
      // paragraph, or a few only, so that lookups see every state the changes leave.
      for (TextFlow* g : flows) {
        std::vector<Paragraph*> paragraphs = Walk(g);
        const LONG count = LONG(paragraphs.size());
        std::vector<LONG> asked;
        if (pick(3) == 0) {
          for (LONG n = 1; n <= count; ++n) asked.push_back(n);
          std::shuffle(asked.begin(), asked.end(), random);
        } else {
          for (int k = 0; k < 3; ++k) asked.push_back(LONG(1 + pick(size_t(count))));
        }
        for (LONG n : asked) {
          Paragraph* expected = paragraphs[size_t(n - 1)];
          if (random() % 2) {
            ASSERT_EQ(expected->Number(), n);
          } else {
            ASSERT_EQ(g->ParagraphByNumber(n), expected) << n;
          }
        }
        ASSERT_EQ(g->ParagraphByNumber(0), nullptr);
        ASSERT_EQ(g->ParagraphByNumber(count + 1 + LONG(pick(3))), nullptr);
        ASSERT_EQ(g->ParagraphByNumber(count), paragraphs.back());
      }
      // Each live position stored and resolved again lands where it was.
      TextPos* pos = live[pick(live.size())];
      StoredPos stored = StoredPos::FromTextPos(pos);
      TextPos* back = TextPos::FromStoredPos(stored, pos->Flow());
      ASSERT_EQ(back->Paragraph(), pos->Paragraph());
      ASSERT_EQ(back->Offset(), pos->Offset());
      delete back;
      ExpectPositionsValid(flow);
      ExpectPositionsValid(other);
    }
    for (TextPos* pos : live) delete pos;
    TearDownFlow();
    delete other;
    other = new TextFlow(&body);
    other->CreateFirstParagraph();
  }
}

TEST_F(ParagraphNumberTest, StoredPositionsResolveInTheirOwnFlowAfterChangesBeforeThem) {
  Build("a|bb|ccc|dddd");
  TextPos otherEnd(other->FirstParagraph(), 0);
  Type(&otherEnd, "one");  // the other flow: one paragraph
  TextPos inFourth(Nth(4), Nth(4)->RawOfOffset(2));
  const StoredPos stored = StoredPos::FromTextPos(&inFourth);
  EXPECT_EQ(stored.ParagraphNumber(), 4u);
  // Two paragraphs more before it: the same stored position now names the paragraph that moved
  // into its place, and the live position's new number names its own.
  TextPos start(First(), 0);
  start.SplitParagraph();
  start.SetToParagraphStart(First());
  start.NewParagraphAfter();
  EXPECT_EQ(Text(flow->ParagraphByNumber(4)), "bb");
  EXPECT_EQ(inFourth.Paragraph()->Number(), 6);
  TextPos* resolved = TextPos::FromStoredPos(StoredPos::FromTextPos(&inFourth), flow);
  EXPECT_EQ(resolved->Paragraph(), inFourth.Paragraph());
  EXPECT_EQ(resolved->Offset(), 2);
  delete resolved;
  // The other flow counts its own paragraphs: number 4 is none of its, number 1 its first.
  TextPos* missing = TextPos::FromStoredPos(stored, other);
  EXPECT_EQ(missing->Paragraph(), nullptr);
  delete missing;
  TextPos* first = TextPos::FromStoredPos(StoredPos(1, 9), other);
  EXPECT_EQ(first->Paragraph(), other->FirstParagraph());
  EXPECT_EQ(first->Offset(), 3);
  delete first;
  // Joining all back into one paragraph leaves number 1 only.
  TextPos from(First(), 0);
  TextPos to(flow->LastParagraph(), flow->LastParagraph()->EndIndex());
  DeleteRange(&from, &to);
  EXPECT_EQ(flow->ParagraphByNumber(1), First());
  EXPECT_EQ(flow->ParagraphByNumber(2), nullptr);
  EXPECT_EQ(inFourth.Paragraph()->Number(), 1);
}

}  // namespace
