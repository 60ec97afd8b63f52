#pragma once
// PLACEHOLDER until the editor of a document window is built: the one call anchored objects make
// on it. With no selection and no undo history yet, the item's character goes straight into the
// text at the position.
#include "foundation/CharCode.h"

class TextPos;

class EditController {
 public:
  // Inserts the character at the position, which ends just after it.
  void InsertEmbeddedItem(CharCode code, TextPos* position);
};
