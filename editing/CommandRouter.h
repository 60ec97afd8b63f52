#pragma once
// The handler protocol shared by every command family, and the calls that run a command
// through the main frame's router.
#include "platform/win32/Types.h"

// The notification code of a menu-state query.
constexpr int StateQueryCode = 7;
// Answers of a state query; they combine.
constexpr int CommandEnabled = 0;
constexpr int CommandGrayed = 1;
constexpr int CommandChecked = 8;

// True when the notification code only asks for the state of the command's menu item.
bool IsStateQuery(int code);
// 1 (grayed) to a state query; otherwise a beep and 0.
int RefuseCommand(bool isQuery);

// The main frame's router, also without a main window: dialogs and buttons run commands by id.
int RunCommand(int id, int code, LPARAM argument);
int RunCommandId(int id);
// With Ctrl held the decrease command runs, else with Shift the increase command; 1 when one
// ran, so the caller skips its dialog.
int RunShiftCtrlVariant(int increaseId, int decreaseId);

// The help file "pn3.hlp" in the program's directory.
const char* GetHelpFilePath();

struct WinHelpRow
{
    int id;
    UINT command;
    const char* key;
};
// The help topics, ending with id 0.
extern const WinHelpRow WinHelpTable[];
