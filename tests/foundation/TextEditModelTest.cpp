#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "TextModelFixture.h"
#include "tests/support/RandomSeeds.h"

// Random edits against a plain model of paragraphs and positions: every live position must land
// where the edit rules put it, and comparisons, numbers and texts must agree with the model.
namespace {
struct ModelPos {
  int paragraph;
  int offset;
};

bool ModelBefore(const ModelPos& a, const ModelPos& b) {
  return a.paragraph != b.paragraph ? a.paragraph < b.paragraph : a.offset < b.offset;
}

// The model of a split at position k: its text after the split starts the next paragraph, and
// so does position k itself.
void SplitModel(std::vector<std::string>& texts, std::vector<ModelPos>& model, int k) {
  const ModelPos at = model[size_t(k)];
  std::string& text = texts[size_t(at.paragraph)];
  texts.insert(texts.begin() + at.paragraph + 1, text.substr(size_t(at.offset)));
  texts[size_t(at.paragraph)].resize(size_t(at.offset));
  for (size_t i = 0; i < model.size(); ++i) {
    ModelPos& each = model[i];
    if (each.paragraph > at.paragraph) ++each.paragraph;
    else if (int(i) == k) each = {at.paragraph + 1, 0};
    else if (each.paragraph == at.paragraph && each.offset > at.offset) each = {at.paragraph + 1, each.offset - at.offset};
  }
}
}  // namespace

class TextEditModelTest : public TextModelTest {
 protected:
  // With `compacting`, a paragraph picked at random before each step keeps only its text's own
  // size (Paragraph::Compact), as a paragraph read from a file does.
  void RunRandomEdits(bool compacting);
  void RunRandomEdits(bool compacting, unsigned seed);
};

TEST_F(TextEditModelTest, RandomEditsKeepEveryPositionWhereTheModelPutsIt) { RunRandomEdits(false); }

TEST_F(TextEditModelTest, RandomEditsOnCompactParagraphsKeepEveryPositionWhereTheModelPutsIt) {
  RunRandomEdits(true);
}

void TextEditModelTest::RunRandomEdits(bool compacting) {
  // One seed with the tests; PN_RANDOM_SEEDS runs others by hand.
  const std::vector<unsigned> seeds = std::getenv("PN_RANDOM_SEEDS") ? RandomSeedsToRun() : std::vector<unsigned>{20261218};
  for (unsigned seed : seeds) {
    SCOPED_TRACE(seed);
    TearDownFlow();
    RunRandomEdits(compacting, seed);
  }
}

