#pragma once
// The process: the entry point, the ordered start-up, the message loop with its idle work and the
// ordered shutdown, and the program-wide services the start-up makes (measuring device, tool
// windows around modal dialogs, key states, the out-of-memory handler).
#include "platform/win32/Types.h"

// Returns the program's exit code.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);

void InitApplication(HINSTANCE instance);
// False when the program cannot run (no font): nothing after the windows was set up.
bool InitInstance(HINSTANCE instance, HINSTANCE previousInstance, LPSTR commandLine, int showCommand);
bool CreateAppWindows();
bool RegisterWindowClasses();
// The exit code that came with WM_QUIT.
int RunMessageLoop();
// True when some document did background work.
bool IdleStep();
LRESULT MessageFilterHook(int code, WPARAM wParam, LPARAM message);
void ExitInstance();
void DestroyAppWindows();
// Frees the program-wide drawing resources; with the fatal flag it ends the process with
// exit code 1.
void ReleaseApplication(BOOL fatal);
// Ends the process at once with exit code 1.
[[noreturn]] void ExitOnFatalError();
// Closes the help file and posts WM_QUIT with code 0.
void QuitApplication();

// Called by the memory manager when an allocation cannot be served: returns to let the
// caller retry, or ends the process.
void OnOutOfMemory();
void ReportNoMemoryForWork();

// Text is measured on the printer's information context, else on the screen.
void ResetMeasuringDevice();
HDC CreateMeasuringDC();
void DeleteMeasuringDC();

// Off while the outermost modal dialog runs.
void EnableToolWindows(BOOL enable);
// After caret and selection changes.
void RefreshToolWindows();

// The Windows version as major * 256 + minor.
extern WORD WindowsVersion;
// The program's module handle, handed to every window class, dialog and resource load.
extern HINSTANCE AppInstance;
// The main window's handle, kept beside the main frame object; none while there is no main frame.
extern HWND MainFrameHandle;
// The printer's information context that text is measured on; none when the screen is used.
extern HDC MeasuringDC;
// Set just before the first message is fetched: start-up is complete.
extern bool MessageLoopRunning;
// The popup message exists from the end of start-up to shutdown; status texts before it are
// not shown.
extern bool PopupMessageReady;

// Keys as a command sees them: never held while `again` repeats a command.
bool IsKeyDown(int virtualKey);
bool IsCtrlDown();
bool IsShiftDown();
