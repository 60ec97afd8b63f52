#pragma once
// A list of stored ranges: bookmarks, undo records and remembered selections.
#include "foundation/StoredRange.h"

class DocumentBody;
class SelectionList;

class RangeList : public ObjList {
 public:
  static constexpr WORD ChunkTag = 0x696C;  // 'il'
  // The most ranges the chunk can count.
  static constexpr int MaxWritten = 0xFFFF;

  // Copying a selection list into a range list stores each selection.
  ObjListItem* CloneItem(const ObjListItem& item) const override;

  StoredRange* First() const { return static_cast<StoredRange*>(ObjList::First()); }
  void Write(RecordStream* stream) const;
  void Read(RecordStream* stream);
  SelectionList* Resolve(DocumentBody* body) const;
  // The ranges of the flow of that identity go.
  void RemoveFlow(DWORD identity);
  void NameFlowsByIdentity();
};
