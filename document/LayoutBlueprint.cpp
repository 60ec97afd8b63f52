/*
 * Turns a frame grid into a list of numbered steps and frame items, and replays such a list to
 * build the grid again, fill a range of a live grid or test that a grid would survive the round
 * trip. Capturing and replaying share one convention: lines are known by 1-based numbers, with 1
 * to 4 for the top, left, right and bottom lines, and frames by their place in the item list. Both
 * sides must therefore number lines in the same order. Write and Read carry the items first and
 * then the steps, swapping border kinds between table indexes and stream references.
 */
#include "document/LayoutBlueprint.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "document/BlueprintItem.h"
#include "document/BlueprintStep.h"
#include "document/CellRange.h"
#include "document/DibPicture.h"
#include "document/FillFrame.h"
#include "document/FrameGrid.h"
#include "document/GridIterator.h"
#include "document/Layout.h"
#include "document/LayoutBase.h"
#include "document/MetafileFrame.h"
#include "document/MetafilePicture.h"
#include "document/PageBodyFrame.h"
#include "document/PictureFrame.h"
#include "document/PlaceholderFrame.h"
#include "document/TextFrame.h"
#include "foundation/BorderTable.h"
#include "foundation/ContentStream.h"

bool BlueprintReplayFlag = false;
// Goes up by one each time a replay moves lines apart to open a cell. ReadsBack puts the old value
// back after its trial run, so trials leave no trace in it.
int LayoutBlueprint::WidenedCells = 0;

bool IsBlueprintReplaying()
{
    return BlueprintReplayFlag;
}

namespace {

constexpr uint32_t EarlyStepBytes = 12;

// Numbers start at 1. A null line and a line outside the numbering both give 0, which callers test
// as "no number".
int NumberOf(const PointerList& numbering, const GridLine* line)
{
    return line ? numbering.IndexOf(const_cast<GridLine*>(line)) : 0;
}

// Appends the lines the filter admits, each once both its end lines are in the numbering: the
// order in which a replay makes them. Lines wait in the order the grid's line list meets them.
template <class Admit>
void NumberLines(FrameGrid* grid, PointerList* numbering, Admit admit)
{
    // A line can be made only between two lines that exist already, so it may take a number only
    // after both of its end lines have one.
    auto ready = [numbering](GridLine* line) {
        return NumberOf(*numbering, line->StartLine()) != 0 && NumberOf(*numbering, line->EndLine()) != 0;
    };
    PointerList waiting;
    GridLineIterator lines(grid);
    while (GridLine* line = lines.Next())
    {
        if (!admit(line))
            continue;
        if (!ready(line))
        {
            waiting.Append(line);
            continue;
        }
        numbering->Append(line);
        // A new number may free a waiting line, and that one may free another, so the waiting list
        // is searched from its start until a whole pass finds nothing. If A ends on B and the grid
        // lists A first, A waits, B becomes 5 and A then becomes 6. A line whose end lines get no
        // number stays out of the numbering.
        for (bool found = true; found;)
        {
            found = false;
            PointerListIterator scan(waiting);
            while (GridLine* candidate = static_cast<GridLine*>(scan.Next()))
            {
                if (ready(candidate))
                {
                    waiting.Remove(candidate);
                    numbering->Append(candidate);
                    found = true;
                    // The list being scanned has just lost an entry, so the scan is dropped and a
                    // new one started.
                    break;
                }
            }
        }
    }
}

// The borders as 1 top, 2 left, 3 right, 4 bottom, then every other line.
void NumberGrid(FrameGrid* grid, PointerList* numbering)
{
    numbering->Append(grid->TopBorder());
    numbering->Append(grid->LeftBorder());
    numbering->Append(grid->RightBorder());
    numbering->Append(grid->BottomBorder());
    NumberLines(grid, numbering, [grid](GridLine* line) { return !grid->IsBorder(line); });
}

void AppendFramesOf(GridLine* line, PointerList* frames)
{
    // The walk ends at the line's own last node, tested before stepping right, so it does not
    // depend on that node having no right neighbour.
    for (GridNode* node = line->First(); node; node = node == line->Last() ? nullptr : node->Right())
        if (node->HasCell() && node->GetFrame())
            frames->Append(node->GetFrame());
}

// The frames of the grid in the order a grid rebuilt from its steps walks them: by horizontal
// lines, the borders first and then in the order the steps make them, each from its first cell
// to its last. The n-th is item n. The grid's own line list keeps the order its lines were made
// in, which no file holds: a border added above the grid comes last in it.
void ListFrames(FrameGrid* grid, PointerList* frames)
{
    PointerList numbering;
    NumberGrid(grid, &numbering);
    PointerListIterator numbered(numbering);
    while (GridLine* line = static_cast<GridLine*>(numbered.Next()))
        if (line->IsHorizontal())
            AppendFramesOf(line, frames);
    // A line no step makes still leaves its frames an item each.
    GridLineIterator lines(grid);
    while (GridLine* line = lines.Next())
        if (line->IsHorizontal() && numbering.IndexOf(line) == 0)
            AppendFramesOf(line, frames);
}

// Compares addresses and does not look into the line it is given, so it can be asked about a line
// that has already been deleted.
bool IsLineLive(FrameGrid* grid, const GridLine* line)
{
    GridLineIterator walk(grid);
    while (GridLine* member = walk.Next())
        if (member == line)
            return true;
    return false;
}

// True when walking the line from the first node reaches the second.
bool PrecedesOnLine(const GridLine* line, GridNode* first, GridNode* second)
{
    const int along = line->Orientation();
    for (GridNode* node = first; node; node = node->NextOn(along))
    {
        if (node == second)
            return true;
        if (node == line->Last())
            break;
    }
    return false;
}

} // namespace

