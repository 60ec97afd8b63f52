#pragma once
// Walks over a frame grid: its lines in line-list order; its nodes, by horizontal lines in
// line-list order, each from its first node to its last (every node lies on one horizontal
// line, so each is met once); the nodes that start cells; and the frames of those cells.

class Frame;
class FrameGrid;
class GridLine;
class GridNode;

class GridLineIterator
{
public:
    explicit GridLineIterator(const FrameGrid* grid);
    // Null at the end.
    GridLine* Next();

private:
    GridLine* next_;
};

class GridNodeIterator
{
public:
    explicit GridNodeIterator(const FrameGrid* grid);
    GridNode* Next();

private:
    GridLine* line_;
    GridNode* next_ = nullptr;
};

class GridCellIterator
{
public:
    explicit GridCellIterator(const FrameGrid* grid) : nodes_(grid) {}
    GridNode* Next();

private:
    GridNodeIterator nodes_;
};

class GridFrameIterator
{
public:
    explicit GridFrameIterator(const FrameGrid* grid) : cells_(grid) {}
    // Cells without a frame are skipped.
    Frame* Next();

private:
    GridCellIterator cells_;
};
