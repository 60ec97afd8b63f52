#pragma once
// The cursors of the program, the cursor of the current mouse mode, and the busy counter that
// shows the wait cursor during long operations.

#include "platform/win32/User.h"

// The four system cursors, then the program's own, in the order of the cursor table.
extern HCURSOR CursorArrow, CursorCross, CursorIBeam, CursorWait;
extern HCURSOR CursorHBeam, CursorFooter, CursorVFooter;
extern HCURSOR CursorCutClose, CursorCutOpen, CursorPen, CursorPenOn, CursorPenOff;
extern HCURSOR CursorGrab, CursorGrabH, CursorGrabA, CursorGrabHA, CursorGrabOff, CursorGrabDiag;
extern HCURSOR CursorSelFrame, CursorSelFrameOff;
extern HCURSOR CursorFlow, CursorFlowOff, CursorFlowTo, CursorFlowToNull, CursorFlowToEmpty;
extern HCURSOR CursorEx, CursorExOff, CursorExFromTo, CursorExToOff;
extern HCURSOR CursorMargin, CursorMarginOff, CursorTable, CursorTableOff;
extern HCURSOR CursorFrameMargin, CursorFrameMarginOff, CursorFrameMarginH, CursorFrameMarginHOff;

constexpr int CursorTableSize = 37;

// Above zero while long operations run; the calls must pair (the count is not clamped).
extern int BusyCount;
// The cursor of the current mouse mode.
extern HCURSOR CurrentCursor;

// Once; a second call does nothing.
void LoadCursors(HINSTANCE instance);
void FreeCursors();
bool CursorsLoaded();
// The wait cursor while busy; else for HTCLIENT the mode's cursor inside the client area and the
// arrow outside it. Answers whether it set one, so the window lets the default procedure act
// elsewhere.
bool ApplyCursor(bool inClient, int hitTest);
void RefreshCursor();
void BeginBusy();
void EndBusy();
// Answers the previous cursor, or the new one when there was none.
HCURSOR SetCurrentCursor(HCURSOR cursor);
