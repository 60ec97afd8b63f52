#include "editing/EditController.h"

#include "foundation/TextPos.h"

void EditController::InsertEmbeddedItem(CharCode code, TextPos* position) {
  position->Insert(&code, 1, position->AttrForTyping(true));
}
