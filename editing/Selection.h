#pragma once
// PLACEHOLDER until selections are built: a range of one flow as two owned positions. With no
// formatted frames there is nothing to mark dirty.
#include "foundation/ObjList.h"

class TextPos;
class DocumentBody;
class StoredRange;

class Selection : public ObjListItem {
 public:
  Selection();
  ~Selection() override;
  Selection(const Selection& other);
  Selection& operator=(const Selection&) = delete;

  bool Equals(const ObjListItem& other) const override;

  void InitSpan(const TextPos* anchor, const TextPos* caret);
  void InitAt(const TextPos* position);
  void InitFromStoredRange(const StoredRange* range, DocumentBody* body);
  void MarkDirty();

  TextPos* Anchor() const { return anchor_; }
  TextPos* Caret() const { return caret_; }

 private:
  void Clear();
  TextPos* anchor_;
  TextPos* caret_;
};
