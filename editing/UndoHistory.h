#pragma once
// PLACEHOLDER until the undo history is built: a body has none yet, so nothing refers to a flow.
class TextFlow;

class UndoHistory {
 public:
  virtual ~UndoHistory() = default;
  virtual void DropObjectChanges(TextFlow* flow) { (void)flow; }
};
