#pragma once
// A rectangle divided into rectangular cells by ruled lines. The grid's owner makes, refreshes,
// copies and deletes the frames of the cells; the grid never knows what a frame shows.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "document/GridLine.h"
#include "document/GridNode.h"

class CellRange;
class Frame;
class LayoutBase;

// How far from a ruled line, in document units, a point still hits it; set by the mouse modes.
extern int32_t LineHitTolerance;
void SetLineHitTolerance(int32_t value);

// Where an operation would put each line, so that it can be asked before the operation runs.
class LinePlacement
{
public:
    virtual ~LinePlacement() = default;
    virtual int32_t PositionOf(const GridLine* line) const = 0;
    // A line that must stay where the placement puts it, even when cells close there.
    virtual bool Fixed(const GridLine*) const { return false; }
};

class FrameGrid
{
public:
    struct LineMove
    {
        GridLine* line;
        int32_t position;
    };

    // Each line and node of a grid and its counterpart in a copy.
    struct CopyMap
    {
        std::unordered_map<const GridLine*, GridLine*> lines;
        std::unordered_map<const GridNode*, GridNode*> nodes;
    };

    FrameGrid(int32_t width, int32_t height, LayoutBase* owner);
    FrameGrid(const FrameGrid&) = delete;
    FrameGrid& operator=(const FrameGrid&) = delete;
    ~FrameGrid();

    GridLine* TopBorder() const { return top_; }
    GridLine* BottomBorder() const { return bottom_; }
    GridLine* LeftBorder() const { return left_; }
    GridLine* RightBorder() const { return right_; }
    LayoutBase* Owner() const { return owner_; }
    GridLine* FirstLine() const { return firstLine_; }
    GridLine* LastLine() const { return lastLine_; }
    GridPoint Extent() const;
    bool IsBorder(const GridLine* line) const;
    // Whether every line can be made after the two lines it starts and ends on, the order in which
    // a stored grid is built again: lines that start and end on one another in a ring cannot.
    bool LinesBuildInOrder() const;
    // A copy of the lines and nodes, in the same order and with the same kinds, for the owner;
    // the copy's cells hold no frames.
    FrameGrid* CopyLines(LayoutBase* owner, CopyMap* map) const;

    // Lines. A line is vertical when its start line is horizontal. Null when the start and end
    // lines are not both perpendicular to the new line or the position is not strictly inside
    // the span of both.
    GridLine* AddLine(GridLine* startLine, GridLine* endLine, int32_t position, uint16_t kind);
    // A line drawn over the grid: only the stretches where no parallel line lies yet at the
    // position are added, and they join the lines they meet end to end. Returns the line that
    // carries the drawn stretch, or null, with the grid unchanged, when nothing would divide a
    // cell.
    GridLine* AddLineWhereFree(GridLine* startLine, GridLine* endLine, int32_t position, uint16_t kind);
    GridLine* AddVerticalLine(GridLine* startLine, GridLine* endLine, int32_t x, uint16_t kind);
    GridLine* AddHorizontalLine(GridLine* startLine, GridLine* endLine, int32_t y, uint16_t kind);
    void DeleteLine(GridLine* line);
    // Returns the line that carries the moved line afterwards: joining collinear lines may fold
    // it into another one and free it.
    GridLine* MoveLine(GridLine* line, int32_t position);
    GridLine* CutLineSegment(GridLine* line, GridLine* startLine, GridLine* endLine);
    GridLine* MoveLineSegment(GridLine* line, GridLine* startLine, GridLine* endLine, int32_t position);
    // Whether each frame the deletion (cut) takes away may go on its own; the cells of those
    // frames are added to going when it is given.
    bool CanDeleteLine(GridLine* line, std::vector<const GridNode*>* going = nullptr) const;
    bool CanCutLineSegment(GridLine* line, GridLine* startLine, GridLine* endLine,
                           std::vector<const GridNode*>* going = nullptr) const;
    void LineMoveRange(GridLine* line, int32_t* low, int32_t* high) const;
    void SetLineKind(GridLine* line, uint16_t kind);
    void SetSegmentKind(GridLine* line, GridNode* from, GridNode* to, uint16_t kind);
    void MergeCollinearLines();
    bool MergeOnePair();

