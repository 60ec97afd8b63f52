/*
 * Lets grid code run without real document content. TestLayout answers the grid's requests for
 * frames with numbered TestFrames, which count themselves in and out of the layout, so a lost
 * frame shows up as a wrong total. The free functions walk a grid with its iterators and return
 * vectors or text that a test can compare. CheckGrid joins both sides by holding the structure
 * against the live frames. The functions are inline, so more than one test file can include them.
 */
#pragma once
// A small layout and frame of the tests' own, a grid of full-length lines, a checker of the grid's
// invariants and a readable dump of a grid.

#include <cstdint>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "document/CellRange.h"
#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/GridIterator.h"
#include "document/LayoutBase.h"

// The two classes need each other: a frame counts itself in its layout, and the layout creates
// frames. The frame's bodies therefore follow after both classes.
class TestLayout;

// A frame named by a number; a clone remembers the number of the frame it was cloned from.
class TestFrame : public Frame
{
public:
    TestFrame(TestLayout* layout, GridNode* cell, int id, int clonedFrom, uint16_t type);
    ~TestFrame() override;

    uint16_t ContentType() const override { return type_; }
    // The clone takes the layout's next number and keeps this frame's number as its source.
    // Cloning frame 1 while nextId is 2 gives id 2 with clonedFrom 1.
    Frame* CloneInto(GridNode* cell) override;
    void OnChanged() override { ++changes; }
    bool CanDelete() override { return deletable; }

    int id;
    // 0 for a frame that is no clone. Numbers start at 1, so 0 cannot be mistaken for a source.
    int clonedFrom;
    int changes = 0;
    // A test clears this to make the frame refuse its deletion.
    bool deletable = true;

private:
    TestLayout* layout_;
    uint16_t type_;
};

class TestLayout : public LayoutBase
{
public:
    // The default frame is made in this body and not in the base constructor, because virtual
    // calls reach the overrides below only from here on. The counters have their starting values
    // by then too.
    TestLayout(int32_t width, int32_t height, bool withFrame = true) : LayoutBase(width, height)
    {
        if (withFrame)
            grid_->CreateDefaultFrame(grid_->TopBorder()->First());
    }
    // The grid has to go here, because the destructor of a frame lowers liveFrames, which no
    // longer exists once the base destructor runs.
    ~TestLayout() { DeleteGrid(); }

    FrameGrid* grid() const { return grid_; }

    Frame* NewDefaultFrame(GridNode* cell) override { return new TestFrame(this, cell, nextId++, 0, 0); }
    Frame* NewPlacedFrame(GridNode* cell) override { return NewDefaultFrame(cell); }
    void GridResized() override { ++resizes; }
    // Kinds are passed through unchanged, so a test reads back the very number it gave to AddLine.
    uint16_t VerticalSegmentKind(GridNode*, uint16_t kind) override { return kind; }
    uint16_t HorizontalSegmentKind(GridNode*, uint16_t kind) override { return kind; }

    int nextId = 1;
    // Raised and lowered by the frames themselves. CheckGrid compares it with the number of frames
    // found in cells.
    int liveFrames = 0;
    int resizes = 0;
};

inline TestFrame::TestFrame(TestLayout* layout, GridNode* cell, int frameId, int source, uint16_t type)
    : Frame(cell), id(frameId), clonedFrom(source), layout_(layout), type_(type)
{
    ++layout_->liveFrames;
}

inline TestFrame::~TestFrame()
{
    --layout_->liveFrames;
}

inline Frame* TestFrame::CloneInto(GridNode* cell)
{
    return new TestFrame(layout_, cell, layout_->nextId++, id, type_);
}

// Answers 0 for a null node and for a node without a frame. The cast is unchecked, so use it only
// on grids whose frames are TestFrames.
inline int FrameId(const GridNode* node)
{
    const TestFrame* frame = node ? static_cast<const TestFrame*>(node->GetFrame()) : nullptr;
    return frame ? frame->id : 0;
}

// Collects the lines first, so a caller can loop over them without keeping an iterator open on the
// grid.
inline std::vector<GridLine*> Lines(const FrameGrid* grid)
{
    std::vector<GridLine*> lines;
    GridLineIterator walk(grid);
    while (GridLine* line = walk.Next())
        lines.push_back(line);
    return lines;
}

inline int LineCount(const FrameGrid* grid)
{
    return static_cast<int>(Lines(grid).size());
}

inline std::vector<GridNode*> Cells(const FrameGrid* grid)
{
    std::vector<GridNode*> cells;
    GridCellIterator walk(grid);
    while (GridNode* cell = walk.Next())
        cells.push_back(cell);
    return cells;
}

