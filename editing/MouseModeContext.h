#pragma once
// What the mouse modes 2 to 10 of one document share: the page, layout and frame grid under the
// mouse, the current mode, the frame selection of the select-frame mode, the line selection of
// the move-line mode, one drag record per mode, the grab offset and the moved flag. It converts
// the current window's device points into page coordinates, finds the cell, frame, margin edge or
// ruled line under the pointer within the mouse tolerance, draws the modes' XOR feedback lines,
// and answers whether a line segment may be cut.
#include <cstdint>
#include <vector>

#include "document/FrameMargins.h"
#include "document/GridNode.h"
#include "editing/MousePoint.h"
#include "editing/MouseModes.h"
#include "foundation/IntRect.h"
#include "foundation/PointerList.h"
#include "platform/win32/Types.h"

class Document;
class DocumentWindow;
class Frame;
class FrameGrid;
class GridLine;
class Layout;
class Page;
class ViewMapping;


// The edges FindMarginEdge answers.
enum MarginSide : int
{
    MarginNone = 0,
    MarginTop = 1,
    MarginBottom = 2,
    MarginLeft = 3,
    MarginRight = 4,
};

class MouseModeContext
{
public:
    explicit MouseModeContext(Document* document);
    ~MouseModeContext();
    MouseModeContext(const MouseModeContext&) = delete;
    MouseModeContext& operator=(const MouseModeContext&) = delete;

    // ---- modes
    // For every document when the global mode changes: the old mode's gesture is cancelled, the
    // new mode starts idle, and leaving modes 2 and 6 drops their selections.
    void ChangeMode(int mode);
    // After a switch by command, in the active window's document.
    void EnterMode(int mode);
    // The current mode's cancel routine, without a beep.
    void CancelPending();
    void OnLayoutDeleted(Layout* layout);
    // The layout's grid is about to gain or lose lines or crossings: a line selection in it
    // would name crossings that are freed.
    void OnGridChanging(Layout* layout);
    void OnPageDeleted(Page* page);
    int GetMode() const { return mode_; }

    // ---- the page under the mouse
    void SetPage(Page* page);
    Page* FindPageAt(POINT device);
    Page* PageAt(POINT device);
    void TargetMarginArea(Page* page);
    // The page, with the shared page-setup layout placed on the sheet under the mouse first.
    Page* GetPage();
    Layout* GetLayout() const { return layout_; }
    FrameGrid* GetGrid() const { return grid_; }
    Page* GetMarginPage() const { return marginPage_; }

    // The handler of the mode (2 to 10) for a mouse message of the window; answers 0.
    int Mouse(int mode, DocumentWindow* window, UINT message, WPARAM keys, LPARAM lParam)
    {
        return MouseModeHandler(mode, this, window, message, keys, lParam);
    }

    // ---- the window and its mapping
    void SetWindow(DocumentWindow* window) { window_ = window; }
    DocumentWindow* GetWindow() const { return window_; }
    Document* GetDocument() const { return document_; }

    // ---- coordinates: device points of the window, page points relative to the page's origin
    Point ToPagePoint(POINT device) const;
    int DeviceToPageX(int x) const;
    int DeviceToPageY(int y) const;
    int PageToDeviceX(int x) const;
    int PageToDeviceY(int y) const;
    POINT PageToDevice(int x, int y) const;
    POINT PageToDeviceOn(int x, int y, Page* page) const;
    POINT DeviceToDoc(POINT device) const;
    int DocToDeviceX(int x) const;
    int DocToDeviceY(int y) const;

    // ---- what lies under the pointer
    GridNode* CellAt(POINT device) const;
    Frame* FrameAt(POINT device) const;
    // The mouse tolerance in document units at the window's zoom.
    int GetTolerance() const;
    GridLine* FindLineNear(POINT device) const;
    int FindMarginEdge(POINT device, GridNode* cell, int* offset) const;
    // The frame's margins (top, bottom, left, right) reduced to fit its cell.
    static FrameMargins EffectiveMargins(const Frame* frame);
    void FindSegmentAt(GridLine* line, POINT device, GridNode** before, GridNode** after) const;

