#pragma once
// PLACEHOLDER until the mouse modes 3, 4, 6, 7 and 8 are built: their handlers only take note of
// the window they were called for, and their drag records hold nothing.
#include "editing/MousePoint.h"
#include "platform/win32/Types.h"

class DocumentWindow;
class Frame;
class GridNode;
class GridLine;
class Layout;
class MouseModeContext;
class PageDrawContext;
class TextPos;

// The drag records the context keeps, one per mode.
struct CutLineState
{
};
struct DrawLineState
{
};
struct MoveLineState
{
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
struct IndentDrag
{
};
// Make-table mode: the rectangle dragged inside a text frame; open while frame is set. The
// anchor is the band's own until it is used or dropped.
struct TableBand
{
    Frame* frame = nullptr;
    TextPos* anchor = nullptr;
    Point start;
    Point end;
};
struct MarginDrag
{
};

// A segment of a ruled line chosen by the move-line mode.
struct SelectedSegment
{
    Layout* owner;
    GridLine* line;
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