// One replay of the steps, with the numbering of the lines it has made or been given.
class LayoutBlueprint::Replay
{
public:
    // Lines are moved apart to open cells only in an inline layout; for the other kinds a line
    // with no room is left out.
    Replay(LayoutBlueprint* blueprint, Layout* layout)
        : blueprint_(blueprint), owner_(layout), layout_(layout), widen_(layout->IsInline())
    {
    }
    // Only the grid, with no frames, to see whether the recipe builds the cells it names.
    Replay(LayoutBlueprint* blueprint, LayoutBase* owner, bool widen)
        : blueprint_(blueprint), owner_(owner), widen_(widen)
    {
    }

    // Every line was made and every frame step found its cell.
    bool Complete() const { return complete_; }

    void StartPaste(const CellRange& range, bool rows)
    {
        pasting_ = true;
        widen_ = false;
        grid_ = layout_->Grid();
        rows_ = rows;
        top_ = range.TopY();
        left_ = range.LeftX();
        numbering_.Append(range.top);
        numbering_.Append(range.left);
        numbering_.Append(range.right);
        numbering_.Append(range.bottom);
    }

    // Answers null when no usable grid step came up. The flag is a plain on and off, not a count,
    // so one replay has to end before another begins.
    FrameGrid* Run()
    {
        BlueprintReplayFlag = true;
        for (int n = 1; n <= blueprint_->StepCount(); ++n)
            Apply(blueprint_->StepAt(n));
        BlueprintReplayFlag = false;
        return grid_;
    }

private:
    GridLine* Line(int n) const
    {
        return static_cast<GridLine*>(numbering_.ItemAt(n));
    }

    // The vertical line comes first in steps that name a cell, then the horizontal one: in a full
    // rebuild 2 and 1 name the crossing of the left and top borders. Null when either line is
    // missing or the two do not cross.
    GridNode* Corner(int vertical, int horizontal) const
    {
        GridLine* a = Line(vertical);
        GridLine* b = Line(horizontal);
        return a && b ? a->CrossingWith(b) : nullptr;
    }

    void Apply(BlueprintStep* step)
    {
        if (step->Kind() == StepMakeGrid)
        {
            MakeGrid(step);
            return;
        }
        // Steps before the grid step have no lines to refer to and are passed over.
        if (!grid_)
            return;
        // Without a layout only the grid is built, and each frame step must name a cell.
        switch (step->Kind())
        {
        case StepAddLine:
            AddLine(step);
            break;
        case StepDeleteLine:
            DeleteLine(step);
            break;
        case StepCopyCell:
            if (layout_)
                CopyCell(step);
            else
                ExpectCells(Corner(step->Value(1), step->Value(2)), Corner(step->Value(3), step->Value(4)));
            break;
        case StepLineKind:
            if (GridLine* line = layout_ ? Line(step->Value(1)) : nullptr)
                grid_->SetLineKind(line, step->UnsignedValue(2));
            break;
        case StepSegmentKind:
            if (layout_)
                SetSegmentKind(step);
            break;
        case StepPlaceFrame:
            if (layout_)
                PlaceFrame(step);
            else
                ExpectCells(Corner(step->Value(1), step->Value(2)), Corner(step->Value(1), step->Value(2)));
            break;
        default:
            break;
        }
    }

