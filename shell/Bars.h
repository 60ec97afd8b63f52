#pragma once
// PLACEHOLDER until the ribbons, toolboxes and message bar are built: the bar commands refuse,
// and their menu items are grayed. There are no bars, so none is read from the settings file or
// written to it, and a new button size or cache choice has nothing to resize or free.
#include "platform/win32/Types.h"

// The commands 0x1F10 to 0x1F1D.
int BarCommand(int id, bool isQuery);

// No bar is docked: the rectangle stays whole.
void LayoutBars(RECT* rect);
// There are no toolboxes to show or hide.
void ToggleToolboxes();
void EnableToolboxes(bool enable);
void UpdateButtonStates();
// The guide text of a button or menu item; there is no message bar to show it in.
void ShowButtonGuide(int id);
// No message bar is shown, so a text goes to the popup message (once start-up made it).
void ShowStatusText(const char* text, bool persistent);
void ReleaseBarResources();
void FreeBarResources();
// The bars are made with their layouts from the settings file; from loading the settings.
void CreateBars();
// The modified layouts are written back; from saving the settings.
void SaveBars();
// After the setting button-size changed.
void UpdateButtonUnit();
// After the setting cache-buttons changed.
void FreeStandardButtonIcons();
