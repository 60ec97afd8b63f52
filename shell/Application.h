#pragma once
// Start-up, message loop and shutdown of the application (so far only what the memory
// manager and the font table call).
#include "platform/win32/Types.h"

// Called by the memory manager when an allocation cannot be served: returns to let the
// caller retry, or ends the process.
void OnOutOfMemory();
// Frees the program-wide drawing resources; with the fatal flag it ends the process with
// exit code 1.
void ReleaseApplication(BOOL fatal);

// The Windows version as major * 256 + minor.
extern WORD WindowsVersion;

// The main window's handle, kept beside the main frame object; none until the main frame exists.
// PLACEHOLDER until the main frame is built: it stays none, which the clipboard accepts as owner.
extern HWND MainFrameHandle;

// Ctrl and Shift as a command sees them: never held while `again` repeats a command.
bool IsCtrlDown();
bool IsShiftDown();

// The program's module handle, handed to every window class, dialog and resource load.
extern HINSTANCE AppInstance;

// PLACEHOLDER until start-up is built: the floating tool windows (palette, search, date-and-time
// and readout dialogs, toolboxes) do not exist yet, so there is nothing to disable while a
// modal dialog runs.
void EnableToolWindows(BOOL enable);

// PLACEHOLDER until start-up is built: there are no bars or readout box whose state follows the
// caret and the selection yet.
void RefreshToolWindows();