    // ---- ruled lines
    bool IsBorderLine(const GridLine* line) const;
    bool GetBodyCellLines(GridLine** top, GridLine** bottom, GridLine** left, GridLine** right) const;
    bool IsBodyCellLine(const GridLine* line) const;
    bool IsFixedLine(const GridLine* line) const;
    GridLine* FindMovableLine(POINT device) const;
    GridLine* FindCuttableLine(POINT device) const;
    bool IsSheetCrossing(Page* page) const;
    // The segment of the line from crossing from to crossing to may be cut; the cells whose
    // frames the cut (deletion) takes away are added to going when it is given.
    bool CanCutSegment(GridLine* line, GridNode* from, GridNode* to,
                       std::vector<const GridNode*>* going = nullptr) const;
    bool CanDeleteLine(GridLine* line, std::vector<const GridNode*>* going = nullptr) const;

    // ---- helpers of the modes
    Point RemoveGrabOffset(Point point) const;
    void InvalidateWindows();
    void ShowCaret();
    void SetModified();
    bool CanAddObject();
    // After a page was painted, the current mode's feedback on it (modes 3 to 10).
    void PaintOverlay(ViewMapping* mapping);

    // ---- PageBox readouts of the gestures
    void RefreshPageBox();
    void ShowRubberBandSize(Point start, Point end);
    void ShowDrawLinePosition(GridLine* line, POINT device);
    void ShowLinePosition(int direction, int position, int low, int high);
    void ShowSelectedLinePosition();
    void ShowFrameMarginDrag(Point point, int side, GridNode* cell);
    void ShowIndentDrag(Point point);
    void ShowFrameSizeWhileMovingLine(int position);
    void ShowFrameSizeWhileMovingEnd(Point point);
    void ShowFrameSize();

    // ---- the modes' own state
    PointerList* LineSelection() const { return lineSelection_; }
    PointerList* FrameSelection() const { return frameSelection_; }
    void ClearFrameSelection();
    void ClearLineSelection();

    GridNode* topLeftCell = nullptr;
    GridNode* bottomRightCell = nullptr;
    GridNode* leftmostCell = nullptr;
    GridNode* rightmostCell = nullptr;
    GridNode* topmostCell = nullptr;
    GridNode* bottommostCell = nullptr;
    CutLineState cutLine;
    DrawLineState drawLine;
    MoveLineState moveLine;
    FrameDrag frameDrag;
    FlowDrag flowDrag;
    ExchangeDrag exchangeDrag;
    IndentDrag indentDrag;
    TableBand tableBand;
    MarginDrag marginDrag;
    Point grabOffset;
    bool moved = false;

private:
    ViewMapping* View() const;
    // Added to a position of the direction for the readouts: the body's place on the sheet.
    int BodyOriginAlong(int direction) const;
    Page* PageUnder(POINT device) const;
    bool NoHangingLineLeadsTo(GridLine* line, GridNode* from, GridNode* to, const GridLine* a,
                              const GridLine* b) const;

    Document* document_;
    DocumentWindow* window_ = nullptr;
    Page* page_ = nullptr;
    Layout* layout_ = nullptr;
    FrameGrid* grid_ = nullptr;
    Page* marginPage_ = nullptr;
    int mode_;
    PointerList* lineSelection_;
    PointerList* frameSelection_;
};

// The PageBox shows the position (of a vertical or a horizontal line) and its ratio between low
// and high; 0 per mille when they are equal.
void ShowVerticalLineRatio(int position, int low, int high);
void ShowHorizontalLineRatio(int position, int low, int high);

// A solid black line in XOR between two device points; drawing it twice restores the screen.
void DrawXorLine(HDC dc, POINT from, POINT to);

// Tests see each overlay pass with the mapping it draws through; answers the recorder set before.
typedef void (*OverlayRecorder)(MouseModeContext* context, ViewMapping* mapping);
OverlayRecorder SetOverlayRecorder(OverlayRecorder recorder);
