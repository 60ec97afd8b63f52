#pragma once
// PLACEHOLDER until the mouse-mode table and the tool commands are built: the mode commands, the
// display toggles and the tool windows refuse, and their menu items are grayed; of the commands
// that open a dialog only the search box, the About boxes, the settings editor and the
// European-character palette open.

// The mode commands 0x2119 to 0x2124.
int MouseModeCommand(int id, bool isQuery);
// The commands that only open a tool window or dialog.
int ToolCommand(int id);
// The five display toggles of the guide lines: the setting they switch.
int ToggleDisplaySetting(bool isQuery, int* setting);

// The current mouse mode (1 to 10) becomes the mode; with show name the mode's description goes
// to the message bar. Only the number is kept until the modes exist.
void SetMouseMode(int mode, bool showName);
int GetMouseMode();

// PLACEHOLDER until the mouse-mode table is built: the command of the current mode, which the
// mode buttons show.
int GetMouseModeCommand();

// The guide-line word the page painting reads: 1 frame lines, 2 frame margins, 4 paragraph
// indents, 8 flow lines. It is 0 until the display settings are kept.
inline int DisplayLineFlags = 0;
