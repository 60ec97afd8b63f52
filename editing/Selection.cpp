#include "editing/Selection.h"

#include "document/DocumentBody.h"
#include "foundation/StoredRange.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"

Selection::Selection() : anchor_(nullptr), caret_(nullptr) {}
Selection::~Selection() { Clear(); }

Selection::Selection(const Selection& other) : ObjListItem(other), anchor_(nullptr), caret_(nullptr) {
  if (other.anchor_) InitSpan(other.anchor_, other.caret_);
}

bool Selection::Equals(const ObjListItem& other) const {
  const Selection& selection = static_cast<const Selection&>(other);
  return SameTextPos(anchor_, selection.anchor_) && SameTextPos(caret_, selection.caret_);
}

void Selection::Clear() {
  delete anchor_;
  delete caret_;
  anchor_ = caret_ = nullptr;
}

void Selection::InitSpan(const TextPos* anchor, const TextPos* caret) {
  Clear();
  anchor_ = new TextPos(*anchor);
  caret_ = new TextPos(*caret);
}

void Selection::InitAt(const TextPos* position) { InitSpan(position, position); }

void Selection::InitFromStoredRange(const StoredRange* range, DocumentBody* body) {
  Clear();
  TextFlow* flow = range->Flow();
  if (!flow && body) flow = body->FindFlowByNumber(range->FlowNumber());
  anchor_ = TextPos::FromStoredPos(range->Start(), flow);
  caret_ = TextPos::FromStoredPos(range->End(), flow);
  if (!anchor_->Paragraph()) anchor_->Assign(*caret_);
  else if (!caret_->Paragraph()) caret_->Assign(*anchor_);
}

void Selection::MarkDirty() {}
