#pragma once
// PLACEHOLDER until the dynamic menus are built: the lists of names that the menus show, kept
// by value, the sorted ones in text order. No menu is built from them yet.

#include <vector>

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

struct DynamicMenuEntry
{
    char* text; // owned copy
    int value;
    UINT commandId; // fixed entries only
};

struct DynamicMenu
{
    // In order of addition.
    std::vector<DynamicMenuEntry> fixedEntries;
    // In text order (byte comparison); a new entry goes after equal texts.
    std::vector<DynamicMenuEntry> sortedEntries;
};

// Replaces the sorted entry of the value; nothing when a fixed entry has the value.
void DynamicMenuAddSorted(int menu, int value, const char* text);
// Takes the value out of the sorted list and appends a fixed entry with its own command.
void DynamicMenuAddFixed(int menu, int value, const char* text, UINT commandId);
void DynamicMenuRemove(int menu, int value);
bool DynamicMenuHasEntries(int menu);
// The text of the sorted entry with the value, null when none.
const char* DynamicMenuFindText(int menu, int value);
// The text of the entry with the value, sorted entries first, then fixed ones; null when none.
const char* DynamicMenuEntryText(int menu, int value);
// Null for a number that is no menu.
DynamicMenu* FindDynamicMenu(int menu);

// PLACEHOLDER until the dynamic menus are built: no menu item is made from the lists, so the
// commands of their items are refused and grayed.
int RouteDynamicMenuCommand(bool isQuery, int id);
int DispatchDynamicMenuCommand(bool isQuery, int id);
// PLACEHOLDER until the dynamic menus are built: the list dialog of a menu's entries answers
// Cancel (0); otherwise the chosen entry's value.
int RunMenuListDialog(int menu, const char* title);

// PLACEHOLDER until the dynamic menus are built: the name of the next group to undo or redo is
// kept for the menu labels; no menu shows it yet.
void UpdateUndoMenuItems(const char* name, bool redo);
const char* UndoMenuName(bool redo);

// After the settings menu-lines or menu-columns changed: the menus are built again once they
// were started. No menu is built yet.
void RebuildDynamicMenusIfStarted();
// The main menu with the shortcut texts as show-shortcuts asks; there is no main menu yet.
void ReloadMainMenu();
// PLACEHOLDER until the dynamic menus are built: the last step before the message loop; no menu
// is built from the lists yet.
void StartDynamicMenus();
