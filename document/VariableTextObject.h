#pragma once
// PLACEHOLDER until anchored objects are built: the variable-text object as the paragraph code
// sees it. Its value and text come with the variable-text values.
#include "document/AnchoredObject.h"

class VariableTextObject : public AnchoredObject {
 public:
  static constexpr int Kind5 = 5;
  static constexpr int KindVariableText = Kind5;
  static constexpr int PageNumberValueKind = 1;

  VariableTextObject(DocumentBody* body, TextPos* anchor) : AnchoredObject(body, anchor, 0, 0) {}
  int Kind() const override { return Kind5; }
  // The kind of the value: 1 page number, else file name or date and time.
  virtual int ValueKind() const { return 0; }
  // True when the text changed; line layout passes the displayed page number.
  virtual bool Update(int flag) {
    (void)flag;
    return false;
  }
  virtual void RelayoutParagraph() {}
  // The current text, zero-terminated 16-bit codes; none until a value is set.
  virtual const CharCode* CachedText() const { return nullptr; }
};
