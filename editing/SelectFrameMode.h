#pragma once
// The frame selection of mouse mode 2, kept by the document's mouse-mode context: its shape
// (extreme and corner cells), the questions the frame commands ask of it, and the structural
// changes they make to the selected cells' grid. None of these changes enters the undo history.
#include <cstdint>
#include <vector>

#include "document/CellRange.h"
#include "editing/MousePoint.h"
#include "platform/win32/Types.h"

class DocumentWindow;
class FrameGrid;
class GridNode;
class Layout;
class MouseModeContext;
class PointerList;

class SelectFrameMode
{
public:
    explicit SelectFrameMode(MouseModeContext* context) : context_(context) {}

    // ---- the mouse: a band of cells, pressed and dragged, adds cells to the selection or
    // removes them; with Ctrl the selection before the press stays, with Shift the band stays
    // open until the next press completes it.
    static int Mouse(MouseModeContext* context, DocumentWindow* window, UINT message, WPARAM keys, LPARAM lParam);
    // Drops the band and the whole selection; the mode's off cursor shows when asked.
    void Cancel(bool offCursor);
    // The right button during a drag: the band goes, the selection made before it stays.
    void CancelDrag();
    // The cells the band covers now, in the grid's cell order.
    void BandCells(PointerList* cells) const;

    // ---- questions
    bool HasSelection() const;
    bool IsRectangular() const;
    bool IsSingleCell() const;
    // Whether the frames of the cells may all go at once: each frame may go on its own, and no
    // flow whose text has nowhere else to go loses every frame it has (each frame alone may go
    // while another frame of its flow stays).
    static bool FramesMayGo(const std::vector<const GridNode*>& cells);
    // Every selected frame may go (its text has somewhere else to flow); an empty list may.
    bool AllDeletable() const;
    // Whether deleting the strip of the selection (rows or columns) leaves every flow with text a
    // frame.
    bool StripMayGo(bool rows) const;
    // The same for a combine of the selection's rectangle (the flags as for Combine).
    bool CombineMayGo(bool first, bool second) const;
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
    bool CanInsert() const { return CanDelete(); }
    bool CanDelete() const;

    // ---- changes of the selection
    // Recomputes the extreme and corner cells after the list changed.
    void ComputeShape();
    // Entering the mode: the frames the window's text selection runs through.
    void SelectFromText();
    void Clear();

    // The single selected picture onto the clipboard; true when it got there.
    bool CopyPicture();

    // ---- changes of the grid
    // Mask bits: 1 outer vertical edges, 2 outer horizontal, 4 inner vertical, 8 inner horizontal.
    // An edge is inner when two selected cells share it.
    void SetBorderKinds(uint16_t top, uint16_t bottom, uint16_t left, uint16_t right, uint16_t inner, int mask);
    // False, changing nothing, when the cell is too narrow or too low for the pieces.
    bool Split(int columns, int rows);
    // Count copies of the strips the selection runs through, before or after them; unless
    // keepSize, an inline table grows by them.
    void InsertStrips(bool keepSize, bool after, bool rows, int count);
    // The strips go; unless keepSize, an inline table shrinks by them. The whole grid only beeps.
    void DeleteStrips(bool keepSize, bool rows);
    // first: join vertical neighbours (the inner horizontal lines go); second: horizontal ones.
    void Combine(bool first, bool second);
    // first: columns equally wide; second: rows equally high. False, the selection kept, when a
    // narrow cell would close.
    bool Equalize(bool first, bool second);

private:
    GridNode* CellAt(int n) const;
    int Count() const;
    // true: the listed frames selected, and while the band is open its frames selected or
    // deselected as the band says; false: all those frames deselected. Each change of a frame's
    // selected bit flips its repaint mark.
    void MarkFrames(bool selected);
    // Calls the visitor for every segment of every selected cell's outline: the node that holds
    // the segment, whether it is vertical, and which side of the cell it lies on.
    enum Side
    {
        SideTop,
        SideBottom,
        SideLeft,
        SideRight,
    };
    template <class Visit>
    void WalkOutlines(Visit visit) const;
    void Press(WPARAM keys, POINT point);
    void Move(POINT point);
    void Release(POINT point);
    void StartDrag(GridNode* cell, Point point);
    void ExtendDrag(GridNode* cell, Point point);
    void CommitDrag();
    void ApplyBand();
    // The grids of the listed cells and of the band's anchor.
    void InvolvedGrids(PointerList* grids) const;
    static void ResetRepaintMarks(const PointerList* grids);
    // Only the frames whose repaint mark is set are repainted, in the active window.
    static void InvalidateChangedFrames(const PointerList* grids);
    // The listed cells shown selected: the shape computed, the frames marked and repainted.
    void ShowNewSelection();
    void AfterGridChange();
    // After strips came or went: an inline table takes the grid's new extent, any other grid is
    // scaled back to its old one.
    void FitExtent(FrameGrid* grid, bool keepSize, int32_t oldWidth, int32_t oldHeight);

    MouseModeContext* context_;
};

constexpr int SelectFrameModeNumber = 2;
