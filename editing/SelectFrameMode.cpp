/*
 * Answers what may be done with the selected cells of a frame grid, and carries out the splits,
 * combines, insertions and deletions. ComputeShape turns the selection list into extreme and
 * corner cells; strip questions rest on the extremes and rectangle questions on the corners, so it
 * must run after the list changes. The structural changes take what they need from the selection
 * first, then clear it, then alter the grid. Where the outcome depends on how lines end, the
 * change is first tried on a copy.
 */
#include "editing/SelectFrameMode.h"

#include <algorithm>
#include <vector>

#include "document/AnchoredLayout.h"
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/FrameGridTrial.h"
#include "document/GridIterator.h"
#include "document/GridLine.h"
#include "document/GridNode.h"
#include "document/Layout.h"
#include "document/LayoutBlueprint.h"
#include "document/MetafileFrame.h"
#include "document/PictureFrame.h"
#include "document/PageDefaults.h"
#include "document/PageFrame.h"
#include "document/TextFrame.h"
#include "editing/EditController.h"
#include "editing/MouseModeContext.h"
#include "editing/Selection.h"
#include "editing/SelectionList.h"
#include "foundation/BorderTable.h"
#include "foundation/PointerList.h"
#include "platform/win32/User.h"
#include "shell/DocumentWindow.h"

namespace {

bool StrictlyInside(const IntRect& rect, int32_t x, int32_t y)
{
    return rect.left < x && x < rect.right && rect.top < y && y < rect.bottom;
}

IntRect Union(const IntRect& a, const IntRect& b)
{
    return IntRect(a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
                   a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom);
}

bool IsPictureType(uint16_t type)
{
    return type == 2 || type == 6;
}

} // namespace

int SelectFrameMode::Count() const
{
    return context_->FrameSelection()->Count();
}

GridNode* SelectFrameMode::CellAt(int n) const
{
    return static_cast<GridNode*>(context_->FrameSelection()->ItemAt(n));
}

// The list alone is not enough: cells listed while another mouse mode is on don't count as a
// selection.
bool SelectFrameMode::HasSelection() const
{
    return context_->GetMode() == SelectFrameModeNumber && Count() > 0;
}

// ComputeShape sets both corners together, and leaves them null for cells of two grids or when an
// unselected cell reaches into the area.
bool SelectFrameMode::IsRectangular() const
{
    return HasSelection() && context_->topLeftCell && context_->bottomRightCell;
}

bool SelectFrameMode::IsSingleCell() const
{
    return IsRectangular() && context_->topLeftCell == context_->bottomRightCell;
}

bool SelectFrameMode::FramesMayGo(const std::vector<const GridNode*>& cells)
{
    for (const GridNode* cell : cells)
        if (Frame* frame = cell->GetFrame())
            if (!frame->CanDelete())
                return false;
    for (const GridNode* cell : cells)
    {
        Frame* frame = cell->GetFrame();
        if (!frame || frame->ContentType() != ContentText)
            continue;
        TextFrame* text = static_cast<TextFrame*>(frame);
        Layout* layout = text->GetLayout();
        const int number = layout ? layout->FlowNumberOf(text) : 0;
        TextFrame* head = number != 0 ? layout->FlowHead(number) : nullptr;
        if (!head)
            continue;
        // The flow is lost just when each of its frames has its cell in the list. With frames A
        // and B, listing A alone passes, while listing both leaves the answer to FlowMayGo.
        bool everyFrameGoes = true;
        for (TextFrame* walk = head; walk && everyFrameGoes; walk = walk->NextInFlow())
            everyFrameGoes = std::find(cells.begin(), cells.end(), walk->Cell()) != cells.end();
        if (everyFrameGoes && !head->FlowMayGo())
            return false;
    }
    return true;
}

bool SelectFrameMode::AllDeletable() const
{
    std::vector<const GridNode*> cells;
    for (int n = 1; n <= Count(); ++n)
        cells.push_back(CellAt(n));
    return FramesMayGo(cells);
}

bool SelectFrameMode::StripMayGo(bool rows) const
{
    CellRange range;
    if (!GetStrip(rows, &range))
        return true;
    FrameGridTrial trial(SelectionGrid());
    // The range names lines of the real grid, so it must be translated to the copy before
    // DeleteStrip works there; the real grid stays as it is.
    CellRange copied = trial.Copied(range);
    trial.Grid()->DeleteStrip(&copied, rows ? 1 : 0);
    return FramesMayGo(trial.CellsOfGoneFrames());
}

