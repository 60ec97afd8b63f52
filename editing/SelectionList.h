#pragma once
// PLACEHOLDER until selection lists are built: an owning list of selections, current one first.
#include "editing/Selection.h"
#include "foundation/TextPos.h"

class SelectionList : public ObjList {
 public:
  ObjListItem* CloneItem(const ObjListItem& item) const override {
    return new Selection(static_cast<const Selection&>(item));
  }
  Selection* First() const { return static_cast<Selection*>(ObjList::First()); }
  // The new selection becomes the current one; with no window there is no highlight to move.
  void AddFirst(Selection* selection) { Prepend(selection); }
  // Deletes every selection of the flow, which is going away, so no highlight is touched.
  void DropFlow(TextFlow* flow) {
    ObjListItem* item = ObjList::First();
    while (item) {
      ObjListItem* next = item->Next();
      const TextPos* anchor = static_cast<Selection*>(item)->Anchor();
      if (anchor && anchor->Flow() == flow) Remove(item);
      item = next;
    }
  }
};
