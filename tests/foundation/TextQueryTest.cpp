/*
 * Checks the searches that return a SelectionList: runs of a paragraph or character style, matches
 * of a string, and the variable texts in a range. Each test lays out text with known attributes or
 * objects and compares the anchor and caret of the selections found. A search without a result
 * gives null instead of an empty list, and the caller deletes any list it gets.
 */
#include <gtest/gtest.h>

#include "TextStreamSupport.h"
#include "tests/foundation/AttributeTestSupport.h"
#include "document/Document.h"
#include "document/VariableTextObject.h"
#include "foundation/DateTimeValue.h"
#include "foundation/FileNameValue.h"
#include "editing/SelectionList.h"

namespace {
// A character and a paragraph style, and derivations that have them.
struct Styled {
  Styled(WORD charModel, WORD paraModel)
      : charStyle(WORD(DefineCharStyle(UniqueName("run").c_str(), charModel))),
        paraStyle(WORD(DefineParaStyle(UniqueName("run").c_str(), paraModel))),
        charText(ApplyStyleToDeriv(GetEmptyDeriv(true), charStyle)),
        paraText(ApplyStyleToDeriv(GetEmptyDeriv(false), paraStyle)) {}
  // The two styles must stay declared ahead of charText and paraText, because members are
  // initialised in declaration order and those two read them.
  WORD charStyle;
  WORD paraStyle;
  WORD charText;
  WORD paraText;
};

// Packs each selection into an anchor and caret pair of paragraph number times 100 plus offset:
// 204 is offset 4 in paragraph 2. This stays unambiguous while offsets are below 100.
std::vector<std::pair<int, int>> SpanOffsets(SelectionList* list) {
  std::vector<std::pair<int, int>> spans;
  ObjListIterator it(list);
  while (ObjListItem* item = it.Next()) {
    Selection* s = static_cast<Selection*>(item);
    spans.push_back({int(s->Anchor()->Paragraph()->Number()) * 100 + s->Anchor()->Offset(),
                     int(s->Caret()->Paragraph()->Number()) * 100 + s->Caret()->Offset()});
  }
  return spans;
}

}  // namespace

using TextQueryTest = TextStreamTest;

TEST_F(TextQueryTest, ParagraphStyleRunsPerFlowInReverseOrder) {
  Build("a|b|c");
  TextFlow* second = new TextFlow(&body);
  second->CreateFirstParagraph();
  Styled styled(CharDeriv(5), ParaDeriv(5));
  const WORD plain = GetEmptyDeriv(false);
  const WORD attributes[] = {plain, styled.paraText, styled.paraText};
  for (int i = 0; i < 3; ++i) Nth(i + 1)->SetAttribute(attributes[i]);
  second->FirstParagraph()->SetAttribute(styled.paraText);
  // The styled paragraphs b and c are neighbours and merge into one run. The styled paragraph of
  // the second flow stays a run of its own, and it comes first because the list is in reverse
  // order.
  SelectionList* runs = FindParagraphStyle(&body, styled.paraStyle);
  ASSERT_NE(runs, nullptr);
  ASSERT_EQ(runs->Count(), 2) << "runs end at a flow's end";
  EXPECT_EQ(runs->First()->Anchor()->Flow(), second);
  Selection* inFirst = static_cast<Selection*>(runs->First()->Next());
  EXPECT_EQ(inFirst->Anchor()->Paragraph(), Nth(2));
  EXPECT_TRUE(inFirst->Anchor()->AtParagraphStart());
  EXPECT_EQ(inFirst->Caret()->Paragraph(), Nth(3));
  EXPECT_TRUE(inFirst->Caret()->AtParagraphEnd());
  delete runs;
  EXPECT_EQ(FindParagraphStyle(&body, styled.charStyle), nullptr);
}

TEST_F(TextQueryTest, CharacterStyleRunsCrossParagraphEndsAndStopAtTheFlowEnd) {
  Styled styled(CharDeriv(5), ParaDeriv(5));
  TextPos pos(First(), 0);
  Type(&pos, "ab", GetEmptyDeriv(true));
  Type(&pos, "cd", styled.charText);
  pos.NewParagraphAfter();
  Type(&pos, "ef", styled.charText);
  SelectionList* runs = FindCharacterStyle(&body, styled.charStyle);
  ASSERT_NE(runs, nullptr);
  EXPECT_EQ(SpanOffsets(runs), (std::vector<std::pair<int, int>>{{102, 202}}));
  delete runs;
  EXPECT_EQ(FindCharacterStyle(&body, styled.paraStyle), nullptr);
}

TEST_F(TextQueryTest, FindWalksTheFlowFromThePosition) {
  Build("xabx|yyab");
  CharCode ab[] = {'a', 'b', 0};
  // Offset 2 lies inside the first "ab", so the forward search passes over it and finds the one in
  // the second paragraph.
  TextPos pos(First(), First()->RawOfOffset(2));
  SelectionList* found = pos.Find(ab, false);
  ASSERT_NE(found, nullptr);
  // A match's anchor is its end and its caret its start.
  EXPECT_EQ(SpanOffsets(found), (std::vector<std::pair<int, int>>{{204, 202}}));
  delete found;
  pos.SetOffset(3);
  // Searching backwards accepts a match that ends exactly at the position, here offsets 1 to 3.
  found = pos.Find(ab, true);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(SpanOffsets(found), (std::vector<std::pair<int, int>>{{103, 101}}));
  delete found;
  pos.SetToParagraphEnd(Nth(2));
  // The search does not wrap round to the earlier matches.
  EXPECT_EQ(pos.Find(ab, false), nullptr);
}

TEST_F(TextQueryTest, VariableTextsAreCollectedAndUpdated) {
  Build("abc");
  Document document;
  document.SetPath("a.pn");
  TextPos pos(First(), First()->RawOfOffset(1));
  VariableTextValue* values[] = {new FileNameValue(&document), new PageNumberValue(&document, NumberFormHalfWidth),
                                 new DateTimeValue(DateTimeValue::YearPart, NumberFormHalfWidth)};
  VariableTextObject* objects[3];
  for (int i = 0; i < 3; ++i) {
    objects[i] = VariableTextObject::Create(&body, &pos, values[i]);
    CharCode code = body.ObjectCharCode(objects[i]);
    pos.Insert(&code, 1, 0);
    // Insert leaves pos behind the new object character, so the anchors come to stand at offsets
    // 2, 3 and 4. That is where the collected carets are expected, last one first.
    objects[i]->Anchor()->Assign(pos);
  }
  objects[1]->Update(7);
  SelectionList* carets = First()->CollectVariableTexts(0, First()->EndIndex());
  ASSERT_NE(carets, nullptr);
  EXPECT_EQ(SpanOffsets(carets), (std::vector<std::pair<int, int>>{{104, 104}, {103, 103}, {102, 102}}));
  delete carets;
  document.SetPath("bc.pn");
  int found = 0, changed = 0;
  First()->UpdateVariableTexts(0, First()->EndIndex(), &found, &changed);
  EXPECT_EQ(found, 3);
  EXPECT_EQ(changed, 1) << "the file name changed, the year did not, page numbers are left to the layout";
  const CharCode* name = objects[0]->CachedText();
  EXPECT_EQ(std::vector<CharCode>(name, name + 5), (std::vector<CharCode>{'b', 'c', '.', 'p', 'n'}));
  EXPECT_EQ(objects[1]->CachedText()[0], '7');
  // This range holds just the letter a, ahead of the first object.
  EXPECT_EQ(First()->CollectVariableTexts(0, First()->RawOfOffset(1)), nullptr);
}
