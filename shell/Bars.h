#pragma once
// PLACEHOLDER until the ribbons, toolboxes and message bar are built: the bar commands refuse,
// and their menu items are grayed.

// The commands 0x1F10 to 0x1F1D.
int BarCommand(int id, bool isQuery);
