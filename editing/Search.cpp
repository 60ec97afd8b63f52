#include "editing/Search.h"

#include "editing/SelectionList.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"

SelectionList* FindNextInFlow(TextFlow* flow, const CharCode* text, bool backward, TextPos* from) {
  (void)flow;  // the position already names its flow
  int length = 0;
  while (text[length]) ++length;
  TextPos at(*from);
  for (;;) {
    if (TextPos* match = at.Paragraph()->FindString(text, &at, backward)) {
      TextPos matchEnd(*match);
      matchEnd.Advance(length);
      Selection* selection = new Selection();
      selection->InitSpan(match, &matchEnd);
      delete match;
      SelectionList* list = new SelectionList();
      list->Append(selection);
      return list;
    }
    Paragraph* next = backward ? at.Paragraph()->Previous() : at.Paragraph()->Next();
    if (!next) return nullptr;
    if (backward) at.SetToParagraphEnd(next);
    else at.SetToParagraphStart(next);
  }
}

SelectionList* FindAllInFlow(TextFlow* flow, const CharCode* text) {
  // PLACEHOLDER until search is built: repeated forward searches from the flow's start.
  int length = 0;
  while (text[length]) ++length;
  if (length == 0) return nullptr;
  SelectionList* all = nullptr;
  for (Paragraph* paragraph = flow->FirstParagraph(); paragraph; paragraph = paragraph->Next()) {
    int offset = 0;
    for (;;) {
      TextPos at(paragraph, paragraph->RawOfOffset(offset));
      TextPos* match = paragraph->FindString(text, &at, false);
      if (!match) break;
      TextPos matchEnd(*match);
      matchEnd.Advance(length);
      offset = matchEnd.Offset();
      Selection* selection = new Selection();
      selection->InitSpan(match, &matchEnd);
      delete match;
      if (!all) all = new SelectionList();
      all->Append(selection);
    }
  }
  return all;
}
