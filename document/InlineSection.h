#pragma once
// The private section of an inline table or picture: one page of an inline layout, owned by the
// anchored object it lays out. Its flows are saved under their slot numbers.
#include "document/Section.h"
#include "platform/win32/Types.h"

class AnchoredLayout;
class DibPicture;
class MetafilePicture;

class InlineSection : public Section {
 public:
  // A table of equal cells, each heading a flow with one empty paragraph, with its page.
  static InlineSection* CreateTable(DocumentBody* body, LONG width, LONG height, int columns, int rows);
  // One cell holding the picture, which the section takes over; no flows.
  static InlineSection* CreateBitmap(DocumentBody* body, LONG width, LONG height, DibPicture* picture);
  static InlineSection* CreateMetafile(DocumentBody* body, LONG width, LONG height, MetafilePicture* picture);
  // Empty, without owner and page, for the section reader to fill.
  static InlineSection* InitForReading(DocumentBody* body);

  uint16_t FlowSaveId(TextFlow* flow) override;

  Page* GetPage() const { return page_; }
  void SetPage(Page* page) { page_ = page; }
  AnchoredLayout* GetOwnerObject() const { return owner_; }
  void SetOwnerObject(AnchoredLayout* owner) { owner_ = owner; }

  // Lines at equal distances, x = W * i / columns and y = H * i / rows.
  void DivideGrid(int columns, int rows);
  // Row by row from the top, cell by cell from the left: each cell heads the next slot.
  void FillCells(int columns, int rows);
  void AddFirstParagraphs();
  void PutBitmap(DibPicture* picture);
  void PutMetafile(MetafilePicture* picture);
  void SetPagePosition(LONG x, LONG y);
  void ResizeGrid(LONG width, LONG height);
  void MoveGridEdges(LONG top, LONG bottom, LONG left, LONG right);
  // Empties the flow table without releasing the flows, for a section being thrown away whose
  // flows the caller deletes.
  void DropFlowTable() { ForgetFlows(); }

 private:
  InlineSection(DocumentBody* body, Layout* layout) : Section(body, layout) {}
  explicit InlineSection(DocumentBody* body) : Section(body) {}

  Page* page_ = nullptr;
  AnchoredLayout* owner_ = nullptr;
};

// An inline layout from the built-in table blueprint of that size, bordered with the default
// table line kind.
Layout* CreateInlineLayout(DocumentBody* body, LONG width, LONG height);
// An inline layout of one cell without lines, for a picture.
Layout* CreatePictureLayout(DocumentBody* body, LONG width, LONG height);
