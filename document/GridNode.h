#pragma once
// A point where two ruled lines of a frame grid meet, or where a line ends. A cell has no object
// of its own: it is named by its top-left corner node, which holds the cell's frame.

#include <cstdint>

#include "foundation/IntRect.h"

class Frame;
class FrameGrid;
class GridLine;

struct GridPoint
{
    int32_t x = 0;
    int32_t y = 0;
};

class GridNode
{
public:
    // Arm flags: the low four bits describe the vertical line at the node, the high four the
    // horizontal line.
    static constexpr int32_t kVerticalThrough = 0x01;
    static constexpr int32_t kVerticalStart = 0x02;
    static constexpr int32_t kVerticalEnd = 0x04;
    static constexpr int32_t kHorizontalThrough = 0x10;
    static constexpr int32_t kHorizontalStart = 0x20;
    static constexpr int32_t kHorizontalEnd = 0x40;
    static constexpr int32_t kTopLeftCorner = 0x22;
    static constexpr int32_t kTopRightCorner = 0x42;
    static constexpr int32_t kBottomLeftCorner = 0x24;
    static constexpr int32_t kBottomRightCorner = 0x44;

    // Mark bits.
    static constexpr uint32_t kHorizontalSelected = 0x01;
    static constexpr uint32_t kVerticalSelected = 0x02;
    static constexpr uint32_t kVerticalMarkedOnce = 0x04;
    static constexpr uint32_t kHorizontalMarkedOnce = 0x08;
    static constexpr uint32_t kVerticalMarkedTwice = 0x10;
    static constexpr uint32_t kHorizontalMarkedTwice = 0x20;
    static constexpr uint32_t kCellSelected = 0x40;

    // A crossing (0x11) of a new line with an existing one, placed on both lines by position;
    // each split segment keeps its kind on both halves.
    GridNode(GridLine* horizontal, GridLine* vertical);
    GridNode(const GridNode&) = delete;
    GridNode& operator=(const GridNode&) = delete;

    // The first node of a new horizontal line on its start line; also makes the line's end node
    // on the end line and sets the line's first and last node.
    static GridNode* StartHorizontal(GridLine* line, GridLine* startLine, GridLine* endLine, uint16_t kind);
    static GridNode* EndHorizontal(GridLine* line, GridLine* endLine, GridNode* startNode);
    static GridNode* StartVertical(GridLine* line, GridLine* startLine, GridLine* endLine, uint16_t kind);
    static GridNode* EndVertical(GridLine* line, GridLine* endLine, GridNode* startNode);
    // A corner of a new grid; made in the order top-left, top-right, bottom-left, bottom-right.
    static GridNode* Corner(GridLine* horizontal, GridLine* vertical, int32_t cornerArms);
    // A node on one line only, while that line is extended; the caller sets its arms.
    static GridNode* Bare(GridLine* line);
    // One crossing for each line the new line crosses, from its start to its end.
    static void AddCrossingsAlongHorizontal(GridLine* line);
    static void AddCrossingsAlongVertical(GridLine* line);

    int32_t Arms() const { return arms_; }
    GridLine* VerticalLine() const { return verticalLine_; }
    GridLine* HorizontalLine() const { return horizontalLine_; }
    uint16_t VerticalLineKind() const { return verticalKind_; }
    uint16_t HorizontalLineKind() const { return horizontalKind_; }
    GridNode* Up() const { return up_; }
    GridNode* Down() const { return down_; }
    GridNode* Left() const { return left_; }
    GridNode* Right() const { return right_; }
    Frame* GetFrame() const { return frame_; }
    uint32_t Marks() const { return marks_; }

    int32_t X() const;
    int32_t Y() const;
    GridPoint Point() const;
    FrameGrid* Grid() const;

    bool HasUpArm() const { return (arms_ & 0x05) != 0; }
    bool HasDownArm() const { return (arms_ & 0x03) != 0; }
    bool HasLeftArm() const { return (arms_ & 0x50) != 0; }
    bool HasRightArm() const { return (arms_ & 0x30) != 0; }
    int32_t VerticalArms() const { return arms_ & 0x0F; }
    int32_t HorizontalArms() const { return arms_ & 0xF0; }

    // Links: either neighbour may be null. Unlinking joins the two neighbours and leaves the
    // node's own links as they were.
    void LinkVertical(GridNode* above, GridNode* below);
    void LinkHorizontal(GridNode* leftNode, GridNode* rightNode);
    void UnlinkVertical();
    void UnlinkHorizontal();
    // Deletes the node's frame, unlinks it from the lines that pass through it and frees it.
    void Remove();

