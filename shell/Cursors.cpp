/*
 * Loads a fixed table of cursor handles, sets the one that fits the pointer's place and the busy
 * state, and releases the handles again. LoadCursors has to run first: until then ApplyCursor sets
 * nothing and SetCurrentCursor keeps nothing. BeginBusy, EndBusy and SetCurrentCursor change the
 * shared state and then go through RefreshCursor to ApplyCursor, so the pointer changes at once
 * instead of at the next mouse message.
 */
#include "shell/Cursors.h"

HCURSOR CursorArrow, CursorCross, CursorIBeam, CursorWait;
HCURSOR CursorHBeam, CursorFooter, CursorVFooter;
HCURSOR CursorCutClose, CursorCutOpen, CursorPen, CursorPenOn, CursorPenOff;
HCURSOR CursorGrab, CursorGrabH, CursorGrabA, CursorGrabHA, CursorGrabOff, CursorGrabDiag;
HCURSOR CursorSelFrame, CursorSelFrameOff;
HCURSOR CursorFlow, CursorFlowOff, CursorFlowTo, CursorFlowToNull, CursorFlowToEmpty;
HCURSOR CursorEx, CursorExOff, CursorExFromTo, CursorExToOff;
HCURSOR CursorMargin, CursorMarginOff, CursorTable, CursorTableOff;
HCURSOR CursorFrameMargin, CursorFrameMarginOff, CursorFrameMarginH, CursorFrameMarginHOff;

int BusyCount = 0;
HCURSOR CurrentCursor = nullptr;

namespace {

// For a system row the name is an IDC_ number packed into a pointer, so it must not be read as
// text.
struct CursorRow
{
    HCURSOR* variable;
    LPCSTR name;
    bool system;
};

// The explicit size makes a surplus row fail to compile. A row too few would leave a zeroed entry,
// whose null variable LoadCursors would write through.
const CursorRow CursorRows[CursorTableSize] = {
    {&CursorArrow, IDC_ARROW, true},
    {&CursorCross, IDC_CROSS, true},
    {&CursorIBeam, IDC_IBEAM, true},
    {&CursorWait, IDC_WAIT, true},
    {&CursorHBeam, "HBeam", false},
    {&CursorFooter, "Footer", false},
    {&CursorVFooter, "VFooter", false},
    {&CursorCutClose, "ToolBoxIconCutClose", false},
    {&CursorCutOpen, "ToolBoxIconCutOpen", false},
    {&CursorPen, "ToolBoxIconPen", false},
    {&CursorPenOn, "ToolBoxIconPenOn", false},
    {&CursorPenOff, "ToolBoxIconPenOff", false},
    {&CursorGrab, "ToolBoxIconGrab", false},
    {&CursorGrabH, "ToolBoxIconGrabH", false},
    {&CursorGrabA, "ToolBoxIconGrabA", false},
    {&CursorGrabHA, "ToolBoxIconGrabHA", false},
    {&CursorGrabOff, "ToolBoxIconGrabOff", false},
    {&CursorGrabDiag, "ToolBoxIconGrabDiag", false},
    {&CursorSelFrame, "ToolBoxIconSelFrame", false},
    {&CursorSelFrameOff, "ToolBoxIconSelFrameOff", false},
    {&CursorFlow, "ToolBoxIconFlow", false},
    {&CursorFlowOff, "ToolBoxIconFlowOff", false},
    {&CursorFlowTo, "ToolBoxIconFlowTo", false},
    {&CursorFlowToNull, "ToolBoxIconFlowToNull", false},
    {&CursorFlowToEmpty, "ToolBoxIconFlowToEmpty", false},
    {&CursorEx, "ToolBoxIconEx", false},
    {&CursorExOff, "ToolBoxIconExOff", false},
    {&CursorExFromTo, "ToolBoxIconExFromTo", false},
    {&CursorExToOff, "ToolBoxIconExToOff", false},
    {&CursorMargin, "ToolBoxIconMargin", false},
    {&CursorMarginOff, "ToolBoxIconMarginOff", false},
    {&CursorTable, "ToolBoxIconTable", false},
    {&CursorTableOff, "ToolBoxIconTableOff", false},
    {&CursorFrameMargin, "ToolBoxIconFrameMargin", false},
    {&CursorFrameMarginOff, "ToolBoxIconFrameMarginOff", false},
    {&CursorFrameMarginH, "ToolBoxIconFrameMarginH", false},
    {&CursorFrameMarginHOff, "ToolBoxIconFrameMarginHOff", false},
};

bool loaded = false;

} // namespace

void LoadCursors(HINSTANCE instance)
{
    if (loaded)
        return;
    // Windows finds its own cursors only under a null instance; the others come from the program's
    // resources.
    for (const CursorRow& row : CursorRows)
        *row.variable = LoadCursorA(row.system ? nullptr : instance, row.name);
    // A missing picture must not hide the pointer: the arrow stands in for it.
    for (const CursorRow& row : CursorRows)
        if (*row.variable == nullptr)
            *row.variable = CursorArrow;
    loaded = true;
}

void FreeCursors()
{
    if (!loaded)
        return;
    loaded = false;
    // The arrow replaces whatever is showing first, because a cursor must not be destroyed while
    // it is in use.
    SetCursor(CursorArrow);
    for (const CursorRow& row : CursorRows)
    {
        // System rows keep their handles, so CursorArrow stays valid for the comparison below.
        if (row.system)
            continue;
        // A row that fell back to the arrow holds the system's handle, which is not the program's
        // to destroy.
        if (*row.variable != CursorArrow)
            DestroyCursor(*row.variable);
        *row.variable = nullptr;
    }
}

bool CursorsLoaded()
{
    return loaded;
}

bool ApplyCursor(bool inClient, int hitTest)
{
    if (!loaded)
        return false;
    // The busy test comes before the hit test, so the wait cursor shows over borders and captions
    // too.
    if (BusyCount > 0)
    {
        SetCursor(CursorWait);
        return true;
    }
    if (hitTest != HTCLIENT)
        return false;
    HCURSOR cursor = inClient ? CurrentCursor : CursorArrow;
    SetCursor(cursor != nullptr ? cursor : CursorArrow);
    return true;
}

void RefreshCursor()
{
    // Acts as if the pointer were inside the client area, wherever it really is.
    ApplyCursor(true, HTCLIENT);
}

void BeginBusy()
{
    ++BusyCount;
    RefreshCursor();
}

void EndBusy()
{
    --BusyCount;
    RefreshCursor();
}

HCURSOR SetCurrentCursor(HCURSOR cursor)
{
    HCURSOR previous = CurrentCursor;
    // Before loading, the cursor is not stored, though the answer is formed in the same way.
    if (loaded)
    {
        CurrentCursor = cursor;
        RefreshCursor();
    }
    return previous != nullptr ? previous : cursor;
}
