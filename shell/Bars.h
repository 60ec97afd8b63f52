#pragma once
// PLACEHOLDER until the ribbons, toolboxes and message bar are built: the bar commands refuse,
// and their menu items are grayed.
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
