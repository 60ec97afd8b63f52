#pragma once
// PLACEHOLDER until the dynamic menus are built: the lists of the seven menus are kept, but no
// menu exists to rebuild. The dynamic-menu work replaces it.

#include "platform/win32/Types.h"

constexpr int DynamicMenuCount = 7;

void DynamicMenuAddSorted(int menu, int value, const char* text);
void DynamicMenuAddFixed(int menu, int value, const char* text, UINT commandId);
void DynamicMenuRemove(int menu, int value);

// The text of a menu's entry with the value, sorted entries first; null when none.
const char* DynamicMenuEntryText(int menu, int value);