inline std::string RectText(const IntRect& rect)
{
    std::ostringstream text;
    text << "(" << rect.left << "," << rect.top << "," << rect.right << "," << rect.bottom << ")";
    return text.str();
}

// The cells as outer rectangles with their frame numbers, sorted by top and then left.
inline std::string CellText(const FrameGrid* grid)
{
    // The key sorts by top and then left, so the text does not depend on the order of the
    // iterator. TeeGrid's left cell comes first, as (0,0,100,200) followed by # and its frame
    // number.
    std::set<std::pair<std::pair<int, int>, std::string>> sorted;
    for (GridNode* cell : Cells(grid)) {
        const IntRect rect = cell->CellOuterRect();
        sorted.insert({{rect.top, rect.left}, RectText(rect) + "#" + std::to_string(FrameId(cell))});
    }
    std::string text;
    for (const auto& entry : sorted)
        text += (text.empty() ? "" : " ") + entry.second;
    return text;
}

// Writes one row for each line with its direction, running number and position, then its nodes as
// place along the line and arms. The top border of a new grid 300 wide reads "at 0: 0/0x22
// 300/0x42" after its name.
inline std::string DumpGrid(const FrameGrid* grid)
{
    std::ostringstream text;
    int number = 0;
    for (GridLine* line : Lines(grid)) {
        text << (line->IsHorizontal() ? "H" : "V") << number++ << " at " << line->Position() << ":";
        const int along = line->Orientation();
        for (GridNode* node = line->First(); node; node = node->NextOn(along)) {
            text << " " << node->PositionOf(1 - along) << "/0x" << std::hex << node->Arms() << std::dec;
            if (node == line->Last())
                break;
        }
        text << "\n";
    }
    text << "cells: " << CellText(grid) << "\n";
    return text.str();
}