    void MakeGrid(BlueprintStep* step)
    {
        // A paste goes into the live grid; only the first grid step of a rebuild counts.
        const int32_t width = step->UnsignedValue(1);
        const int32_t height = step->UnsignedValue(2);
        if (pasting_ || grid_ || width < 1 || height < 1)
            return;
        grid_ = new FrameGrid(width, height, owner_);
        // From here the owner holds the grid and deletes it with itself; the replay keeps a plain
        // pointer.
        owner_->SetGrid(grid_);
        numbering_.Append(grid_->TopBorder());
        numbering_.Append(grid_->LeftBorder());
        numbering_.Append(grid_->RightBorder());
        numbering_.Append(grid_->BottomBorder());
    }

    void AddLine(BlueprintStep* step)
    {
        GridLine* start = Line(step->Value(1));
        GridLine* end = Line(step->Value(2));
        GridLine* line = nullptr;
        if (start && end)
        {
            int32_t position = step->UnsignedValue(3);
            // A line runs across the lines it starts and ends on, so its direction follows from
            // the start line and is not stored in the step.
            const bool horizontal = !start->IsHorizontal();
            // CaptureRange stored positions along the pasted direction relative to the range, and
            // they are made absolute again here. With rows, a horizontal line at 340 in a range
            // whose top is 300 is stored as 40, and lands at 540 when the target's top is 500.
            // Positions across that direction are used as stored.
            if (pasting_ && rows_ && horizontal)
                position += top_;
            else if (pasting_ && !rows_ && !horizontal)
                position += left_;
            line = pasting_ ? grid_->AddLine(start, end, position, 0) : AddOpenLine(start, end, position);
        }
        if (!line)
            complete_ = false;
        // A line that could not be made keeps its number, so later steps still mean the lines
        // they were recorded with.
        numbering_.Append(line);
    }