void TextEditModelTest::RunRandomEdits(bool compacting, unsigned seed) {
  std::mt19937 random(seed);
  std::vector<std::string> texts = {"hello"};
  Build("hello");
  const int positionCount = 12;
  std::vector<TextPos*> live;
  std::vector<ModelPos> model;
  for (int i = 0; i < positionCount; ++i) {
    live.push_back(new TextPos(First(), First()->RawOfOffset(i % 6)));
    model.push_back({0, i % 6});
  }
  auto pick = [&](int n) { return int(random() % unsigned(n)); };
  int compacted = 0;

  for (int step = 0; step < 3000; ++step) {
    SCOPED_TRACE(step);
    if (compacting) {
      // The gap goes to the end first, as it is in a paragraph just read.
      Paragraph* picked = Nth(1 + pick(int(texts.size())));
      TextPos end(picked, picked->EndIndex());
      picked->MoveGap(&end);
      picked->Compact();
      compacted += picked->IsCompact();
    }
    int op = pick(10);
    if (op < 5) {  // insert at one position
      int k = pick(positionCount);
      ModelPos at = model[size_t(k)];
      int n = 1 + pick(4);
      std::string inserted(size_t(n), char('a' + pick(26)));
      Type(live[size_t(k)], inserted);
      texts[size_t(at.paragraph)].insert(size_t(at.offset), inserted);
      for (int i = 0; i < positionCount; ++i) {
        ModelPos& m = model[size_t(i)];
        if (i == k) m.offset += n;
        else if (m.paragraph == at.paragraph && m.offset > at.offset) m.offset += n;
      }
    } else if (op < 8) {  // delete between two positions
      int ka = pick(positionCount), kb = pick(positionCount);
      ModelPos a = model[size_t(ka)], b = model[size_t(kb)];
      if (ModelBefore(b, a)) std::swap(a, b);
      DeleteRange(live[size_t(ka)], live[size_t(kb)]);
      if (a.paragraph == b.paragraph) {
        texts[size_t(a.paragraph)].erase(size_t(a.offset), size_t(b.offset - a.offset));
        for (ModelPos& m : model) {
          if (m.paragraph != a.paragraph || m.offset <= a.offset) continue;
          m.offset = m.offset <= b.offset ? a.offset : m.offset - (b.offset - a.offset);
        }
      } else {
        texts[size_t(a.paragraph)] = texts[size_t(a.paragraph)].substr(0, size_t(a.offset)) +
                                     texts[size_t(b.paragraph)].substr(size_t(b.offset));
        texts.erase(texts.begin() + a.paragraph + 1, texts.begin() + b.paragraph + 1);
        for (ModelPos& m : model) {
          if (m.paragraph < a.paragraph || (m.paragraph == a.paragraph && m.offset <= a.offset)) continue;
          if (m.paragraph == a.paragraph || m.paragraph < b.paragraph || (m.paragraph == b.paragraph && m.offset <= b.offset))
            m = {a.paragraph, a.offset};
          else if (m.paragraph == b.paragraph)
            m = {a.paragraph, a.offset + m.offset - b.offset};
          else
            m.paragraph -= b.paragraph - a.paragraph;
        }
      }
    } else {  // split at one position
      int k = pick(positionCount);
      live[size_t(k)]->SplitParagraph();
      SplitModel(texts, model, k);
    }

    ASSERT_EQ(ParagraphCount(), int(texts.size()));
    for (size_t p = 0; p < texts.size(); ++p) ASSERT_EQ(Text(Nth(int(p) + 1)), texts[p]) << p;
    for (int i = 0; i < positionCount; ++i) {
      ASSERT_EQ(live[size_t(i)]->Paragraph(), Nth(model[size_t(i)].paragraph + 1)) << i;
      ASSERT_EQ(live[size_t(i)]->Paragraph()->Number(), model[size_t(i)].paragraph + 1);
      ASSERT_EQ(live[size_t(i)]->Offset(), model[size_t(i)].offset) << i;
    }
    int i = pick(positionCount), j = pick(positionCount);
    int expected = ModelBefore(model[size_t(i)], model[size_t(j)]) ? 1 : ModelBefore(model[size_t(j)], model[size_t(i)]) ? -1 : 0;
    ASSERT_EQ(CompareTextPos(live[size_t(i)], live[size_t(j)]), expected);
    ExpectPositionsValid();
  }
  // Compacted before a fifth of the steps or more, whichever the seed (the fewest in seeds
  // 1 to 3,000: 762 of the 3,000).
  if (compacting) EXPECT_GT(compacted, 600);
  for (TextPos* pos : live) delete pos;
}

