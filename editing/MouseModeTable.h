#pragma once
// PLACEHOLDER until the mouse-mode table and the tool commands are built: the mode commands, the
// display toggles and the tool windows refuse, and their menu items are grayed.

// The mode commands 0x2119 to 0x2124.
int MouseModeCommand(int id, bool isQuery);
// The commands that only open a tool window or dialog.
int ToolCommand(int id);
// The five display toggles, named here by their command id (0x1F06 to 0x1F0A) until the
// settings they switch exist.
int ToggleDisplaySetting(bool isQuery, int commandId);
