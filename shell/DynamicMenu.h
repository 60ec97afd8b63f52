#pragma once
// PLACEHOLDER until the dynamic menus are built: the lists of names that the menus show, kept
// by value and in text order. No menu is built from them yet.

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

// Replaces the sorted entry of the value, inserted after entries of equal text; nothing is added
// for a value that a fixed entry has.
void DynamicMenuAddSorted(int menu, int value, const char* text);
// Removes the sorted entry of the value and appends a fixed entry with its own command id.
void DynamicMenuAddFixed(int menu, int value, const char* text, unsigned commandId);
void DynamicMenuRemove(int menu, int value);
bool DynamicMenuHasEntries(int menu);
// The text of the sorted entry with the value, null when none.
const char* DynamicMenuFindText(int menu, int value);
