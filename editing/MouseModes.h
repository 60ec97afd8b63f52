#pragma once
// The mouse modes 2 to 10: each mode's drag record kept by the document's mouse-mode context,
// and the dispatch of a window's mouse messages, cancels and overlays to the mode's routines.
#include <cstdint>

#include "editing/MousePoint.h"
#include "platform/win32/Types.h"

class DocumentWindow;
class Frame;
class GridLine;
class GridNode;
class Layout;
class MouseModeContext;
class Page;
class PageDrawContext;
class PageFrame;
class Paragraph;
class TextLine;
class TextPos;

// Cut-line mode: the highlighted line or segment.
struct CutLineState
{
    bool active = false;
    Page* page = nullptr;
    GridLine* line = nullptr;
    GridNode* first = nullptr;
    GridNode* end = nullptr;
};

// Draw-line mode: the new line runs at position along the start line, from it to the end line.
struct DrawLineState
{
    int active = 0;
    GridLine* start = nullptr;
    GridLine* end = nullptr;
    int position = 0;
    bool fixed = false;
};

// Move-line mode; the states are those of MoveLineMode.
struct MoveLineState
{
    int state = 0;
    int low = 0;
    int high = 0;
    int rawLow = 0;
    int rawHigh = 0;
    int position = 0;
    GridLine* line = nullptr;
    bool drawn = false;
    GridLine* pressedLine = nullptr;
    GridNode* firstCrossing = nullptr;
    GridNode* endCrossing = nullptr;
    Point point;
    GridNode* corner = nullptr;
    Page* page = nullptr;
    // The device point of the press: a pointer back there stands for the grabbed line or corner
    // exactly where it lies, not for the page point its pixel rounds to.
    Point pressPoint;
};

// Select-frame mode: the rubber band of cells from the anchor to the current cell. With Shift
// pressed the band stays open after the release until the next press completes it.
struct FrameDrag
{
    GridNode* anchor = nullptr;
    GridNode* current = nullptr;
    Layout* layout = nullptr;
    bool active = false;
    bool done = false;
    bool pendingExtend = false;
    // The band adds its cells (else it removes them).
    bool select = true;
    Point point;
};

// Set-flow and exchange-flow modes: the rubber line from the source cell, its start in page
// coordinates and its current point in document coordinates.
struct FlowDrag
{
    GridNode* source = nullptr;
    GridNode* target = nullptr;
    Point start;
    Point current;
    bool active = false;
};
typedef FlowDrag ExchangeDrag;

// Make-table mode: the rectangle dragged inside a text frame; open while frame is set. The
// anchor is the band's own until it is used or dropped.
struct TableBand
{
    Frame* frame = nullptr;
    TextPos* anchor = nullptr;
    Point start;
    Point end;
};

// Indent mode: the dragged edge of a paragraph's lines; idle while paragraph is null.
struct IndentDrag
{
    int kind = 0;
    Paragraph* paragraph = nullptr;
    PageFrame* pageFrame = nullptr;
    TextLine* line = nullptr;
    Point guideStart;
    Point guideEnd;
    int low = 0;
    int high = 0;
    bool startLinked = false;
    bool firstLineLinked = false;
    bool symmetric = false;
    bool vertical = false;
};

// Frame-margin mode: the dragged inner edge of a text frame's cell.
struct MarginDrag
{
    GridNode* cell = nullptr;
    int16_t side = 0;
    int position = 0;
    int low = 0;
    int high = 0;
    bool active = false;
    bool symmetric = false;
};

// A stretch of a ruled line chosen by the move-line mode, from the first crossing up to the end
// crossing (exclusive). Its crossings carry the selection mark while it exists.
struct SelectedSegment
{
    SelectedSegment(Layout* owner, GridLine* line, GridNode* first = nullptr, GridNode* end = nullptr);
    void Mark();
    void Unmark();
    uint16_t LineKind() const;
    void SetLineKind(uint16_t kind);

    Layout* owner;
    GridLine* line;
    GridNode* first;
    GridNode* end;
};

// The handler of modes 2 to 10 for a mouse message of the window (returns 0), the mode's cancel
// routine (no beep), and the mode's overlay after a page was painted.
int MouseModeHandler(int mode, MouseModeContext* context, DocumentWindow* window, UINT message, WPARAM keys,
                     LPARAM lParam);
void CancelModeGesture(int mode, MouseModeContext* context);
void PaintModeOverlay(int mode, MouseModeContext* context, PageDrawContext* paint);
// Tests see each call of a mode's handler; answers the recorder that was set before.
typedef void (*MouseRecorder)(DocumentWindow* window, int mode, UINT message, WPARAM keys, LPARAM lParam);
MouseRecorder SetMouseRecorder(MouseRecorder recorder);

// Entering the select-frame mode by command: the frame selection from the text selection.
void EnterSelectFrameMode(MouseModeContext* context);
