#pragma once
// PLACEHOLDER until the document body is built: the flow list, the object registry and the
// once-per-body warnings.
#include "foundation/CharCode.h"

class TextFlow;
class AnchoredObject;
class PageFrame;
class UndoHistory;

class DocumentBody {
 public:
  static constexpr WORD MaxObjectId = 4000;

  DocumentBody();
  virtual ~DocumentBody();
  DocumentBody(const DocumentBody&) = delete;
  DocumentBody& operator=(const DocumentBody&) = delete;

  void AppendFlow(TextFlow* flow);
  void UnlinkFlow(TextFlow* flow);
  TextFlow* FirstFlow() const { return firstFlow_; }
  TextFlow* GetLastFlow() const { return lastFlow_; }
  TextFlow* FindFlowByNumber(DWORD n) const;
  PageFrame* FindPageFrameOfFlow(TextFlow* flow) const;
  bool NeedsFormatting() const { return needsFormatting_; }
  UndoHistory* GetUndoHistory() const { return nullptr; }

  bool CanAddObject();
  WORD RegisterObject(AnchoredObject* object);
  void UnregisterObject(AnchoredObject* object);
  AnchoredObject* FindObject(WORD id) const;
  WORD ObjectIdOf(const AnchoredObject* object) const;
  CharCode ObjectCharCode(const AnchoredObject* object) const { return CharCode(ObjectIdOf(object) | 0x1000); }
  int CountObjects() const;

  void WarnParagraphFull();
  void WarnObjectsFull();
  bool ParagraphFullWarned() const { return paragraphFullWarned_; }

 private:
  TextFlow* firstFlow_;
  TextFlow* lastFlow_;
  bool needsFormatting_;
  bool paragraphFullWarned_;
  bool objectsFullWarned_;
  AnchoredObject* objects_[MaxObjectId + 1];
};