// Many positions crowded into a few paragraphs, moved, copied, assigned and made anew between
// the edits: each stays where the model puts it, and each paragraph's ring holds exactly its own
// positions, in order.
TEST_F(TextEditModelTest, ManyPositionsMovedBetweenEditsKeepTheirPlacesAndTheRingsOrder) {
  for (unsigned seed : RandomSeedsToRun(3)) {
    SCOPED_TRACE(seed);
    TearDownFlow();
    std::mt19937 random(seed);
    auto pick = [&](int n) { return int(random() % unsigned(n)); };
    std::vector<std::string> texts = {"the first paragraph", "a second one", "third"};
    Build("the first paragraph|a second one|third");
    const int positionCount = 300;
    std::vector<TextPos*> live;
    std::vector<ModelPos> model;
    auto makeAt = [&](ModelPos at) {
      Paragraph* p = Nth(at.paragraph + 1);
      return new TextPos(p, p->RawOfOffset(at.offset));
    };
    auto randomPlace = [&]() {
      int paragraph = pick(int(texts.size()));
      return ModelPos{paragraph, pick(int(texts[size_t(paragraph)].size()) + 1)};
    };
    for (int i = 0; i < positionCount; ++i) {
      model.push_back(randomPlace());
      live.push_back(makeAt(model.back()));
    }
    for (int step = 0; step < 1500; ++step) {
      SCOPED_TRACE(step);
      const int k = pick(positionCount);
      ModelPos& m = model[size_t(k)];
      TextPos* pos = live[size_t(k)];
      const int length = int(texts[size_t(m.paragraph)].size());
      const bool last = m.paragraph + 1 == int(texts.size());
      switch (pick(13)) {
        case 0: case 1: {  // insert
          const int n = 1 + pick(3);
          const std::string inserted(size_t(n), char('a' + pick(26)));
          const ModelPos at = m;
          Type(pos, inserted);
          texts[size_t(at.paragraph)].insert(size_t(at.offset), inserted);
          for (int i = 0; i < positionCount; ++i) {
            ModelPos& other = model[size_t(i)];
            if (i == k || (other.paragraph == at.paragraph && other.offset > at.offset)) other.offset += n;
          }
          break;
        }
        case 2: {  // delete within one paragraph, to another position of it or to an offset
          ModelPos a = m;
          ModelPos b = {a.paragraph, pick(length + 1)};
          TextPos* other = makeAt(b);
          if (b.offset < a.offset) std::swap(a, b);
          DeleteRange(pos, other);
          delete other;
          texts[size_t(a.paragraph)].erase(size_t(a.offset), size_t(b.offset - a.offset));
          for (ModelPos& each : model) {
            if (each.paragraph != a.paragraph || each.offset <= a.offset) continue;
            each.offset = each.offset <= b.offset ? a.offset : each.offset - (b.offset - a.offset);
          }
          break;
        }
        case 3: {  // join with the next paragraph
          if (last || texts.size() < 2) break;
          const ModelPos at = {m.paragraph, length};
          TextPos end(Nth(at.paragraph + 1), Nth(at.paragraph + 1)->EndIndex());
          TextPos start(Nth(at.paragraph + 2), 0);
          DeleteRange(&end, &start);
          texts[size_t(at.paragraph)] += texts[size_t(at.paragraph) + 1];
          texts.erase(texts.begin() + at.paragraph + 1);
          for (ModelPos& each : model) {
            if (each.paragraph == at.paragraph + 1) each = {at.paragraph, at.offset + each.offset};
            else if (each.paragraph > at.paragraph + 1) --each.paragraph;
          }
          break;
        }
        case 4: {  // split, while there are few paragraphs
          if (texts.size() > 6) break;
          pos->SplitParagraph();
          SplitModel(texts, model, k);
          break;
        }
        case 5:  // to any offset of its paragraph
          m.offset = pick(length + 1);
          pos->SetOffset(m.offset);
          break;
        case 6:  // a character or a paragraph's end on
          if (pick(2)) {
            if (pos->Forward()) m = m.offset < length ? ModelPos{m.paragraph, m.offset + 1} : ModelPos{m.paragraph + 1, 0};
          } else if (pos->Backward()) {
            m = m.offset > 0 ? ModelPos{m.paragraph, m.offset - 1}
                             : ModelPos{m.paragraph - 1, int(texts[size_t(m.paragraph) - 1].size())};
          }
          break;
        case 7:  // to a paragraph's start or end
          if (pick(2)) {
            pos->ToParagraphStart();
            m.offset = 0;
          } else {
            pos->ToParagraphEnd();
            m.offset = length;
          }
          break;
        case 8: {  // to another paragraph's start or end
          const int paragraph = pick(int(texts.size()));
          if (pick(2)) {
            pos->SetToParagraphStart(Nth(paragraph + 1));
            m = {paragraph, 0};
          } else {
            pos->SetToParagraphEnd(Nth(paragraph + 1));
            m = {paragraph, int(texts[size_t(paragraph)].size())};
          }
          break;
        }
        case 9: {  // assigned another's place
          const int j = pick(positionCount);
          pos->Assign(*live[size_t(j)]);
          m = model[size_t(j)];
          break;
        }
        case 10: {  // made anew as a copy of another
          const int j = pick(positionCount);
          live[size_t(k)] = new TextPos(*live[size_t(j)]);
          delete pos;
          m = model[size_t(j)];
          break;
        }
        case 11: {  // made anew at any place, found from another position, of that paragraph or not
          const TextPos* near = live[size_t(pick(positionCount))];
          m = randomPlace();
          Paragraph* p = Nth(m.paragraph + 1);
          live[size_t(k)] = new TextPos(p, p->RawOfOffset(m.offset), near);
          delete pos;
          break;
        }
        default:  // made anew at any place
          delete pos;
          m = randomPlace();
          live[size_t(k)] = makeAt(m);
          break;
      }

      ASSERT_EQ(ParagraphCount(), int(texts.size()));
      int onRings = 0;
      for (size_t p = 0; p < texts.size(); ++p) {
        ASSERT_EQ(Text(Nth(int(p) + 1)), texts[p]) << p;
        for (PositionLink* link = Nth(int(p) + 1)->Ring()->next; link != Nth(int(p) + 1)->Ring(); link = link->next)
          ++onRings;
      }
      ASSERT_EQ(onRings, positionCount);
      for (int i = 0; i < positionCount; ++i) {
        ASSERT_EQ(live[size_t(i)]->Paragraph(), Nth(model[size_t(i)].paragraph + 1)) << i;
        ASSERT_EQ(live[size_t(i)]->Offset(), model[size_t(i)].offset) << i;
      }
      ExpectPositionsValid();
      if (HasFailure()) break;
    }
    for (TextPos* pos : live) delete pos;
  }
}
