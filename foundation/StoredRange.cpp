#include "foundation/StoredRange.h"

#include "editing/Selection.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"

StoredRange* StoredRange::FromSelection(const Selection* selection) {
  StoredRange* range = new StoredRange();
  TextFlow* flow = selection->Anchor()->Flow();
  range->Set(StoredPos::FromTextPos(selection->Anchor()), StoredPos::FromTextPos(selection->Caret()),
             flow ? flow->Number() : 0, flow);
  return range;
}

bool StoredRange::Equals(const StoredRange* other) const {
  return start_.Equals(other->start_) && end_.Equals(other->end_) && flowNumber_ == other->flowNumber_;
}
