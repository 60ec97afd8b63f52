#pragma once
// PLACEHOLDER until the document body is built: the flow list, the object registry, the
// once-per-body warnings, the section list and the page-setup section.
#include "foundation/CharCode.h"
#include "foundation/PointerList.h"

class TextFlow;
class AnchoredLayout;
class AnchoredObject;
class Document;
class Frame;
class Layout;
class PageFrame;
class PageSetupSection;
class Section;
class UndoHistory;

class DocumentBody {
 public:
  static constexpr WORD MaxObjectId = 4000;

  explicit DocumentBody(Document* owner = nullptr);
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

  Document* GetDocument() const { return owner_; }

  // Sections are 1-based; the body owns them.
  void AppendSection(Section* section);
  void RemoveSection(Section* section);
  int SectionCount() const { return sections_.Count(); }
  Section* SectionAt(int n) const;
  PageSetupSection* GetPageSetupSection() const { return pageSetup_; }
  void SetPageSetupSection(PageSetupSection* section) { pageSetup_ = section; }
  Frame* GetPageBodyFrame() const;
  // The first anchored layout whose private section is on the layout; none while anchored
  // layouts are not built.
  AnchoredLayout* FindAnchoredLayoutFor(Layout* layout) const;
  // Pages are not laid out while pages are not built.
  void LayOutPages() {}
  void UpdateVisiblePages() {}

  void WarnParagraphFull();
  void WarnObjectsFull();
  bool ParagraphFullWarned() const { return paragraphFullWarned_; }

 private:
  Document* owner_;
  PointerList sections_;
  PageSetupSection* pageSetup_ = nullptr;
  TextFlow* firstFlow_;
  TextFlow* lastFlow_;
  bool needsFormatting_;
  bool paragraphFullWarned_;
  bool objectsFullWarned_;
  AnchoredObject* objects_[MaxObjectId + 1];
};
