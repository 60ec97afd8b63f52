#pragma once
// PLACEHOLDER until the ribbons, toolboxes and message bar are built: the bar commands refuse,
// and their menu items are grayed. There are no bars, so none is read from the settings file or
// written to it, and a new button size or cache choice has nothing to resize or free.

// The commands 0x1F10 to 0x1F1D.
int BarCommand(int id, bool isQuery);

// The bars are made with their layouts from the settings file; from loading the settings.
void CreateBars();
// The modified layouts are written back; from saving the settings.
void SaveBars();
// After the setting button-size changed.
void UpdateButtonUnit();
// After the setting cache-buttons changed.
void FreeStandardButtonIcons();
