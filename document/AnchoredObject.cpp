/*
 * Holds what the kinds of embedded object share: the id in the body's table, a private copy of the
 * anchor, the size and the position. Construction registers the object and destruction frees its
 * entry. Changes of size go through Relayout, which marks the anchor's line for a new layout. Read
 * takes the common head that WriteBase wrote and lets the kind number choose which class reads the
 * rest.
 */
#include "document/AnchoredObject.h"

#include "document/AnchoredLayout.h"
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/VariableTextObject.h"
#include "editing/EditController.h"
#include "foundation/ContentStream.h"
#include "foundation/TextPos.h"
#include "shell/DocumentWindow.h"

AnchoredObject::AnchoredObject(DocumentBody* body, TextPos* anchor, LONG width, LONG height, WORD wantedId)
    : body_(body), anchor_(anchor ? new TextPos(*anchor) : nullptr), width_(width), height_(height), id_(0) {
  // The id must be set before registration. Only the base part exists at this point, so a virtual
  // call made while registering would reach the base versions.
  id_ = body_->ObjectIdFor(wantedId);
  body_->RegisterObject(this);
}

AnchoredObject::~AnchoredObject() {
  body_->UnregisterObject(this);
  delete anchor_;
}

void AnchoredObject::SetSize(LONG width, LONG height) {
  StoreSize(width, height);
  Relayout();
}

namespace {
// What one pair of opposite edges leaves of an extent.
LONG ExtentAfterEdges(LONG extent, LONG nearAmount, LONG farAmount) {
  // Amounts turn into removals, each capped at the extent. From 100, amounts -30 and 10 remove 30
  // and -10, leaving 80; amounts -80 and -50 would remove 130, so the result is 0.
  LONG nearRemoved = -nearAmount < extent ? -nearAmount : extent;
  LONG farRemoved = -farAmount < extent ? -farAmount : extent;
  return nearRemoved + farRemoved <= extent ? extent - nearRemoved - farRemoved : 0;
}
}  // namespace

void AnchoredObject::MoveEdges(LONG top, LONG bottom, LONG left, LONG right) {
  StoreSize(ExtentAfterEdges(width_, left, right), ExtentAfterEdges(height_, top, bottom));
  Relayout();
}

void AnchoredObject::SetPosition(LONG x, LONG y) {
  x_ = x;
  y_ = y;
}

void AnchoredObject::WriteText(BufferedStream*) const {}

void AnchoredObject::MarkUsedAttributes(ContentStream*) const {}

void AnchoredObject::InsertIntoText() {
  CharCode code = body_->ObjectCharCode(this);
  EditController* editor = CurrentDocumentWindow ? CurrentDocumentWindow->GetEditController() : nullptr;
  if (editor) {
    editor->InsertEmbeddedItem(code, anchor_);
    return;
  }
  // A body without a window (being built, or in tests) takes the character at the anchor, which
  // then lies just after it.
  anchor_->Insert(&code, 1, anchor_->AttrForTyping(true));
}

void AnchoredObject::Relayout() {
  // Without an anchor the object stands in no text, so there is nothing to lay out.
  if (!anchor_) return;
  MarkFramesDirtyBetween(anchor_->Flow(), anchor_, anchor_);
  RefreshCurrentCaret();
}

TextPos* AnchoredObject::NewPositionBeforeAnchor() const {
  TextPos* position = new TextPos(*anchor_);
  // The anchor lies just after the object's character, so one step back reaches it.
  position->Backward();
  return position;
}

PageFrame* AnchoredObject::AnchorFlowFrame() const {
  return anchor_ ? body_->FindPageFrameOfFlow(anchor_->Flow()) : nullptr;
}

void AnchoredObject::WriteBase(ContentStream* stream) const {
  stream->WriteUInt16(ObjectMark);
  if (stream->Error()) return;
  stream->WriteUInt16(id_);
  if (stream->Error()) return;
  stream->WriteInt16(Kind());
}

AnchoredObject* AnchoredObject::Read(DocumentBody* body, TextPos* anchor, ContentStream* stream) {
  // Tested before anything is read, so a full table leaves the stream where it was.
  if (!body->CanAddObject()) return nullptr;
  const WORD mark = stream->ReadUInt16();
  if (stream->Error() || mark != ObjectMark) return nullptr;
  const WORD id = stream->ReadUInt16();
  const int16_t kind = stream->ReadInt16();
  if (stream->Error()) return nullptr;
  AnchoredObject* object = nullptr;
  if (kind == AnchoredLayout::KindLayout)
    object = AnchoredLayout::ReadBody(body, anchor, stream, id);
  else if (kind == VariableTextObject::KindVariableText)
    object = VariableTextObject::ReadBody(body, anchor, stream, id);
  // An unknown kind also ends here, without a stream error being set.
  if (!object) return nullptr;
  if (stream->Error()) {
    delete object;
    return nullptr;
  }
  // Objects inside a table's cells are read first and may have taken the last free id: an
  // object the body could not register is no object.
  if (!object->IsValid() || body->FindObject(object->Id()) != object) {
    delete object;
    return nullptr;
  }
  return object;
}