    // Files were saved with cells of no width or height (a line on top of a parallel one, or on
    // its start or end line's end). In a table, whose cells all hold a flow of the table, such a
    // line is put one unit beyond the line it lies on, all lines further out moving along, so
    // that every cell can be built and keeps its content; elsewhere the line is left out (a
    // margin of 0 closes the margin's cell of the page setup).
    GridLine* AddOpenLine(GridLine* start, GridLine* end, int32_t recorded)
    {
        // Only a line that could stand somewhere between its two lines is given room.
        if (start == end || start->Orientation() != end->Orientation() || start->Position() >= end->Position())
            return nullptr;
        // 0 or 1, the opposite of the start line's. It also picks the list of earlier moves to
        // apply.
        const int orientation = 1 - start->Orientation();
        int32_t position = recorded;
        // The recorded position knows nothing of lines moved since, so the moves are applied in
        // the order they were made, each measured after the one before. With moves from 11 and
        // then from 22, a recorded 20 becomes 21 and stays there, while a recorded 21 becomes 22
        // and then 23.
        for (int32_t from : widened_[orientation])
            if (position >= from)
                ++position;
        // The first attempt either adds the line or finds it blocked and makes room; the second
        // works out the limits again on the moved lines and adds it. A line still blocked after
        // that is given up.
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            // The new line must meet both the start and the end line, so it has to lie strictly
            // inside the stretch that the two have in common. A stretch of less than two units has
            // no whole position inside it.
            const int32_t low = std::max(start->First()->PositionOf(orientation), end->First()->PositionOf(orientation));
            const int32_t high = std::min(start->Last()->PositionOf(orientation), end->Last()->PositionOf(orientation));
            int32_t from = 0;
            if (high - low < 2)
                return nullptr;
            // With limits 10 and 20 and a recorded 10, the line goes to 11 and the lines from 11
            // on move out by one, leaving it between 10 and 21. With a recorded 20 it stays at 20
            // and the far limit moves to 21. On a parallel line at 15 it goes to 16, and the
            // parallel one stays where it is.
            if (position <= low)
                from = position = low + 1;
            else if (position >= high)
                from = position = high;
            else if (LiesOnParallel(orientation, position, start->Position(), end->Position()))
                from = ++position;
            else
                return grid_->AddLine(start, end, position, 0);
            if (!widen_)
                return nullptr;
            MakeRoom(orientation, from);
        }
        return nullptr;
    }

    // A line of the orientation at the position runs along part of the span.
    bool LiesOnParallel(int orientation, int32_t position, int32_t spanStart, int32_t spanEnd) const
    {
        GridLineIterator lines(grid_);
        while (GridLine* line = lines.Next())
        {
            if (line->Orientation() != orientation || line->Position() != position)
                continue;
            const int32_t first = line->First()->PositionOf(1 - orientation);
            const int32_t last = line->Last()->PositionOf(1 - orientation);
            // Strictly less, so two lines that merely touch end to end do not count as lying on
            // each other.
            if (std::max(first, spanStart) < std::min(last, spanEnd))
                return true;
        }
        return false;
    }

    // Every line of the orientation at or beyond the position, the far border too, one unit on.
    void MakeRoom(int orientation, int32_t from)
    {
        const bool horizontal = orientation == GridLine::kHorizontal;
        grid_->MoveEdges(0, horizontal ? 1 : 0, 0, horizontal ? 0 : 1);
        if (horizontal)
            grid_->ShiftHorizontalLines(from, 1);
        else
            grid_->ShiftVerticalLines(from, 1);
        // Remembered so that the positions of later steps can be shifted by the same move.
        widened_[orientation].push_back(from);
        ++WidenedCells;
    }

    void ExpectCells(const GridNode* a, const GridNode* b)
    {
        // One missing cell marks the whole replay incomplete; nothing sets the mark back.
        if (!a || !b || !a->HasCell() || !b->HasCell())
            complete_ = false;
    }

    void DeleteLine(BlueprintStep* step)
    {
        const int n = step->Value(1);
        GridLine* line = Line(n);
        if (!line || grid_->IsBorder(line))
            return;
        grid_->DeleteLine(line);
        numbering_.RemoveAt(n);
        // The lines that started or ended on it went with it.
        for (int k = 1; k <= numbering_.Count(); ++k)
            if (numbering_.ItemAt(k) && !IsLineLive(grid_, static_cast<GridLine*>(numbering_.ItemAt(k))))
                numbering_.SetAt(k, nullptr);
    }

    // Capture records this step for the later frames of a chain, with the frame before as the
    // source. The source cell must therefore have been filled by an earlier step, and the order of
    // these steps cannot be changed. A step that names a missing cell or item does nothing.
    void CopyCell(BlueprintStep* step)
    {
        GridNode* source = Corner(step->Value(1), step->Value(2));
        GridNode* target = Corner(step->Value(3), step->Value(4));
        BlueprintItem* item = blueprint_->BlueprintItemAt(step->Value(5));
        if (!source || !target || !item || source == target || !source->HasCell() || !target->HasCell())
            return;
        Frame* frame = grid_->CopyCellContent(source, target);
        if (!frame)
            return;
        // The clone starts with the default placement; the item keeps the frame's own.
        if (frame->ContentType() == ContentText && item->Kind() == ContentText)
            static_cast<TextFrame*>(frame)->SetTextPlacement(item->Placement());
        frame->SetMarginsFromBlueprint(item->TopMargin(), item->BottomMargin(), item->LeftMargin(),
                                       item->RightMargin());
    }

    void SetSegmentKind(BlueprintStep* step)
    {
        GridLine* line = Line(step->Value(1));
        GridLine* from = Line(step->Value(2));
        GridLine* to = Line(step->Value(3));
        if (!line || !from || !to)
            return;
        GridNode* first = line->CrossingWith(from);
        GridNode* second = line->CrossingWith(to);
        if (!first || !second)
            return;
        // Has to come before the walk below, which goes by the order of the nodes on the line. A
        // pair that is still the wrong way round is ignored.
        line->OrderCoincident(first, second);
        if (PrecedesOnLine(line, first, second))
            grid_->SetSegmentKind(line, first, second, step->UnsignedValue(4));
    }

    void PlaceFrame(BlueprintStep* step)
    {
        GridNode* corner = Corner(step->Value(1), step->Value(2));
        BlueprintItem* item = blueprint_->BlueprintItemAt(step->Value(3));
        if (!corner || !item || !corner->HasCell())
            return;
        // The cell's present frame goes first, because the new one is built straight into the same
        // cell.
        grid_->DeleteFrame(corner->GetFrame());
        Frame* frame = MakeFrame(corner, item);
        // A picture that cannot be made, or an unknown kind, still leaves a frame in the cell. The
        // 1 is what MakeFrame passes for an item marked as lost.
        if (!frame)
            frame = PlaceholderFrame::Create(corner, 1);
        frame->SetMarginsFromBlueprint(item->TopMargin(), item->BottomMargin(), item->LeftMargin(),
                                       item->RightMargin());
    }

    Frame* MakeFrame(GridNode* corner, BlueprintItem* item)
    {
        switch (item->Kind())
        {
        case ContentText:
        {
            // A paste goes into a layout that sections may already be showing, so its text frames
            // have to be made as placed frames; a rebuild takes the grid's plain default.
            Frame* frame = pasting_ ? layout_->NewPlacedFrame(corner) : grid_->CreateDefaultFrame(corner);
            if (frame && frame->ContentType() == ContentText)
                static_cast<TextFrame*>(frame)->SetTextPlacement(item->Placement());
            return frame;
        }
        case ContentFill:
            return new FillFrame(corner, item->Pattern());
        case ContentBitmap:
        {
            DibPicture* picture = DibPicture::CreateFromBlock(item->DataBlock(), item->Size());
            if (picture->IsValid())
                return new PictureFrame(corner, picture);
            // An invalid picture has no frame to own it and is deleted here. The null answer makes
            // PlaceFrame put a placeholder in the cell.
            delete picture;
            return nullptr;
        }
        case ContentPageBody:
            return new PageBodyFrame(corner);
        case ContentMetafile:
        {
            MetafileDescription description;
            description.mappingMode = item->MappingMode();
            description.xExtent = item->XExtent();
            description.yExtent = item->YExtent();
            // The picture is given its own duplicate of the bits, so the item keeps its block and
            // the same blueprint can be replayed again.
            description.metafile = DuplicateGlobalBlock(item->MetafileBits());
            MetafilePicture* picture = MetafilePicture::Adopt(description);
            if (picture->IsValid())
                return MetafileFrame::CreateFromPicture(corner, picture);
            delete picture;
            return nullptr;
        }
        case ContentPlaceholder:
            return PlaceholderFrame::Create(corner, item->IsLost() ? 1 : 0);
        default:
            return nullptr;
        }
    }

    // Borrowed, and has to outlive the replay.
    LayoutBlueprint* blueprint_;
    LayoutBase* owner_;
    Layout* layout_ = nullptr;
    FrameGrid* grid_ = nullptr;
    // Item n is the line that steps call n. Null stands for a line that could not be made or went
    // with a deleted one.
    PointerList numbering_;
    // The positions from which lines were moved on to open a cell, per orientation, in order.
    std::vector<int32_t> widened_[2];
    bool widen_;
    bool complete_ = true;
    bool pasting_ = false;
    bool rows_ = false;
    // Added to recorded positions in a paste: top_ when rows are pasted, left_ when columns are.
    int32_t top_ = 0;
    int32_t left_ = 0;
};

