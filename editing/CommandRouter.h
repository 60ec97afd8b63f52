#pragma once
// The handler protocol shared by every command family.

// True when the notification code only asks for the state of the command's menu item.
bool IsStateQuery(int code);
// 1 (grayed) to a state query; otherwise a beep and 0.
int RefuseCommand(bool isQuery);
