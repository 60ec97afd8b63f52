#pragma once
// A range of one flow as stored positions: the selection's anchor and caret, never reordered.
#include "foundation/ObjList.h"
#include "foundation/StoredPos.h"

class TextFlow;
class Selection;

class StoredRange : public ObjListItem {
 public:
  StoredRange() : flowNumber_(0), flow_(nullptr) {}
  static StoredRange* FromSelection(const Selection* selection);
  static StoredRange* FromStream(RecordStream* stream);

  const StoredPos& Start() const { return start_; }
  const StoredPos& End() const { return end_; }
  DWORD FlowNumber() const { return flowNumber_; }
  TextFlow* Flow() const { return flow_; }
  void ClearFlow() { flowNumber_ = 0, flow_ = nullptr; }
  void Set(const StoredPos& start, const StoredPos& end, DWORD flowNumber, TextFlow* flow) {
    start_ = start, end_ = end, flowNumber_ = flowNumber, flow_ = flow;
  }
  // Same places in the flow of the same number; the flows themselves are not compared.
  bool Equals(const ObjListItem& other) const override;
  void Read(RecordStream* stream);
  void Write(RecordStream* stream) const;

 private:
  StoredPos start_;
  StoredPos end_;
  DWORD flowNumber_;
  TextFlow* flow_;
};
