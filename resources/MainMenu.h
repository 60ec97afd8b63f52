#pragma once
// The main menu "VizOvoMenu" and the accelerator table "vKoruAccel": written with command
// names, which registration turns into the command table's ids.

#include "platform/win32/Menus.h"

// One line of a menu: a command item names its command, an item of a command without a name
// gives its id, a popup gives its lines, a separator gives nothing.
struct MenuLine
{
    const char* text;
    const char* command;
    UINT id;
    const MenuLine* items;
    int itemCount;
};

struct AccelLine
{
    BYTE flags;
    WORD key;
    const char* command;
    WORD id;
};

extern const char MainMenuName[];
extern const char AcceleratorTableName[];

// The eight top-level popups.
const MenuLine* MainMenuLines(int* count);
const AccelLine* AcceleratorLines(int* count);

// The id a line sends: its command's id, or the id it gives; 0 for a name the table lacks.
UINT MenuLineId(const MenuLine& line);
WORD AccelLineId(const AccelLine& line);

// Both are registered with the layer; false when a name is missing from the command table.
bool RegisterMenuResources();