namespace {

// The owner of a grid built only to be looked at: it makes no frames.
class GridOnlyOwner : public LayoutBase
{
public:
    // Deleted here and not left to the base destructor, since by then the overrides below would be
    // out of reach and a virtual call from the grid could meet a pure function. The base then
    // finds the grid null and has nothing more to delete.
    ~GridOnlyOwner() { DeleteGrid(); }
    Frame* NewDefaultFrame(GridNode*) override { return nullptr; }
    Frame* NewPlacedFrame(GridNode*) override { return nullptr; }
    uint16_t VerticalSegmentKind(GridNode*, uint16_t kind) override { return kind; }
    uint16_t HorizontalSegmentKind(GridNode*, uint16_t kind) override { return kind; }
};

int CountCells(const FrameGrid* grid)
{
    int count = 0;
    GridCellIterator cells(grid);
    while (cells.Next())
        ++count;
    return count;
}

} // namespace

// Captures the layout, replays the steps into a throwaway grid and compares. The layout itself is
// not changed. An inline layout whose 12 cells come back as 11 fails, while an ordinary layout
// passes as soon as a grid is built.
bool LayoutBlueprint::ReadsBack(Layout* layout)
{
    LayoutBlueprint* blueprint = FromGrid(layout->Grid());
    GridOnlyOwner owner;
    // The width and height are cut to 16 bits when captured, so a grid 65536 wide gets a width of
    // 0 and fails here.
    bool sound = blueprint->HasSoundGridStep();
    if (sound)
    {
        const int widened = WidenedCells;
        Replay replay(blueprint, &owner, layout->IsInline());
        FrameGrid* built = replay.Run();
        // A table's cells each hold a flow of the table: all must come back. The paper's frames
        // must find their cells too, or the file is refused for want of the body frame.
        const bool framesNeeded = layout->IsInline() || layout->Kind() == LayoutPageSetup;
        sound = built && (!framesNeeded || replay.Complete()) &&
                (!layout->IsInline() || CountCells(built) == CountCells(layout->Grid()));
        WidenedCells = widened;
    }
    delete blueprint;
    return sound;
}

