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