// Sorted chains, consistent links, arms on three sides, open rectangular cells tiling the grid,
// one frame per cell that knows its cell. Answers the first fault found, or an empty text.
// With a layout, the frames in the cells are all the layout's live frames; every cell must hold
// one unless empty cells are allowed.
inline std::string CheckGrid(const FrameGrid* grid, const TestLayout* layout = nullptr, bool emptyCellsAllowed = false)
{
    int frames = 0;
    std::ostringstream fault;
    // Filled during the walk over the lines. A proper node stands on one line of each direction,
    // so both sets must end up equal.
    std::set<const GridNode*> onHorizontal;
    std::set<const GridNode*> onVertical;
    for (GridLine* line : Lines(grid)) {
        const int along = line->Orientation();
        // Checked first, as the tests below follow both ends without asking again.
        if (!line->First() || !line->Last())
            return "a line without ends";
        if (line->Grid() != grid)
            return "a line of another grid";
        if (line->First()->PreviousOn(along) || line->Last()->NextOn(along))
            return "a line's end has a neighbour beyond it";
        int steps = 0;
        for (GridNode* node = line->First();; node = node->NextOn(along)) {
            if (!node) {
                fault << "chain of line at " << line->Position() << " does not reach its last node";
                return fault.str();
            }
            // Turns a chain that runs in a circle into a reported fault instead of a test that
            // never ends.
            if (++steps > 100000)
                return "a chain loops";
            if (node->LineOf(along) != line)
                return "a node does not know its line";
            (along ? onHorizontal : onVertical).insert(node);
            // 2 at the start, 4 at the end and 1 in between, for either direction. A wrong value
            // means that a line was split or shortened without updating the node.
            const int32_t expected = node == line->First() ? 2 : node == line->Last() ? 4 : 1;
            if (node->ArmsOn(along) != expected) {
                fault << "arms 0x" << std::hex << node->Arms() << std::dec << " at " << node->X() << ","
                      << node->Y() << " do not fit its place on its line";
                return fault.str();
            }
            if (node == line->Last())
                break;
            GridNode* next = node->NextOn(along);
            if (next->PreviousOn(along) != node)
                return "a back link is wrong";
            // Equal positions pass here. If they leave a cell without width or height, it is
            // reported as closed further down.
            if (next->PositionOf(1 - along) < node->PositionOf(1 - along)) {
                fault << "chain of line at " << line->Position() << " is not sorted";
                return fault.str();
            }
        }
    }
    if (onHorizontal != onVertical)
        return "a node lies on only one line";
    const GridPoint extent = grid->Extent();
    int64_t area = 0;
    for (const GridNode* node : onHorizontal) {
        // Counts the directions in which lines leave the node: three at a T, four at a crossing
        // and two at a corner of the grid.
        int sides = node->HasUpArm() + node->HasDownArm() + node->HasLeftArm() + node->HasRightArm();
        const int32_t arms = node->Arms();
        const bool corner = arms == 0x22 || arms == 0x42 || arms == 0x24 || arms == 0x44;
        if (sides < 3 && !corner) {
            fault << "node at " << node->X() << "," << node->Y() << " has arms on fewer than three sides";
            return fault.str();
        }
        if (corner && !grid->IsBorder(node->HorizontalLine()))
            return "a corner inside the grid";
        // A node that starts no cell must not hold a frame, and the cell checks below do not apply
        // to it.
        if (!node->HasCell()) {
            if (node->GetFrame())
                return "a frame at a node that starts no cell";
            continue;
        }
        GridNode* topRight = node->CellTopRight();
        GridNode* bottomLeft = node->CellBottomLeft();
        if (!topRight || !bottomLeft)
            return "a cell without corners";
        // The bottom-right corner met from both sides.
        GridNode* fromBottom = bottomLeft->Right();
        // Steps over nodes where a line only starts downwards from the bottom edge. Such a line
        // belongs to the cells below and does not end this one.
        while (fromBottom && fromBottom->VerticalArms() == 2)
            fromBottom = fromBottom->Right();
        GridNode* fromRight = topRight->Down();
        // The same on the right edge, stepping over lines that only start to the right. The value
        // is 0x20 and not 2, because horizontal arms keep their place in the high digit.
        while (fromRight && fromRight->HorizontalArms() == 0x20)
            fromRight = fromRight->Down();
        // Going along the bottom must arrive under the top-right corner, and going down the right
        // side must arrive level with the bottom-left one. Anything else means the edges do not
        // close to a rectangle.
        if (!fromBottom || !fromRight || fromBottom->X() != topRight->X() || fromRight->Y() != bottomLeft->Y()) {
            fault << "cell at " << node->X() << "," << node->Y() << " is not a rectangle";
            return fault.str();
        }
        const IntRect rect = node->CellOuterRect();
        // A cell of no width or height shows nothing and no file can build it again.
        if (rect.right <= rect.left || rect.bottom <= rect.top) {
            fault << "cell " << RectText(rect) << " is closed";
            return fault.str();
        }
        // Added up in 64 bits, as the product of two 32-bit lengths can exceed 32 bits.
        area += static_cast<int64_t>(rect.right - rect.left) * (rect.bottom - rect.top);
        if (node->GetFrame())
            ++frames;
        if (layout && !emptyCellsAllowed && !node->GetFrame()) {
            fault << "cell at " << node->X() << "," << node->Y() << " has no frame";
            return fault.str();
        }
        if (node->GetFrame() && node->GetFrame()->Cell() != node)
            return "a frame does not know its cell";
        // Frames cache their outer rectangle, so a grid change that moves a cell without telling
        // its frame is found here.
        if (node->GetFrame()) {
            const IntRect outer = node->GetFrame()->OuterRect();
            if (outer.left != rect.left || outer.top != rect.top || outer.right != rect.right ||
                outer.bottom != rect.bottom) {
                fault << "frame of cell " << RectText(rect) << " caches " << RectText(outer);
                return fault.str();
            }
        }
    }
    // TeeGrid gives 100 x 200 + 200 x 80 + 200 x 120 = 60000, which equals 300 x 200.
    if (area != static_cast<int64_t>(extent.x) * extent.y)
        return "the cells do not tile the grid";
    // A live frame outside the cells makes the layout's count higher than the number found in the
    // walk.
    if (layout && layout->liveFrames != frames)
        return "frames were lost or leaked";
    return "";
}

// A grid of full-length lines at the given positions.
struct LinedGrid
{
    // The columns are added first, and each row then runs from border to border across them. Two
    // positions each way give nine cells.
    LinedGrid(int32_t width, int32_t height, std::vector<int32_t> xs, std::vector<int32_t> ys)
        : layout(width, height)
    {
        FrameGrid* grid = layout.grid();
        for (int32_t x : xs)
            columns.push_back(grid->AddLine(grid->TopBorder(), grid->BottomBorder(), x, 0));
        for (int32_t y : ys)
            rows.push_back(grid->AddLine(grid->LeftBorder(), grid->RightBorder(), y, 0));
    }

    FrameGrid* grid() { return layout.grid(); }
    // Puts the lines together without checking them, so the caller has to pass top and bottom from
    // the rows or borders and left and right from the columns or borders.
    CellRange Range(GridLine* top, GridLine* bottom, GridLine* left, GridLine* right)
    {
        CellRange range;
        range.top = top;
        range.bottom = bottom;
        range.left = left;
        range.right = right;
        return range;
    }

    TestLayout layout;
    // These point to lines of the grid in the order the positions were given. They do not own
    // them, and an entry must not be used after its line has been deleted.
    std::vector<GridLine*> columns;
    std::vector<GridLine*> rows;
};
