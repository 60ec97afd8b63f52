#pragma once
// A range of one flow as stored positions: the selection's anchor and caret, never reordered.
#include "foundation/ObjList.h"
#include "foundation/StoredPos.h"

class DocumentBody;
class TextFlow;
class Selection;

class StoredRange : public ObjListItem {
 public:
  StoredRange() : flowNumber_(0), flow_(nullptr), flowIdentity_(0) {}
  static StoredRange* FromSelection(const Selection* selection);
  static StoredRange* FromStream(RecordStream* stream);

  const StoredPos& Start() const { return start_; }
  const StoredPos& End() const { return end_; }
  DWORD FlowNumber() const { return flowNumber_; }
  TextFlow* Flow() const { return flow_; }
  DWORD FlowIdentity() const { return flowIdentity_; }
  void ClearFlow() { flowNumber_ = 0, flow_ = nullptr, flowIdentity_ = 0; }
  void Set(const StoredPos& start, const StoredPos& end, DWORD flowNumber, TextFlow* flow);
  // The range names its flow by the flow's identity alone, for a record that outlives the flow
  // object: a flow brought back by undo is a new object of the same identity.
  void NameFlowByIdentity() { flow_ = nullptr; }
  // The flow itself, else the body's flow of its identity, else of its number.
  TextFlow* FindFlow(DocumentBody* body) const;
  // Same places in the flow of the same number; the flows themselves are not compared.
  bool Equals(const ObjListItem& other) const override;
  void Read(RecordStream* stream);
  void Write(RecordStream* stream) const;

 private:
  StoredPos start_;
  StoredPos end_;
  DWORD flowNumber_;
  TextFlow* flow_;
  DWORD flowIdentity_;
};