bool SelectFrameMode::CombineMayGo(bool first, bool second) const
{
    CellRange range;
    if (!GetRectRange(&range) || (!first && !second))
        return true;
    // Which cells keep their frames depends on how the lines inside end: a line that ends on one
    // that goes goes too. So the combine is tried on a copy of the grid first.
    FrameGridTrial trial(SelectionGrid());
    CellRange copied = trial.Copied(range);
    trial.Grid()->CombineRange(&copied, first ? 1 : 0, second ? 1 : 0);
    return FramesMayGo(trial.CellsOfGoneFrames());
}

FrameGrid* SelectFrameMode::SelectionGrid() const
{
    return Count() > 0 ? CellAt(1)->Grid() : nullptr;
}

// The first cell speaks for the whole list, even when the cells lie in several grids. The owner is
// cast unchecked, so it has to be a Layout.
Layout* SelectFrameMode::SelectionLayout() const
{
    FrameGrid* grid = SelectionGrid();
    return grid ? static_cast<Layout*>(grid->Owner()) : nullptr;
}

bool SelectFrameMode::IsInlineGrid() const
{
    Layout* layout = SelectionLayout();
    return layout && layout->IsInline();
}

bool SelectFrameMode::IsPageSetupGrid() const
{
    Layout* layout = SelectionLayout();
    return layout && layout->IsPageSetup();
}

// The selected cell itself, not the cell pressed last: a Ctrl-press can leave that one unselected.
bool SelectFrameMode::IsSinglePicture() const
{
    if (!IsSingleCell())
        return false;
    Frame* frame = context_->topLeftCell->GetFrame();
    return frame && IsPictureType(frame->ContentType());
}

bool SelectFrameMode::GetRectRange(CellRange* range) const
{
    if (!IsRectangular())
        return false;
    range->SetToUnion(context_->topLeftCell, context_->bottomRightCell);
    return range->IsValid();
}

// Works from the extreme cells, not the corners, so the selection needn't be a rectangle: cells in
// rows 2 and 4 give a range from the top of row 2 to the bottom of row 4, row 3 included. Cell
// lines that don't bound the strip land in locals and are dropped.
bool SelectFrameMode::GetStrip(bool rows, CellRange* range) const
{
    MouseModeContext* c = context_;
    if (!HasSelection() || !c->leftmostCell || !c->rightmostCell || !c->topmostCell || !c->bottommostCell)
        return false;
    FrameGrid* grid = SelectionGrid();
    GridLine *top = nullptr, *bottom = nullptr, *left = nullptr, *right = nullptr;
    if (rows)
    {
        c->topmostCell->CellLines(&range->top, &bottom, &left, &right);
        c->bottommostCell->CellLines(&top, &range->bottom, &left, &right);
        range->left = grid->LeftBorder();
        range->right = grid->RightBorder();
    }
    else
    {
        range->top = grid->TopBorder();
        range->bottom = grid->BottomBorder();
        c->leftmostCell->CellLines(&top, &bottom, &range->left, &right);
        c->rightmostCell->CellLines(&top, &bottom, &left, &range->right);
    }
    return range->IsValid();
}

bool SelectFrameMode::CanInsertRows() const
{
    CellRange range;
    return GetStrip(true, &range);
}

bool SelectFrameMode::CanInsertColumns() const
{
    CellRange range;
    return GetStrip(false, &range);
}

bool SelectFrameMode::CanDelete() const
{
    return HasSelection() && (CanInsertRows() || CanInsertColumns());
}

