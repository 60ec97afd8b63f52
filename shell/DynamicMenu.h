#pragma once
// The seven submenus that follow the program's lists: the Japanese and the Latin fonts, the
// character and the paragraph styles, the bookmarks, the short sentences and the recent files.
// Their owners add and remove entries by value; the submenus are built again below their
// resource items, and the items' commands go back to the owners.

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
    const char* caption;  // of the list dialog
    int topPosition;      // in the menu bar, with no child maximised
    int subMenuPosition;  // in that popup
    int commandBase;      // the high byte of the items' ids, times 256
    int staticItemCount;  // the resource's items, -1 until first built
    // In order of addition.
    std::vector<DynamicMenuEntry> fixedEntries;
    // In text order (byte comparison); a new entry goes after equal texts.
    std::vector<DynamicMenuEntry> sortedEntries;
};

constexpr int DynamicMenuEntryLimit = 250;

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

// The label of the k-th (from 1) of n sorted entries: the last digit of the number is the
// mnemonic, the numbers line up, and an "&" of the text is doubled so that it shows.
void FormatDynamicMenuLabel(char* label, int size, int k, int n, const char* text);
// Recent-file paths are up to 260 bytes; every "&" of one may double.
constexpr int DynamicMenuLabelCapacity = 600;

// The commands of the families 0x12 and 0x19-0x1E: refused without a document window.
int RouteDynamicMenuCommand(bool isQuery, int id);
int DispatchDynamicMenuCommand(bool isQuery, int id);

// The chosen entry's value, -1 when cancelled; the caption replaces the menu's own when given.
int RunMenuListDialog(int menu, const char* caption);

// The undo (or redo) item names the group it would undo (or redo).
void UpdateUndoMenuItems(const char* name, bool redo);
const char* UndoMenuName(bool redo);

HMENU GetMainMenu();
// Positions count as with no child maximised: a maximised child's system menu takes position 0.
HMENU GetTopSubMenu(int topPosition);
HMENU GetDynamicSubMenu(int topPosition, int subMenuPosition);

void RebuildDynamicMenu(int menu);
void RebuildDynamicMenus();
void RebuildDynamicMenusIfStarted();
// The last step before the message loop: the fixed entries, the recent files, every submenu.
void StartDynamicMenus();
extern bool DynamicMenusStarted;
// Every entry dropped and the menus not started: the state of a fresh program, for tests.
void ResetDynamicMenus();

// Loads the main menu anew and installs it, with or without shortcut texts as show-shortcuts
// asks.
void ReloadMainMenu();
// Every item text cut at its first tab, through the submenus.
void StripMenuShortcuts(HMENU menu);
