#include "document/AnchoredObject.h"

#include "document/DocumentBody.h"
#include "foundation/TextPos.h"

AnchoredObject::PlaceholderReader AnchoredObject::placeholderReader = nullptr;

AnchoredObject::AnchoredObject(DocumentBody* body, TextPos* anchor, LONG width, LONG height)
    : body_(body), anchor_(anchor ? new TextPos(*anchor) : nullptr), width_(width), height_(height), id_(0) {
  id_ = body_->FreeObjectId();
  body_->RegisterObject(this);
}

AnchoredObject::~AnchoredObject() {
  body_->UnregisterObject(this);
  delete anchor_;
}

AnchoredObject* AnchoredObject::Read(DocumentBody* body, TextPos* anchor, ContentStream* stream) {
  if (!body->CanAddObject() || !placeholderReader) return nullptr;
  return placeholderReader(body, anchor, stream);
}

void AnchoredObject::Write(ContentStream*) const {}
void AnchoredObject::WriteText(BufferedStream*) const {}
void AnchoredObject::MarkUsedAttributes(ContentStream*) const {}
