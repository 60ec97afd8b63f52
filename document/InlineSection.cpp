/*
 * Builds the one-page section behind an inline table or picture. For a table, an undivided layout
 * is cut by evenly spaced lines, its cells get text frames that each open a slot, and the slots
 * get flows with a first paragraph. For a picture, the single cell holds the picture's frame and
 * no slot is opened. The order matters: cells must exist before slots are handed out, and slots
 * before flows are stored.
 */
#include "document/InlineSection.h"

#include <algorithm>
#include <vector>

#include "document/BuiltinBlueprints.h"
#include "document/DibPicture.h"
#include "document/FrameGrid.h"
#include "document/GridIterator.h"
#include "document/Layout.h"
#include "document/MetafileFrame.h"
#include "document/MetafilePicture.h"
#include "document/Page.h"
#include "document/PictureFrame.h"
#include "document/TextFrame.h"
#include "foundation/BorderTable.h"
#include "foundation/TextFlow.h"

namespace {
const FrameMargins InlineDefaultMargins(0, 0, 30, 30);

// The cells of the grid by their top-left corners, row by row from the top and left to right.
std::vector<GridNode*> CellsInReadingOrder(FrameGrid* grid) {
  std::vector<GridNode*> cells;
  GridCellIterator iterator(grid);
  while (GridNode* cell = iterator.Next()) cells.push_back(cell);
  // The iterator's own order is not relied on. Sorting by y and then x puts a cell at (500, 0)
  // before one at (0, 300).
  std::stable_sort(cells.begin(), cells.end(), [](GridNode* a, GridNode* b) {
    GridPoint pa = a->Point(), pb = b->Point();
    return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
  });
  return cells;
}

// Takes the first cell the iterator yields, which is the only one as long as no line divides the
// grid.
GridNode* OnlyCell(Layout* layout) {
  GridCellIterator iterator(layout->Grid());
  return iterator.Next();
}
}  // namespace

Layout* CreateInlineLayout(DocumentBody* body, LONG width, LONG height) {
  return Layout::LayoutFromBlueprint(body, TableBlueprint(width, height, uint16_t(CentredLineKind)), LayoutInline,
                                     nullptr);
}

Layout* CreatePictureLayout(DocumentBody* body, LONG width, LONG height) {
  return Layout::LayoutFromBlueprint(body, TableBlueprint(width, height, 0), LayoutInline, nullptr);
}

InlineSection* InlineSection::CreateTable(DocumentBody* body, LONG width, LONG height, int columns, int rows) {
  Layout* layout = CreateInlineLayout(body, width, height);
  if (!layout) return nullptr;
  InlineSection* section = new InlineSection(body, layout);
  section->DivideGrid(columns, rows);
  section->FillCells(columns, rows);
  section->AddFirstParagraphs();
  section->page_ = section->AppendPages(1);
  return section;
}

InlineSection* InlineSection::CreateBitmap(DocumentBody* body, LONG width, LONG height, DibPicture* picture) {
  Layout* layout = CreatePictureLayout(body, width, height);
  // The picture belongs to this call from the start, so the caller must not use or delete it after
  // a null result either.
  if (!layout) {
    delete picture;
    return nullptr;
  }
  InlineSection* section = new InlineSection(body, layout);
  section->PutBitmap(picture);
  section->page_ = section->AppendPages(1);
  return section;
}

InlineSection* InlineSection::CreateMetafile(DocumentBody* body, LONG width, LONG height,
                                             MetafilePicture* picture) {
  Layout* layout = CreatePictureLayout(body, width, height);
  if (!layout) {
    delete picture;
    return nullptr;
  }
  InlineSection* section = new InlineSection(body, layout);
  section->PutMetafile(picture);
  section->page_ = section->AppendPages(1);
  return section;
}

InlineSection* InlineSection::InitForReading(DocumentBody* body) {
  return new InlineSection(body);
}

uint16_t InlineSection::FlowSaveId(TextFlow* flow) { return uint16_t(SlotOfFlow(flow)); }

void InlineSection::DivideGrid(int columns, int rows) {
  FrameGrid* grid = GetLayout()->Grid();
  // Positions are computed from the full extent, not by adding a rounded step, so rounding does
  // not pile up: width 1000 in 3 columns gives lines at 333 and 666. The product is formed in 64
  // bits to avoid overflow.
  const GridPoint extent = grid->Extent();
  const uint16_t kind = uint16_t(CentredLineKind);
  if (columns >= 2)
    for (int i = 1; i < columns; ++i)
      grid->AddLine(grid->TopBorder(), grid->BottomBorder(), int32_t(int64_t(extent.x) * i / columns), kind);
  if (rows >= 2)
    for (int i = 1; i < rows; ++i)
      grid->AddLine(grid->LeftBorder(), grid->RightBorder(), int32_t(int64_t(extent.y) * i / rows), kind);
}

void InlineSection::FillCells(int columns, int rows) {
  // Apart from this test the counts are not used; the cells come from the grid itself.
  if (columns == 0 && rows == 0) return;
  Layout* layout = GetLayout();
  for (GridNode* cell : CellsInReadingOrder(layout->Grid())) {
    // The table blueprint makes no frames: every cell gets a text frame heading a new flow, in
    // reading order, so that flow k is slot k.
    if (!cell->GetFrame()) layout->Grid()->CreateDefaultFrame(cell);
    Frame* frame = cell->GetFrame();
    if (!frame || frame->ContentType() != ContentText) continue;
    frame->SetMargins(InlineDefaultMargins);
    // The null flow marks the slot as one for AddFirstParagraphs to fill.
    AddSlotForNewHead(static_cast<TextFrame*>(frame), nullptr);
  }
}

void InlineSection::AddFirstParagraphs() {
  // Slots count from 1. One that already has a flow keeps it, so calling this again adds nothing
  // there.
  for (int slot = 1; slot <= SlotCount(); ++slot) {
    if (FlowAt(slot)) continue;
    TextFlow* flow = new TextFlow(GetBody());
    flow->CreateFirstParagraph();
    SetFlowAt(slot, flow);
  }
}

void InlineSection::PutBitmap(DibPicture* picture) {
  GridNode* cell = OnlyCell(GetLayout());
  // A cell holds a single frame, so the old one goes before the new one takes its place.
  if (Frame* old = cell->GetFrame()) GetLayout()->Grid()->DeleteFrame(old);
  new PictureFrame(cell, picture);
}

void InlineSection::PutMetafile(MetafilePicture* picture) {
  GridNode* cell = OnlyCell(GetLayout());
  if (Frame* old = cell->GetFrame()) GetLayout()->Grid()->DeleteFrame(old);
  MetafileFrame::CreateFromPicture(cell, picture);
}

void InlineSection::SetPagePosition(LONG x, LONG y) {
  // Does nothing while no page is set.
  for (Page* page = page_; page; page = page->GetNext()) page->SetOrigin(x, y);
}

void InlineSection::ResizeGrid(LONG width, LONG height) { GetLayout()->Grid()->Scale(width, height); }

void InlineSection::MoveGridEdges(LONG top, LONG bottom, LONG left, LONG right) {
  GetLayout()->Grid()->MoveEdges(top, bottom, left, right);
}
