#pragma once
// Mouse modes 9 and 10: a rubber line is dragged from a frame to another cell of the same page.
// The set-flow mode makes the target cell continue the source frame's text flow; the
// exchange-flow mode swaps the two cells' frames, and with them the flows they show. Neither
// change enters the undo history.
#include "platform/win32/Types.h"

class DocumentWindow;
class MouseModeContext;
class PageDrawContext;
struct FlowDrag;

// What the two modes share: the press, the move with its target, the rubber line and the cancel.
class FlowDragMode
{
public:
    struct Cursors
    {
        HCURSOR overFrame;
        HCURSOR elsewhere;
        HCURSOR toNothing;
        HCURSOR toTarget;
        // After a gesture or a cancel.
        HCURSOR afterGesture;
    };

    // The line from the press point (page coordinates) to the pointer (document coordinates):
    // into the window while dragging (paint null), or into a painted page.
    static void DrawArrow(MouseModeContext* context, const FlowDrag& drag, PageDrawContext* paint);

protected:
    static void Press(MouseModeContext* context, FlowDrag* drag, const Cursors& cursors, POINT point);
    static void Move(MouseModeContext* context, FlowDrag* drag, const Cursors& cursors, POINT point);
    // The move step at the release point; false (after a cancel, with a beep when there was a
    // gesture) when no target is under it or the page body is one of the two cells.
    static bool FindReleaseTarget(MouseModeContext* context, FlowDrag* drag, const Cursors& cursors, POINT point);
    static void Cancel(MouseModeContext* context, FlowDrag* drag, const Cursors& cursors, bool beep);
    // Erases the line and closes the record.
    static void Erase(MouseModeContext* context, FlowDrag* drag);
    // After a change of the grid: caret, windows, modified.
    static void Finish(MouseModeContext* context, FlowDrag* drag);
};

class SetFlowMode : public FlowDragMode
{
public:
    static int Mouse(MouseModeContext* context, DocumentWindow* window, UINT message, WPARAM keys, LPARAM lParam);
    static void Cancel(MouseModeContext* context, bool beep);
    static void DrawArrow(MouseModeContext* context, PageDrawContext* paint);

private:
    static void Release(MouseModeContext* context, POINT point);
    static Cursors TheCursors();
};

class ExchangeFlowMode : public FlowDragMode
{
public:
    static int Mouse(MouseModeContext* context, DocumentWindow* window, UINT message, WPARAM keys, LPARAM lParam);
    static void Cancel(MouseModeContext* context, bool beep);
    static void DrawArrow(MouseModeContext* context, PageDrawContext* paint);

private:
    static void Release(MouseModeContext* context, POINT point);
    static Cursors TheCursors();
};