    GridNode* CellAt(GridPoint point) const;
    GridLine* LineNear(GridPoint point) const;

    // Frames of cells, through the owner.
    Frame* CreateFrameFor(Frame* frame, GridNode* node);
    void DeleteFrame(Frame* frame);
    void RefreshFrame(Frame* frame);
    Frame* CopyCellContent(GridNode* source, GridNode* target);
    void SwapCellContents(GridNode* a, GridNode* b);
    Frame* CreateDefaultFrame(GridNode* node);
    void RefreshAllFrames();

    // Extent changes.
    void Scale(int32_t width, int32_t height);
    void ShiftVerticalLines(int32_t x, int32_t amount);
    void ShiftHorizontalLines(int32_t y, int32_t amount);
    void ShiftAllVertical(int32_t amount);
    void ShiftAllHorizontal(int32_t amount);
    void MoveEdges(int32_t top, int32_t bottom, int32_t left, int32_t right);
    void Remap(int32_t newWidth, int32_t newHeight, int32_t newTopY, int32_t newBottomY, int32_t newLeftX,
               int32_t newRightX, GridLine* topLine, GridLine* bottomLine, GridLine* leftLine, GridLine* rightLine);
    // Whether every cell keeps a width and a height with its lines where the placement puts them
    // (the placement keeps the lines of one orientation in their order).
    bool CellsStayOpen(const LinePlacement& placement) const;
    // Whether every cell has a width and a height with its lines where they are.
    bool AllCellsOpen() const;
    bool MoveEdgesKeepsCellsOpen(int32_t top, int32_t bottom, int32_t left, int32_t right) const;
    bool ScaleKeepsCellsOpen(int32_t width, int32_t height) const;
    // Whether Scale leaves every cell open, moving lines apart where the scaling would close one.
    bool ScaleLeavesCellsOpen(int32_t width, int32_t height) const;

    // Range operations of the frame menu.
    void IsolateRange(CellRange* range);
    void ClearRange(CellRange* range);
    void CombineRange(CellRange* range, int horizontal, int vertical);
    void InsertStrip(CellRange* range, int after, int rows);
    void DeleteStrip(CellRange* range, int rows);
    // False, with the grid as it was, when a narrow cell would close.
    bool EqualizeRange(CellRange* range, int columns, int rows);
    void SetCellMarks(int flag);
    GridLine* InsertTopStrip(int32_t height, uint16_t kind);
    GridLine* InsertLeftStrip(int32_t width, uint16_t kind);

private:
    friend class GridLine;
    friend class GridNode;

    // A grid without lines, which a copy fills.
    explicit FrameGrid(LayoutBase* owner) : owner_(owner) {}

    void AppendLine(GridLine* line);
    void UnlinkLine(GridLine* line);
    GridLine* NewLine(int32_t orientation, int32_t position);
    void GridResized();
    // Before lines or crossings are made or freed: the owner drops what points into them.
    void StructureChanging();
    // Adds the amount to every line of the orientation at or beyond the position; the far border
    // only when asked.
    void ShiftLines(int orientation, int32_t from, int32_t amount, bool farBorderToo);
    void PlaceLines(const LinePlacement& placement);
    GridNode* CellAlong(const GridLine* line, GridPoint point) const;
    GridLine* FarBorder(int orientation) const;
    GridLine* NearBorder(int orientation) const;
    // Deletes lines inside the range until none is left; the orientation mask selects which
    // (1 vertical, 2 horizontal).
    void DeleteLinesInside(CellRange* range, int orientationMask);
    // Joins collinear lines; the range's lines afterwards are the lines that carry its sides.
    void MergeCollinearLinesKeeping(CellRange* range);
    void InsertStripOn(CellRange* range, int after, int orientation);
    void DeleteStripOn(CellRange* range, int orientation);
    void EqualizeMoves(CellRange* range, int orientation, std::vector<LineMove>* moves);
    void ApplyMoves(std::vector<LineMove>* moves);

    GridLine* top_ = nullptr;
    GridLine* bottom_ = nullptr;
    GridLine* left_ = nullptr;
    GridLine* right_ = nullptr;
    LayoutBase* owner_;
    GridLine* firstLine_ = nullptr;
    GridLine* lastLine_ = nullptr;
};