// The extremes stay set when the cells form no rectangle, so rows and columns can still be
// inserted or deleted. Cells of two grids leave all six pointers null.
void SelectFrameMode::ComputeShape()
{
    MouseModeContext* c = context_;
    c->topLeftCell = c->bottomRightCell = nullptr;
    c->leftmostCell = c->rightmostCell = c->topmostCell = c->bottommostCell = nullptr;
    const int count = Count();
    if (count == 0)
        return;
    FrameGrid* grid = CellAt(1)->Grid();
    for (int n = 2; n <= count; ++n)
        if (CellAt(n)->Grid() != grid)
            return;
    GridNode* topLeft = CellAt(1);
    GridNode* bottomRight = CellAt(1);
    c->leftmostCell = c->rightmostCell = c->topmostCell = c->bottommostCell = CellAt(1);
    IntRect united = CellAt(1)->CellOuterRect();
    // Take four cells 10 units square that fill 0 to 20 both ways, listed top right, bottom left,
    // top left, bottom right. The second becomes leftmost and bottommost but neither corner, and
    // the union is now the whole square. The third equals its left and top and becomes topLeft;
    // the fourth equals its right and bottom and becomes bottomRight. That is why the corner tests
    // accept equality, while the extremes keep the earlier cell on a tie.
    for (int n = 2; n <= count; ++n)
    {
        GridNode* cell = CellAt(n);
        const IntRect r = cell->CellOuterRect();
        // Each cell is compared with the union of the cells before it.
        if (r.left < united.left)
            c->leftmostCell = cell;
        if (r.top < united.top)
            c->topmostCell = cell;
        if (r.right > united.right)
            c->rightmostCell = cell;
        if (r.bottom > united.bottom)
            c->bottommostCell = cell;
        if (r.left <= united.left && r.top <= united.top)
            topLeft = cell;
        if (r.right >= united.right && r.bottom >= united.bottom)
            bottomRight = cell;
        united = Union(united, r);
    }
    // The marks let the walk below tell selected cells without searching the list. They are wiped
    // first, and again on both ways out, so none is left behind.
    grid->SetCellMarks(0);
    for (int n = 1; n <= count; ++n)
        CellAt(n)->SetCellMark(1);
    GridCellIterator cells(grid);
    while (GridNode* cell = cells.Next())
    {
        const IntRect r = cell->CellOuterRect();
        // Right and bottom lie one past the cell, hence the - 1. If the bottom-right cell of a
        // square of four 10-unit cells is unselected, its corner 10,10 lies strictly inside the
        // union 0 to 20, so there is no rectangle.
        const bool inside = StrictlyInside(united, r.left, r.top) || StrictlyInside(united, r.left, r.bottom - 1) ||
                            StrictlyInside(united, r.right - 1, r.top) ||
                            StrictlyInside(united, r.right - 1, r.bottom - 1);
        if (inside && !(cell->Marks() & GridNode::kCellSelected))
        {
            grid->SetCellMarks(0);
            return;
        }
    }
    grid->SetCellMarks(0);
    c->topLeftCell = topLeft;
    c->bottomRightCell = bottomRight;
}

void SelectFrameMode::SelectFromText()
{
    DocumentWindow* window = CurrentDocumentWindow;
    if (!window || window->GetDocument() != context_->GetDocument())
        return;
    PointerList frames;
    SelectionList* list = window->GetEditController()->GetSelectionList();
    for (Selection* s = list->First(); s; s = GetFirstOrNextSelection(list, s))
    {
        PageFrame* first = FrameOfPosition(s->GetStart());
        PageFrame* last = FrameOfPosition(s->GetEnd());
        for (PageFrame* pageFrame = first; pageFrame; pageFrame = pageFrame->NextInFlow())
        {
            Frame* frame = pageFrame->GetTextFrame();
            // IndexOf gives 0 for a frame not yet listed, as positions start at 1, so a frame that
            // two text selections share goes in once.
            if (frame && frame->Cell() && frames.IndexOf(frame) == 0)
                frames.Append(frame);
            if (pageFrame == last)
                break;
        }
    }
    Clear();
    for (int n = 1; n <= frames.Count(); ++n)
    {
        GridNode* cell = static_cast<Frame*>(frames.ItemAt(n))->Cell();
        if (context_->FrameSelection()->IndexOf(cell) == 0)
            context_->FrameSelection()->Append(cell);
    }
    ShowNewSelection();
}

// The order matters: MarkFrames flips the repaint mark of a frame whose selected bit changes, so
// the marks must be reset before it and read after it.
void SelectFrameMode::ShowNewSelection()
{
    ComputeShape();
    PointerList grids;
    InvolvedGrids(&grids);
    ResetRepaintMarks(&grids);
    MarkFrames(true);
    InvalidateChangedFrames(&grids);
}

// The frames are deselected while the list still names them; ClearFrameSelection comes last
// because InvolvedGrids and MarkFrames work from that list.
void SelectFrameMode::Clear()
{
    PointerList grids;
    InvolvedGrids(&grids);
    ResetRepaintMarks(&grids);
    MarkFrames(false);
    InvalidateChangedFrames(&grids);
    context_->ClearFrameSelection();
}

bool SelectFrameMode::CopyPicture()
{
    if (!IsSinglePicture())
        return false;
    Frame* frame = context_->topLeftCell->GetFrame();
    if (frame->ContentType() == ContentBitmap)
        return static_cast<PictureFrame*>(frame)->CopyToClipboard();
    return static_cast<MetafileFrame*>(frame)->CopyToClipboard();
}

