#pragma once
// PLACEHOLDER until the main frame is built: the message-bar texts are formatted and kept, but no
// bar or popup shows them yet; the frame object is the command router alone, with no window.
#include "platform/win32/Types.h"

class MainFrame
{
public:
    // Every WM_COMMAND of the main window, menu-state queries (code 7) and commands run by id.
    int RouteCommand(int id, int code, LPARAM argument);
    // Window-list items (below 0x1100) and system commands (from 0xF000).
    int RouteSystemCommand(int id, int code, LPARAM argument);
    // Before a popup opens: each item's check mark and enabling from the state queries.
    void UpdateMenuStates(HMENU menu);
    // The frame's default procedure; there is no frame window yet, so it does nothing.
    LRESULT DefWndProc(UINT message, WPARAM wParam, LPARAM lParam);
    // Places the MDI client and the bars in the frame; there is no frame window yet.
    void LayoutClient() {}
};

// The program's one main frame.
MainFrame* TheMainFrame();

// PLACEHOLDER until the main frame is built: 1 (SIZE_MINIMIZED) while the main window is
// minimised, else 0.
UINT GetMainFrameSizeType();

// The text shown last, for as long as nothing replaced it.
const char* MessageBarText();

void MessageBarPrintf(const char* format, ...);
// The text stays until another replaces it.
void MessageBarPrintfSticky(const char* format, ...);
