#pragma once
// PLACEHOLDER until the dynamic menus are built: the lists of the seven menus are kept, but no
// menu exists to rebuild. The dynamic-menu work replaces it.

#include "platform/win32/Types.h"

enum DynamicMenuNumber : int
{
    DynamicMenuJapaneseFonts = 0,
    DynamicMenuLatinFonts = 1,
    DynamicMenuCharStyles = 2,
    DynamicMenuParaStyles = 3,
    DynamicMenuBookmarks = 4,
    DynamicMenuShortSentences = 5,
    DynamicMenuRecentFiles = 6,
    DynamicMenuCount = 7,
};

// Replaces the sorted entry of the value, inserted after entries of equal text.
void DynamicMenuAddSorted(int menu, int value, const char* text);
void DynamicMenuAddFixed(int menu, int value, const char* text, UINT commandId);
void DynamicMenuRemove(int menu, int value);
bool DynamicMenuHasEntries(int menu);

// The text of a menu's entry with the value, sorted entries first; null when none.
const char* DynamicMenuEntryText(int menu, int value);
// The text of the sorted entry with the value, null when none.
const char* DynamicMenuFindText(int menu, int value);
