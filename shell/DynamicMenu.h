#pragma once
// PLACEHOLDER until the dynamic menus are built: the lists of names that the menus show, kept
// by value (sorted entries in text order, fixed entries in the order given). No menu is built
// from them yet.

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
// The text of the sorted entry with the value, null when none.
const char* DynamicMenuFindText(int menu, int value);
// The text of the entry with the value, sorted entries first, then fixed ones; null when none.
const char* DynamicMenuEntryText(int menu, int value);
