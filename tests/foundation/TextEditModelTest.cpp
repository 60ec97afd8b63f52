#include <gtest/gtest.h>

#include <random>

#include "TextModelFixture.h"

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
}  // namespace

class TextEditModelTest : public TextModelTest {
 protected:
  // With `compacting`, a paragraph picked at random before each step keeps only its text's own
  // size (Paragraph::Compact), as a paragraph read from a file does.
  void RunRandomEdits(bool compacting);
};

TEST_F(TextEditModelTest, RandomEditsKeepEveryPositionWhereTheModelPutsIt) { RunRandomEdits(false); }

TEST_F(TextEditModelTest, RandomEditsOnCompactParagraphsKeepEveryPositionWhereTheModelPutsIt) {
  RunRandomEdits(true);
}

void TextEditModelTest::RunRandomEdits(bool compacting) {
  std::mt19937 random(20261218);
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
      ModelPos at = model[size_t(k)];
      live[size_t(k)]->SplitParagraph();
      std::string& text = texts[size_t(at.paragraph)];
      texts.insert(texts.begin() + at.paragraph + 1, text.substr(size_t(at.offset)));
      texts[size_t(at.paragraph)].resize(size_t(at.offset));
      for (int i = 0; i < positionCount; ++i) {
        ModelPos& m = model[size_t(i)];
        if (m.paragraph > at.paragraph) ++m.paragraph;
        else if (i == k) m = {at.paragraph + 1, 0};
        else if (m.paragraph == at.paragraph && m.offset > at.offset) m = {at.paragraph + 1, m.offset - at.offset};
      }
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
  if (compacting) EXPECT_GT(compacted, 1000);
  for (TextPos* pos : live) delete pos;
}
