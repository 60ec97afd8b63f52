#pragma once
// PLACEHOLDER until the mouse modes 2 to 10 are built: each mode's handler only takes note of the
// window it was called for and does nothing with the mouse; no mode has a gesture to cancel or
// feedback to draw, and each mode's drag record holds nothing.
#include "platform/win32/Types.h"

class DocumentWindow;
class GridLine;
class Layout;
class MouseModeContext;
class PageDrawContext;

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
struct FrameDrag
{
};
struct FlowDrag
{
};
struct ExchangeDrag
{
};
struct IndentDrag
{
};
struct TableBand
{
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