// The blueprint owns its steps and items.
LayoutBlueprint::~LayoutBlueprint()
{
    while (steps_.Count() > 0)
        delete static_cast<BlueprintStep*>(steps_.PopFront());
    while (items_.Count() > 0)
        delete static_cast<BlueprintItem*>(items_.PopFront());
}

// The caller owns the result. The grid must not change between the two captures, because the steps
// refer to items by their position in the same frame list.
LayoutBlueprint* LayoutBlueprint::FromGrid(FrameGrid* grid)
{
    LayoutBlueprint* blueprint = new LayoutBlueprint;
    blueprint->CaptureItems(grid);
    blueprint->Capture(grid);
    return blueprint;
}

void LayoutBlueprint::AddStep(BlueprintStep* step)
{
    steps_.Append(step);
}

BlueprintStep* LayoutBlueprint::StepAt(int n) const
{
    return static_cast<BlueprintStep*>(steps_.ItemAt(n));
}

void LayoutBlueprint::AddItem(BlueprintItem* item)
{
    items_.Append(item);
}

BlueprintItem* LayoutBlueprint::BlueprintItemAt(int n) const
{
    return static_cast<BlueprintItem*>(items_.ItemAt(n));
}

// Values are kept as 16-bit numbers. A position of 40000 is held as -25536, which is why
// positions, extents and kinds are read back through UnsignedValue.
void LayoutBlueprint::AddStepValues(int32_t kind, int v1, int v2, int v3, int v4, int v5)
{
    AddStep(new BlueprintStep(kind, static_cast<int16_t>(v1), static_cast<int16_t>(v2), static_cast<int16_t>(v3),
                              static_cast<int16_t>(v4), static_cast<int16_t>(v5)));
}

void LayoutBlueprint::CaptureItems(FrameGrid* grid)
{
    PointerList frames;
    ListFrames(grid, &frames);
    PointerListIterator walk(frames);
    while (Frame* frame = static_cast<Frame*>(walk.Next()))
        AddItem(BlueprintItem::FromFrame(frame));
}

// Starting at 5 skips the four outer lines, which a replay already has. The numbering puts end
// lines before the lines that need them, so a replay finds both when it reaches the step.
template <class Position>
void LayoutBlueprint::AddLineSteps(const PointerList& numbering, int firstNumbered, Position position)
{
    for (int n = firstNumbered; n <= numbering.Count(); ++n)
    {
        GridLine* line = static_cast<GridLine*>(numbering.ItemAt(n));
        AddStepValues(StepAddLine, NumberOf(numbering, line->StartLine()), NumberOf(numbering, line->EndLine()),
                      position(line));
    }
}

// Goes from the highest number down, with one step for each pair of neighbouring nodes: a line
// with three crossings gives two steps. A crossing line outside the numbering is written as 0.
void LayoutBlueprint::AddSegmentSteps(const PointerList& numbering, int firstNumbered)
{
    for (int n = numbering.Count(); n >= firstNumbered; --n)
    {
        GridLine* line = static_cast<GridLine*>(numbering.ItemAt(n));
        const int along = line->Orientation();
        for (GridNode* node = line->First(); node && node != line->Last(); node = node->NextOn(along))
        {
            GridNode* next = node->NextOn(along);
            if (!next)
                break;
            AddStepValues(StepSegmentKind, n, NumberOf(numbering, node->LineOf(1 - along)),
                          NumberOf(numbering, next->LineOf(1 - along)), node->KindOn(along));
        }
    }
}

// The steps come out in the order a replay needs: the grid, its lines, the segment kinds, then the
// frames, whose cells exist only once the lines do.
void LayoutBlueprint::Capture(FrameGrid* grid)
{
    PointerList numbering;
    NumberGrid(grid, &numbering);
    const GridPoint extent = grid->Extent();
    AddStepValues(StepMakeGrid, extent.x, extent.y);
    AddLineSteps(numbering, 5, [](GridLine* line) { return line->Position(); });
    AddSegmentSteps(numbering, 1);

    PointerList frames;
    ListFrames(grid, &frames);
    auto left = [&](Frame* frame) { return NumberOf(numbering, frame->Cell()->VerticalLine()); };
    auto top = [&](Frame* frame) { return NumberOf(numbering, frame->Cell()->HorizontalLine()); };
    PointerListIterator walk(frames);
    while (Frame* start = static_cast<Frame*>(walk.Next()))
    {
        if (!start->IsChainStart())
            continue;
        // The first frame of a chain is placed and the others are copied from the one before. A
        // chain A, B, C gives a place step for A, then copies from A to B and from B to C.
        for (Frame* chain = start; chain; chain = chain->NextChainStart())
        {
            AddStepValues(StepPlaceFrame, left(chain), top(chain), frames.IndexOf(chain));
            Frame* previous = chain;
            for (Frame* frame = chain->NextInChain(); frame; frame = frame->NextInChain())
            {
                AddStepValues(StepCopyCell, left(previous), top(previous), left(frame), top(frame),
                              frames.IndexOf(frame));
                previous = frame;
            }
        }
    }
}