    void MakeVerticalStart();
    void MakeVerticalEnd();
    void MakeHorizontalStart();
    void MakeHorizontalEnd();
    void ClearVerticalLine();
    void ClearHorizontalLine();

    void ResortVertical();
    void ResortHorizontal();
    void PlaceBelow(GridNode* node);
    void PlaceRight(GridNode* node);
    void AbsorbVertical(GridNode* start);
    void AbsorbHorizontal(GridNode* start);

    // The cell that starts here.
    bool HasCell() const { return (arms_ & 0x44) == 0; }
    GridNode* CellTopRight() const;
    GridNode* CellBottomLeft() const;
    GridLine* CellRightLine() const;
    GridLine* CellBottomLine() const;
    void CellLines(GridLine** top, GridLine** bottom, GridLine** leftLine, GridLine** rightLine) const;
    IntRect CellOuterRect() const;
    IntRect CellOuterRectInclusive() const;
    bool CellContains(GridPoint point) const;
    IntRect CellInnerRect() const;

    // Cells beside a segment; each answers the cell's corner node or null.
    GridNode* CellRightOfSegment();
    GridNode* CellLeftOfSegment();
    GridNode* CellBelowSegment();
    GridNode* CellAboveSegment();
    GridNode* CellBelowLeftSegment() const;
    GridNode* CellRightOfUpperSegment() const;
    GridNode* CellBelowRightSegment() const;
    GridNode* CellRightOfLowerSegment() const;

    void CloneFrameFrom(GridNode* source);
    void CreateDefaultFrame();
    void CreateFrameFrom(Frame* source);
    void RefreshFrame();
    void SetFrame(Frame* frame) { frame_ = frame; }
    void ClearFrame() { frame_ = nullptr; }
    void SwapFrames(GridNode* other);
    bool CanDeleteFrame() const;

    void SetVerticalKind(uint16_t kind);
    void SetHorizontalKind(uint16_t kind);
    void RefreshVerticalSegmentCells();
    void RefreshHorizontalSegmentCells();

    void MarkVerticalEdge();
    void MarkHorizontalEdge();
    void ClearEdgeMarks() { marks_ &= ~0x3Cu; }
    void ClearSelectionMarks() { marks_ &= ~0x03u; }
    void SetMarks(uint32_t marks) { marks_ = marks; }
    void SetCellMark(int flag);

    // The same services by the orientation of a line (0 vertical, 1 horizontal), so that one
    // line operation serves both directions. Arms are normalized to 1 through, 2 start, 4 end.
    int32_t ArmsOn(int orientation) const;
    GridLine* LineOf(int orientation) const;
    GridNode* NextOn(int orientation) const;
    GridNode* PreviousOn(int orientation) const;
    // The position of the node's line of that orientation: y for 1, x for 0.
    int32_t PositionOf(int orientation) const;
    uint16_t KindOn(int orientation) const;
    void SetKindOn(int orientation, uint16_t kind);
    // Stores the kind without asking the owner, as when a node takes over a neighbour's segment.
    void StoreKindOn(int orientation, uint16_t kind);
    bool HasForwardArm(int orientation) const;
    void SetArmsOn(int orientation, int32_t normalizedArms);
    void MakeStartOn(int orientation);
    void MakeEndOn(int orientation);
    void ClearLineOf(int orientation);
    void SetLineOf(int orientation, GridLine* line);
    void LinkOn(int orientation, GridNode* before, GridNode* after);
    void UnlinkOn(int orientation);
    void RefreshSegmentCellsOn(int orientation);
    // The cell on the upper (left) side of the segment before this node along a horizontal
    // (vertical) line, and the cell below (right of) it.
    GridNode* CellBeforeLine(int orientation) const;
    GridNode* CellAfterLine(int orientation) const;

private:
    friend class FrameGrid;

    explicit GridNode(int32_t arms);
    ~GridNode() = default;

    // Placement on a line by position, after the line's first node.
    void PlaceOn(int orientation, GridLine* line);

    int32_t arms_;
    GridLine* verticalLine_ = nullptr;
    GridLine* horizontalLine_ = nullptr;
    uint16_t verticalKind_ = 0;
    uint16_t horizontalKind_ = 0;
    GridNode* up_ = nullptr;
    GridNode* down_ = nullptr;
    GridNode* left_ = nullptr;
    GridNode* right_ = nullptr;
    Frame* frame_ = nullptr;
    uint32_t marks_ = 0;
};