// A cell's edge runs on past the nodes where a line from outside the cell merely ends.
template <class Visit>
void SelectFrameMode::WalkOutlines(Visit visit) const
{
    // Each node holds the segment that runs down or right from it. The left edge is followed down
    // from the corner, and the node where it stops starts the bottom edge; the top edge and then
    // the right one are walked likewise. If two cells adjoin on the left, the line between them
    // ends on this edge, so the left side gets two visits.
    for (int n = 1; n <= Count(); ++n)
    {
        GridNode* corner = CellAt(n);
        GridNode* node = corner;
        do
        {
            visit(node, true, SideLeft);
            node = node->Down();
        } while (node && node->HorizontalArms() == GridNode::kHorizontalEnd);
        for (GridNode* bottom = node; bottom;)
        {
            visit(bottom, false, SideBottom);
            bottom = bottom->Right();
            // A line that starts on the bottom edge runs down, away from the cell, so the edge
            // goes on past it; with other arms the edge is done.
            if (!bottom || bottom->VerticalArms() != GridNode::kVerticalStart)
                break;
        }
        node = corner;
        do
        {
            visit(node, false, SideTop);
            node = node->Right();
        } while (node && node->VerticalArms() == GridNode::kVerticalEnd);
        for (GridNode* right = node; right;)
        {
            visit(right, true, SideRight);
            right = right->Down();
            if (!right || right->HorizontalArms() != GridNode::kHorizontalStart)
                break;
        }
    }
}

void SelectFrameMode::SetBorderKinds(uint16_t top, uint16_t bottom, uint16_t left, uint16_t right, uint16_t inner,
                                     int mask)
{
    // Every cell must be marked before a kind is set, since an edge shows as shared only once the
    // second cell has walked it too.
    WalkOutlines([](GridNode* node, bool vertical, Side) {
        if (vertical)
            node->MarkVerticalEdge();
        else
            node->MarkHorizontalEdge();
    });
    WalkOutlines([&](GridNode* node, bool vertical, Side side) {
        const uint32_t innerMark = vertical ? GridNode::kVerticalMarkedTwice : GridNode::kHorizontalMarkedTwice;
        const bool isInner = (node->Marks() & innerMark) != 0;
        // A vertical edge has bit 1 and a horizontal one bit 2; shifted by two they become the
        // inner bits 4 and 8. Between two selected cells side by side the shared edge is marked
        // twice, so it needs bit 4 and takes the inner kind, not left or right.
        const int bit = (vertical ? 1 : 2) << (isInner ? 2 : 0);
        if (!(mask & bit))
            return;
        uint16_t kind = inner;
        if (!isInner)
            kind = side == SideTop ? top : side == SideBottom ? bottom : side == SideLeft ? left : right;
        if (vertical)
            node->SetVerticalKind(kind);
        else
            node->SetHorizontalKind(kind);
    });
    // Marks left behind would make the next call take outer edges for inner ones.
    WalkOutlines([](GridNode* node, bool, Side) { node->ClearEdgeMarks(); });
}

void SelectFrameMode::AfterGridChange()
{
    context_->InvalidateWindows();
    context_->SetModified();
    context_->ShowCaret();
}

bool SelectFrameMode::Split(int columns, int rows)
{
    if (!IsSingleCell())
        return false;
    GridNode* cell = context_->topLeftCell;
    FrameGrid* grid = cell->Grid();
    GridLine *top = nullptr, *bottom = nullptr, *left = nullptr, *right = nullptr;
    cell->CellLines(&top, &bottom, &left, &right);
    const IntRect r = cell->CellOuterRect();
    // More pieces than units would put lines on top of one another.
    if (r.right - r.left < columns || r.bottom - r.top < rows)
        return false;
    // The page body keeps the top-left piece of its cell, and its least width and height with it.
    if (IsPageSetupGrid() && cell->GetFrame() && cell->GetFrame() == context_->GetDocument()->GetBody()->GetPageBodyFrame() &&
        ((r.right - r.left) / columns < PageBodyMinExtent || (r.bottom - r.top) / rows < PageBodyMinExtent))
        return false;
    // Read before Clear, because IsInlineGrid looks at the selected cells.
    const uint16_t kind = uint16_t(IsInlineGrid() ? CentredLineKind : PlainLineKind);
    Clear();
    // Multiplying before dividing spreads the remainder: 100 units in three columns give lines at
    // 33 and 66, so pieces of 33, 33 and 34. No piece is narrower than the rounded-down share that
    // the page body test compares.
    for (int i = 1; i < columns; ++i)
        grid->AddVerticalLine(top, bottom, r.left + (r.right - r.left) * i / columns, kind);
    for (int i = 1; i < rows; ++i)
        grid->AddHorizontalLine(left, right, r.top + (r.bottom - r.top) * i / rows, kind);
    AfterGridChange();
    return true;
}

