#pragma once
// PLACEHOLDER until the undo history is built: nothing is recorded, so nothing refers to a flow
// and there is never anything to undo or redo.
class DocumentBody;
class Selection;
class SelectionList;
class TextFlow;

class UndoHistory {
 public:
  explicit UndoHistory(DocumentBody* owner = nullptr) : owner_(owner) {}
  virtual ~UndoHistory() = default;
  virtual void DropObjectChanges(TextFlow* flow) { (void)flow; }

  // A state query (code 7) answers 1, grayed: the history is always empty. A command does nothing.
  int UndoCommand(int code, bool oneStep) {
    (void)oneStep;
    return code == 7 ? 1 : 0;
  }
  int RedoCommand(int code, bool oneStep) {
    (void)oneStep;
    return code == 7 ? 1 : 0;
  }
  // Groups and changes: nothing is recorded yet.
  void BeginGroup(int kind, SelectionList* selection) { (void)kind; (void)selection; }
  void RecordChange(int type, Selection* range) { (void)type; (void)range; }
  void EndGroup() {}
  // Every record is dropped; there are none yet.
  void Clear() {}
  DocumentBody* GetOwner() const { return owner_; }

 private:
  DocumentBody* owner_;
};