// Writes no grid step, so the result suits Paste and not Rebuild. Adds no items either: item
// numbers here count the frames of the whole grid, so the items must come from CaptureItems on
// that same grid.
void LayoutBlueprint::CaptureRange(FrameGrid* grid, const CellRange& range, bool rows)
{
    PointerList numbering;
    numbering.Append(range.top);
    numbering.Append(range.left);
    numbering.Append(range.right);
    numbering.Append(range.bottom);
    const int32_t topY = range.TopY();
    const int32_t leftX = range.LeftX();

    NumberLines(grid, &numbering, [&range](GridLine* line) { return range.HoldsLine(line); });
    // Positions along the copied direction are stored from the range's edge so that they fit
    // another range; the others stay absolute.
    AddLineSteps(numbering, 5, [&](GridLine* line) {
        if (rows && line->IsHorizontal())
            return line->Position() - topY;
        if (!rows && !line->IsHorizontal())
            return line->Position() - leftX;
        return line->Position();
    });
    // Starts at 5, unlike a full capture: the lines around the range keep the kinds they have
    // where it is pasted.
    AddSegmentSteps(numbering, 5);

    const IntRect area(leftX, topY, range.RightX(), range.BottomY());
    auto inside = [&](Frame* frame) {
        const IntRect& outer = frame->OuterRect();
        return area.ContainsPoint(outer.left, outer.top) && area.ContainsPoint(outer.right, outer.bottom);
    };
    PointerList frames;
    ListFrames(grid, &frames);
    auto left = [&](Frame* frame) { return NumberOf(numbering, frame->Cell()->VerticalLine()); };
    auto top = [&](Frame* frame) { return NumberOf(numbering, frame->Cell()->HorizontalLine()); };
    PointerListIterator walk(frames);
    while (Frame* start = static_cast<Frame*>(walk.Next()))
    {
        if (!start->IsChainStart())
            continue;
        for (Frame* chain = start; chain; chain = chain->NextChainStart())
        {
            // The first frame found inside the range is placed, even if its chain begins outside,
            // and later ones are copied from the last one inside. With B and D inside a chain A,
            // B, C, D, the steps place B and copy B to D.
            Frame* previous = nullptr;
            for (Frame* frame = chain; frame; frame = frame->NextInChain())
            {
                if (!inside(frame))
                    continue;
                if (!previous)
                    AddStepValues(StepPlaceFrame, left(frame), top(frame), frames.IndexOf(frame));
                else
                    AddStepValues(StepCopyCell, left(previous), top(previous), left(frame), top(frame),
                                  frames.IndexOf(frame));
                previous = frame;
            }
        }
    }
}

// The grid answered already belongs to the layout, which was given it during the replay.
FrameGrid* LayoutBlueprint::Rebuild(Layout* layout)
{
    Replay replay(this, layout);
    return replay.Run();
}

void LayoutBlueprint::Paste(Layout* layout, const CellRange& range, bool rows)
{
    if (!layout->Grid())
        return;
    Replay replay(this, layout);
    replay.StartPaste(range, rows);
    replay.Run();
}

