#pragma once
// PLACEHOLDER until bookmarks are built: the program-wide table does not exist yet.
class TextFlow;

class MarkTable {
 public:
  virtual ~MarkTable() = default;
  virtual void DropFlow(TextFlow* flow) { (void)flow; }
};

extern MarkTable* TheMarkTable;
