#pragma once
// The ten program-wide mouse modes: each mode's command and the kind of readout the page box
// shows for it, the current mode, the mode commands, the word of guide lines the page painting
// shows, and the commands that only open a tool window or dialog.

struct MouseModeRow
{
    int command;
    // The page box's readout: 0 the caret's page and line, 1 a size, 2 a position.
    int pageBoxType;
};

// Indexed by mode 1 to 10; row 0 holds nothing.
extern const MouseModeRow MouseModeTable[11];

constexpr int SelectTextMode = 1;
constexpr int MouseModeCount = 10;

int GetMouseMode();
int GetMouseModeCommand();
// The current mode becomes the mode (1 to 10) in every open document; with show name the mode's
// description goes to the message bar. The guide-line word is recomputed in every case.
void SetMouseMode(int mode, bool showName);
// SetMouseMode unless the mode is current already; then the active window's document enters it.
void SelectMouseMode(int mode);
// Back to text selection with nothing shown, for tests and start-up.
void ResetMouseMode();

// The mode commands 0x2119 to 0x2124.
int MouseModeCommand(int id, bool isQuery);
// The five display toggles of the guide lines: the setting they switch.
int ToggleDisplaySetting(bool isQuery, int* setting);
// The commands that only open a tool window or dialog; always 0.
int ToolCommand(int id);

// The guide-line word the page painting reads: 1 frame lines, 2 frame margins, 4 paragraph
// indents, 8 flow lines.
inline int DisplayLineFlags = 0;
// From the display settings and the current mode; every window repaints when the word changed.
void UpdateDisplayLineFlags();

void ShowMessageBarText(const char* text);
// The text stays until another replaces it.
void ShowMessageBarTextKept(const char* text);
