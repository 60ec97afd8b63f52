#pragma once
// The frame selection of mouse mode 2, kept by the document's mouse-mode context: its shape
// (extreme and corner cells), the questions the frame commands ask of it, and the structural
// changes they make to the selected cells' grid. None of these changes enters the undo history.
#include <cstdint>

#include "document/CellRange.h"

class FrameGrid;
class GridNode;
class Layout;
class MouseModeContext;

class SelectFrameMode
{
public:
    explicit SelectFrameMode(MouseModeContext* context) : context_(context) {}

    // ---- questions
    bool HasSelection() const;
    bool IsRectangular() const;
    bool IsSingleCell() const;
    // Every selected frame may go (its text has somewhere else to flow); an empty list may.
    bool AllDeletable() const;
    FrameGrid* SelectionGrid() const;
    Layout* SelectionLayout() const;
    bool IsInlineGrid() const;
    bool IsPageSetupGrid() const;
    // One cell holding a bitmap or a metafile.
    bool IsSinglePicture() const;
    // The rectangle the corner cells span; false when there is none.
    bool GetRectRange(CellRange* range) const;
    // The rows (or columns) the selection runs through, across the whole grid.
    bool GetStrip(bool rows, CellRange* range) const;
    bool CanInsertRows() const;
    bool CanInsertColumns() const;
    bool CanDelete() const;

    // ---- changes of the selection
    // Recomputes the extreme and corner cells after the list changed.
    void ComputeShape();
    // Entering the mode: the frames the window's text selection runs through.
    void SelectFromText();
    void Clear();

    // ---- changes of the grid
    void Split(int columns, int rows);
    // The strips go; unless keepSize, an inline table shrinks by them. The whole grid only beeps.
    void DeleteStrips(bool keepSize, bool rows);
    // first: join vertical neighbours (the inner horizontal lines go); second: horizontal ones.
    void Combine(bool first, bool second);
    // first: columns equally wide; second: rows equally high.
    void Equalize(bool first, bool second);

private:
    GridNode* CellAt(int n) const;
    int Count() const;
    void MarkFrames(bool selected);
    void AfterGridChange();
    // After strips came or went: an inline table takes the grid's new extent, any other grid is
    // scaled back to its old one.
    void FitExtent(FrameGrid* grid, bool keepSize, int32_t oldWidth, int32_t oldHeight);

    MouseModeContext* context_;
};

constexpr int SelectFrameModeNumber = 2;