// Stores the item count and items, then the step count and steps, each step as its kind and five
// values of 16 bits. On a stream error it returns without closing the chunk, and the caller has to
// look at the stream's error.
void LayoutBlueprint::Write(ContentStream* stream)
{
    stream->BeginChunk(ChunkTagBp, ChunkVersion);
    stream->WriteUnsigned(static_cast<uint32_t>(items_.Count()));
    for (int n = 1; n <= items_.Count() && stream->Error() == 0; ++n)
        BlueprintItemAt(n)->Write(stream);
    if (stream->Error() != 0)
        return;
    stream->WriteUnsigned(static_cast<uint32_t>(steps_.Count()));
    for (int n = 1; n <= steps_.Count() && stream->Error() == 0; ++n)
    {
        BlueprintStep* step = StepAt(n);
        // The line kind goes as the reference after the values; in its own value it goes as the
        // stream numbers it, since the table's index depends on what the process met before.
        const int kindValue = step->Kind() == StepLineKind ? 2 : step->Kind() == StepSegmentKind ? 4 : 0;
        stream->WriteUInt16(static_cast<uint32_t>(step->Kind()));
        for (int value = 1; value <= 5; ++value)
            stream->WriteUInt16(value == kindValue
                                    ? static_cast<uint32_t>(TheBorderTable.StreamNumberOf(stream, step->UnsignedValue(value)))
                                    : step->UnsignedValue(value));
        if (stream->Error() != 0)
            return;
        if (kindValue != 0)
            TheBorderTable.WriteRef(stream, step->UnsignedValue(kindValue));
    }
    if (stream->Error() != 0)
        return;
    stream->EndChunk();
}

// The grid step must come first and be the sole one, with a width and height of at least 1.
bool LayoutBlueprint::HasSoundGridStep() const
{
    BlueprintStep* first = StepAt(1);
    if (!first || first->Kind() != StepMakeGrid || first->UnsignedValue(1) < 1 || first->UnsignedValue(2) < 1)
        return false;
    for (int n = 2; n <= steps_.Count(); ++n)
        if (StepAt(n)->Kind() == StepMakeGrid)
            return false;
    return true;
}

// The caller owns the result. After a stream error the partly read blueprint is deleted with its
// items and steps, and null is answered.
LayoutBlueprint* LayoutBlueprint::Read(ContentStream* stream)
{
    uint16_t version = 0;
    stream->EnterChunk(ChunkTagBp, &version);
    if (stream->Error() != 0)
        return nullptr;
    LayoutBlueprint* blueprint = new LayoutBlueprint;
    blueprint->version_ = version;
    auto fail = [&]() {
        delete blueprint;
        return static_cast<LayoutBlueprint*>(nullptr);
    };

    const uint32_t itemCount = stream->ReadUInt32();
    // Nothing is reserved from the count, and the loop ends at the first stream error, however
    // large the count claims to be.
    for (uint32_t n = 0; n < itemCount && stream->Error() == 0; ++n)
    {
        BlueprintItem* item = BlueprintItem::Read(stream, version);
        if (!item)
            break;
        blueprint->AddItem(item);
    }
    if (stream->Error() != 0)
        return fail();

    const uint32_t stepCount = stream->ReadUInt32();
    for (uint32_t n = 0; n < stepCount && stream->Error() == 0; ++n)
    {
        uint16_t fields[6] = {};
        if (version < 3)
        {
            // Before version 3 a step is one block of 12 bytes, low byte first: 34 12 in hex gives
            // 1234. Later versions store six separate numbers.
            uint8_t raw[EarlyStepBytes] = {};
            stream->ReadBlob(raw, EarlyStepBytes);
            for (int k = 0; k < 6; ++k)
                fields[k] = static_cast<uint16_t>(raw[2 * k] | raw[2 * k + 1] << 8);
        }
        else
        {
            for (int k = 0; k < 6 && stream->Error() == 0; ++k)
                fields[k] = stream->ReadUInt16();
        }
        if (stream->Error() != 0)
            break;
        BlueprintStep* step =
            new BlueprintStep(fields[0], static_cast<int16_t>(fields[1]), static_cast<int16_t>(fields[2]),
                              static_cast<int16_t>(fields[3]), static_cast<int16_t>(fields[4]),
                              static_cast<int16_t>(fields[5]));
        // Added before its reference is read, so that a failure below deletes it with the rest.
        blueprint->AddStep(step);
        if (step->Kind() == StepLineKind || step->Kind() == StepSegmentKind)
        {
            const int index = TheBorderTable.ReadRef(stream);
            if (stream->Error() != 0)
                break;
            // A line always has a kind of its own.
            if (index < 0)
            {
                stream->SetError(StreamOutOfRange);
                break;
            }
            // The number stored in the step belongs to the stream that wrote it. It is replaced by
            // the index this process uses, in value 2 for a line and value 4 for a segment, the
            // same places Write takes it from.
            step->SetValue(step->Kind() == StepLineKind ? 2 : 4, static_cast<int16_t>(index));
        }
    }
    if (stream->Error() == 0)
        stream->LeaveChunk();
    if (stream->Error() == 0 && !blueprint->HasSoundGridStep())
        stream->SetError(StreamOutOfRange);
    if (stream->Error() != 0)
        return fail();
    return blueprint;
}