void SelectFrameMode::Combine(bool first, bool second)
{
    CellRange range;
    if (!GetRectRange(&range))
        return;
    FrameGrid* grid = SelectionGrid();
    Clear();
    grid->CombineRange(&range, first ? 1 : 0, second ? 1 : 0);
    AfterGridChange();
}

bool SelectFrameMode::Equalize(bool first, bool second)
{
    CellRange range;
    if (!GetRectRange(&range))
        return false;
    FrameGrid* grid = SelectionGrid();
    // Moving the pieces of the lines that cross the range can leave lines that start and end on
    // one another in a ring, which no file can hold: such an equalizing is refused.
    {
        FrameGridTrial trial(grid);
        CellRange copied = trial.Copied(range);
        // A trial that itself returns false is let through, since the real call below handles that
        // refusal and selects the cells again.
        if (trial.Grid()->EqualizeRange(&copied, first ? 1 : 0, second ? 1 : 0) && !trial.Grid()->LinesBuildInOrder())
            return false;
    }
    // The grid's nodes are made anew even when it refuses, so the cells are found again by place.
    std::vector<GridPoint> corners;
    for (int n = 1; n <= Count(); ++n)
        corners.push_back(CellAt(n)->Point());
    Clear();
    if (!grid->EqualizeRange(&range, first ? 1 : 0, second ? 1 : 0))
    {
        // This relies on a refusal leaving the corners where they were. The cells come back in the
        // grid's cell order, not the order they were picked in, and ShowNewSelection computes the
        // shape from the new nodes.
        GridCellIterator cells(grid);
        while (GridNode* cell = cells.Next())
            for (const GridPoint& corner : corners)
                if (cell->X() == corner.x && cell->Y() == corner.y)
                    context_->FrameSelection()->Append(cell);
        ShowNewSelection();
        return false;
    }
    AfterGridChange();
    return true;
}

// If inserting took an inline table from 300 to 400 units high, the table's size becomes 400; with
// keepSize the grid is scaled back to 300 and its rows get lower. An inline layout for which no
// table is found is scaled too.
void SelectFrameMode::FitExtent(FrameGrid* grid, bool keepSize, int32_t oldWidth, int32_t oldHeight)
{
    Layout* layout = static_cast<Layout*>(grid->Owner());
    DocumentBody* body = context_->GetDocument()->GetBody();
    AnchoredLayout* table = layout->IsInline() ? body->FindAnchoredLayoutFor(layout) : nullptr;
    if (!keepSize && table)
    {
        const GridPoint extent = grid->Extent();
        table->SetSize(extent.x, extent.y);
    }
    else
    {
        grid->Scale(oldWidth, oldHeight);
    }
}

void SelectFrameMode::InsertStrips(bool keepSize, bool after, bool rows, int count)
{
    CellRange range;
    if (!GetStrip(rows, &range))
        return;
    FrameGrid* grid = SelectionGrid();
    Layout* layout = SelectionLayout();
    const GridPoint extent = grid->Extent();
    Clear();
    grid->IsolateRange(&range);
    // The strip as it stands is copied into every new one: its lines, kinds, frames and flows.
    LayoutBlueprint blueprint;
    // Captured once ahead of the loop, so each new strip is filled from the original and not from
    // an earlier copy.
    blueprint.CaptureItems(grid);
    blueprint.CaptureRange(grid, range, rows);
    for (int n = 0; n < count; ++n)
    {
        grid->InsertStrip(&range, after ? 1 : 0, rows ? 1 : 0);
        blueprint.Paste(layout, range, rows);
    }
    grid->MergeCollinearLines();
    FitExtent(grid, keepSize, extent.x, extent.y);
    AfterGridChange();
}

void SelectFrameMode::DeleteStrips(bool keepSize, bool rows)
{
    CellRange range;
    if (!GetStrip(rows, &range))
        return;
    FrameGrid* grid = SelectionGrid();
    // A range bounded by all four borders is the whole grid, as when the selection reaches from
    // the first row to the last. Returning ahead of Clear keeps the selection.
    if (range.top == grid->TopBorder() && range.bottom == grid->BottomBorder() && range.left == grid->LeftBorder() &&
        range.right == grid->RightBorder())
    {
        MessageBeep(MB_OK);
        return;
    }
    Clear();
    const GridPoint extent = grid->Extent();
    grid->DeleteStrip(&range, rows ? 1 : 0);
    FitExtent(grid, keepSize, extent.x, extent.y);
    AfterGridChange();
}
