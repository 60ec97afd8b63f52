#pragma once
// The bars around the document windows: four ribbons docked on the main frame's edges, eight
// floating toolboxes and the message bar; the commands that show and hide them, the buttons'
// states, the status texts, and the storing of their layouts in "pn.ini".

#include "platform/win32/Types.h"

class ButtonBar;
class MessageBar;

enum BarNumber : int
{
    TopRibbon = 0,
    BottomRibbon = 1,
    LeftRibbon = 2,
    RightRibbon = 3,
    ModeToolbox = 4,
    CharToolbox = 5,
    ParaToolbox = 6,
    FirstUserToolbox = 7,
    BigToolbox = 11,
    BarCount = 12,
};

// Pixels per grid unit of the bars: 5, 6 or 8; a standard button is 4 x 4 units.
extern int ButtonUnit;
int ComputeButtonUnit();

// None before the bars are made.
ButtonBar* GetBar(int number);
MessageBar* GetMessageBar();
bool BarsCreated();

// The commands 0x1F10 to 0x1F1D.
int BarCommand(int id, bool isQuery);

// The bars are made with their layouts from the settings file; from loading the settings.
void CreateBars();
// The modified layouts are written back; from saving the settings.
void SaveBars();
// The bars' windows go with the main window; this frees what they loaded.
void FreeBarResources();
void ReleaseBarResources();
// Docks the message bar and the ribbons and shrinks the rectangle by their room.
void LayoutBars(RECT* rect);
// The main window lays out its client again, after a bar changed its room.
void RelayoutMainFrame();

// After the caret, the selection or the mouse mode changed.
void UpdateButtonStates();

// The right-click switch of all toolboxes.
void ToggleToolboxes();
void SetToolboxesShown(bool shown);
// Each toolbox is shown exactly when the toolboxes are and the user wants it.
void ShowToolboxes();
void EnableToolboxes(bool enable);
bool IsToolboxWindow(HWND window);

// True when the message bar took the text.
bool ShowStatusText(const char* text, bool persistent);
void ShowInMessageBar(const char* text);
// The command's description in the message bar; 0 clears it.
void ShowButtonGuide(int command);

// After the setting button-size changed.
void UpdateButtonUnit();
// After the setting cache-buttons changed.
void FreeStandardButtonIcons();

// Every bar and flag as before start-up; for tests.
void DestroyBars();

// Customise mode: CTRL + drag copies, moves and removes buttons, CTRL + click edits.
extern bool CustomiseMode;
int RunScreenCust(bool isQuery);
void LoadDragCursors();
void FreeDragCursors();
void SetDragCursor(int state);
