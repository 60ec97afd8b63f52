/*
 * Records a selection as two stored positions and names their flow by pointer, identity and
 * number. Set fills in all of these and FindFlow tries them in that order. The stream carries the
 * number alone, so a range read back finds its flow by number.
 */
#include "foundation/StoredRange.h"

#include "document/DocumentBody.h"
#include "editing/Selection.h"
#include "foundation/RecordStream.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"

StoredRange* StoredRange::FromSelection(const Selection* selection) {
  StoredRange* range = new StoredRange();
  TextFlow* flow = selection->Anchor()->Flow();
  range->Set(StoredPos::FromTextPos(selection->Anchor()), StoredPos::FromTextPos(selection->Caret()),
             flow ? flow->Number() : 0, flow);
  return range;
}

void StoredRange::Set(const StoredPos& start, const StoredPos& end, DWORD flowNumber, TextFlow* flow) {
  start_ = start, end_ = end, flowNumber_ = flowNumber, flow_ = flow;
  flowIdentity_ = flow ? flow->Identity() : 0;
}

TextFlow* StoredRange::FindFlow(DocumentBody* body) const {
  if (flow_ || !body) return flow_;
  // A known identity decides alone: when the body has no such flow, that result stands and the
  // number is not tried.
  if (flowIdentity_) return body->FindFlowByIdentity(flowIdentity_);
  return body->FindFlowByNumber(flowNumber_);
}

StoredRange* StoredRange::FromStream(RecordStream* stream) {
  StoredRange* range = new StoredRange();
  // The range is returned even when reading failed, so the caller must check the stream's error.
  range->Read(stream);
  return range;
}

bool StoredRange::Equals(const ObjListItem& other) const {
  // The cast is unchecked: the other item must be a StoredRange too.
  const StoredRange& range = static_cast<const StoredRange&>(other);
  return start_.Equals(range.start_) && end_.Equals(range.end_) && flowNumber_ == range.flowNumber_;
}

void StoredRange::Read(RecordStream* stream) {
  flowNumber_ = stream->ReadUInt32();
  if (stream->Error()) return;
  start_.Read(stream);
  if (stream->Error()) return;
  end_.Read(stream);
}

void StoredRange::Write(RecordStream* stream) const {
  stream->WriteUnsigned(flowNumber_);
  if (stream->Error()) return;
  start_.Write(stream);
  if (stream->Error()) return;
  end_.Write(stream);
}
