/*
 * Keeps the lists behind the font, style, bookmark, short sentence and recent file menus, shows
 * them in popups of the main menu and turns command ids back into the listed values. A change to a
 * sorted list rebuilds its popup once the menus are started. An appended item's id is the menu's
 * base plus its place in the list, so it holds only for the list's current order. Ids pass through
 * DispatchDynamicMenuCommand to RunMenuCallback, which serves both queries and executions. The
 * remaining code labels the undo and redo items and reloads the main menu, whose fresh popups must
 * then be filled again.
 */
#include "shell/DynamicMenu.h"

#include <cstdio>
#include <cstring>

#include "editing/Again.h"
#include "editing/CharacterCommands.h"
#include "editing/CommandRouter.h"
#include "editing/EditController.h"
#include "editing/ParagraphCommands.h"
#include "foundation/FontTable.h"
#include "foundation/MemoryManager.h"
#include "foundation/SjisText.h"
#include "foundation/StyleEntry.h"
#include "platform/win32/Mdi.h"
#include "platform/win32/Menus.h"
#include "platform/win32/Strings.h"
#include "shell/Application.h"
#include "shell/DocumentList.h"
#include "shell/DocumentWindow.h"
#include "shell/MdiClientWindow.h"
#include "shell/Menu.h"
#include "shell/Settings.h"

// While false, adding or removing entries changes just the lists, and a rebuild counts the popup's
// own items afresh.
bool DynamicMenusStarted = false;

namespace {

constexpr char MainMenuResource[] = "VizOvoMenu";
// Counted without the extra item a maximised child puts on the bar; GetTopSubMenu allows for that.
constexpr int EditMenuPosition = 1;
constexpr UINT UndoCommandId = 0x2101;
constexpr UINT RedoCommandId = 0x2103;
constexpr int MenuTextCapacity = 80;

// The character attributes the font menus set.
constexpr int LatinFontAttribute = 1;
constexpr int JapaneseFontAttribute = 2;

// Rows are indexed by menu number, so their order must match the DynamicMenu constants. Each holds
// the caption, the popup's place in the menu bar, the first command id, and -1 for static items
// not yet counted. The high byte of the first id must agree with MenuOfHighByte.
DynamicMenu* Menus()
{
    // Lives until exit, as the menus do.
    static DynamicMenu* menus = new DynamicMenu[DynamicMenuCount]{
        {"和文フォント設定", 2, 6, 0x1B00, -1, {}, {}},
        {"英文フォント設定", 2, 7, 0x1A00, -1, {}, {}},
        {"文字スタイル設定", 2, 15, 0x1C00, -1, {}, {}},
        {"段落スタイル設定", 3, 10, 0x1D00, -1, {}, {}},
        {"しおり移動", 5, 13, 0x1E00, -1, {}, {}},
        {"短文挿入", 1, 12, 0x1900, -1, {}, {}},
        {"最近開いたファイル", 0, 3, 0x2500, -1, {}, {}},
    };
    return menus;
}

// A linear search, because the lists are not ordered by value; returns end() when the value is
// absent.
std::vector<DynamicMenuEntry>::iterator FindValue(std::vector<DynamicMenuEntry>& list, int value)
{
    auto at = list.begin();
    while (at != list.end() && at->value != value)
        ++at;
    return at;
}

// The list owns its texts, so a pointer got earlier from DynamicMenuFindText dangles after this.
void RemoveSorted(DynamicMenu* menu, int value)
{
    auto at = FindValue(menu->sortedEntries, value);
    if (at == menu->sortedEntries.end())
        return;
    FreeBlock(at->text);
    menu->sortedEntries.erase(at);
}

EditController* CurrentEditor()
{
    return CurrentDocumentWindow != nullptr ? CurrentDocumentWindow->GetEditController() : nullptr;
}

// The menu's owner acts on the value: a query answers the menu state, an execution acts.
int RunMenuCallback(int menuNumber, bool isQuery, int value)
{
    EditController* editor = CurrentEditor();
    switch (menuNumber)
    {
    case DynamicMenuJapaneseFonts:
    case DynamicMenuLatinFonts:
        if (editor == nullptr)
            return RefuseCommand(isQuery);
        return editor->GetCharacterCommands()->SetAttributeValue(
            isQuery, menuNumber == DynamicMenuJapaneseFonts ? JapaneseFontAttribute : LatinFontAttribute, value);
    case DynamicMenuCharStyles:
        if (editor == nullptr)
            return RefuseCommand(isQuery);
        return editor->GetCharacterCommands()->SetStyle(isQuery, value);
    case DynamicMenuParaStyles:
        if (editor == nullptr)
            return RefuseCommand(isQuery);
        return editor->GetParagraphCommands()->SetStyle(isQuery, value);
    case DynamicMenuBookmarks:
        // A query for a bookmark has no effect and answers 0, the same result as an execution.
        if (!isQuery)
        {
            CancelAgainRecord();
            GoToBookmark(value);
        }
        return 0;
    case DynamicMenuShortSentences:
        if (!isQuery && editor != nullptr)
            editor->InsertShortSentence(value);
        return 0;
    case DynamicMenuRecentFiles:
        if (!isQuery)
        {
            // The path is copied: opening the file changes the list.
            const char* path = DynamicMenuFindText(DynamicMenuRecentFiles, value);
            if (path != nullptr)
            {
                char copy[MAX_PATH + 1];
                CopyBoundedSjis(copy, path, int(sizeof copy));
                OpenDocumentByPath(copy);
            }
        }
        return 0;
    default:
        return 0;
    }
}

// A query needs just one entry, fixed or sorted, to succeed; the dialog opens on execution alone.
// A negative result from it means there is no value to act on.
int ChooseFromDynamicMenu(bool isQuery, int menuNumber)
{
    if (!DynamicMenuHasEntries(menuNumber))
        return RefuseCommand(isQuery);
    if (isQuery)
        return 0;
    int value = RunMenuListDialog(menuNumber, nullptr);
    if (value >= 0)
        RunMenuCallback(menuNumber, false, value);
    return 0;
}

// The inverse of the first ids in Menus(): 0x1C05 has high byte 0x1C, the character styles, and
// low byte 5, the sixth sorted entry.
int MenuOfHighByte(int highByte)
{
    switch (highByte)
    {
    case 0x19: return DynamicMenuShortSentences;
    case 0x1A: return DynamicMenuLatinFonts;
    case 0x1B: return DynamicMenuJapaneseFonts;
    case 0x1C: return DynamicMenuCharStyles;
    case 0x1D: return DynamicMenuParaStyles;
    case 0x1E: return DynamicMenuBookmarks;
    case 0x25: return DynamicMenuRecentFiles;
    default: return -1;
    }
}

// These whole ids open a menu's list dialog instead of naming an entry.
int MenuOfListCommand(int id)
{
    switch (id)
    {
    case 0x1200: return DynamicMenuShortSentences;
    case 0x1201: return DynamicMenuLatinFonts;
    case 0x1202: return DynamicMenuJapaneseFonts;
    case 0x1203: return DynamicMenuCharStyles;
    case 0x1204: return DynamicMenuParaStyles;
    case 0x1205: return DynamicMenuBookmarks;
    case 0x120B: return DynamicMenuRecentFiles;
    default: return -1;
    }
}

// Windows puts a maximised MDI child's system menu at the front of the menu bar, which shifts the
// other menus by one.
bool IsChildMaximised()
{
    if (MdiClientObject == nullptr || !MdiClientObject->Exists())
        return false;
    BOOL maximised = FALSE;
    HWND active = reinterpret_cast<HWND>(
        SendMessageA(MdiClientObject->GetHwnd(), WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised)));
    return active != nullptr && maximised;
}

// The item's flags that ModifyMenuA must be given again.
UINT KeptItemFlags(UINT state)
{
    // ModifyMenuA replaces the flags, so without these a greyed or ticked item would lose its
    // state. The mask also drops the item count in a popup's high byte.
    return state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK);
}

} // namespace

DynamicMenu* FindDynamicMenu(int menu)
{
    return menu >= 0 && menu < DynamicMenuCount ? &Menus()[menu] : nullptr;
}

// Adds an entry or replaces the sorted one with the same value. The old text is freed before the
// new one is copied, so text must not point into the entry being replaced.
void DynamicMenuAddSorted(int menuNumber, int value, const char* text)
{
    DynamicMenu* menu = FindDynamicMenu(menuNumber);
    if (menu == nullptr)
        return;
    RemoveSorted(menu, value);
    // A value already fixed is not listed a second time; AddFixed likewise removes the sorted
    // entry, so a value stands in one list at most.
    if (FindValue(menu->fixedEntries, value) != menu->fixedEntries.end())
        return;
    auto at = menu->sortedEntries.begin();
    // Order is by byte value, and an equal text goes after those already there.
    while (at != menu->sortedEntries.end() && std::strcmp(at->text, text) <= 0)
        ++at;
    menu->sortedEntries.insert(at, DynamicMenuEntry{DuplicateString(text), value, 0});
    if (DynamicMenusStarted)
        RebuildDynamicMenu(menuNumber);
}

// No rebuild follows, since fixed entries are not among the items RebuildDynamicMenu appends.
void DynamicMenuAddFixed(int menuNumber, int value, const char* text, UINT commandId)
{
    DynamicMenu* menu = FindDynamicMenu(menuNumber);
    if (menu == nullptr)
        return;
    RemoveSorted(menu, value);
    // A second start of the menus (a program run again in one process) finds its entries there.
    for (DynamicMenuEntry& entry : menu->fixedEntries)
    {
        // Both value and command must match; the same value under another command becomes an entry
        // of its own.
        if (entry.value == value && entry.commandId == commandId)
        {
            FreeBlock(entry.text);
            entry.text = DuplicateString(text);
            return;
        }
    }
    menu->fixedEntries.push_back(DynamicMenuEntry{DuplicateString(text), value, commandId});
}

// Takes away sorted entries; a fixed one with this value stays.
void DynamicMenuRemove(int menuNumber, int value)
{
    DynamicMenu* menu = FindDynamicMenu(menuNumber);
    if (menu == nullptr)
        return;
    RemoveSorted(menu, value);
    if (DynamicMenusStarted)
        RebuildDynamicMenu(menuNumber);
}

bool DynamicMenuHasEntries(int menuNumber)
{
    DynamicMenu* menu = FindDynamicMenu(menuNumber);
    return menu != nullptr && (!menu->fixedEntries.empty() || !menu->sortedEntries.empty());
}

// Looks at sorted entries alone. The text still belongs to the list and lasts until its entry is
// replaced or removed.
const char* DynamicMenuFindText(int menuNumber, int value)
{
    DynamicMenu* menu = FindDynamicMenu(menuNumber);
    if (menu == nullptr)
        return nullptr;
    auto at = FindValue(menu->sortedEntries, value);
    return at == menu->sortedEntries.end() ? nullptr : at->text;
}

const char* DynamicMenuEntryText(int menuNumber, int value)
{
    const char* text = DynamicMenuFindText(menuNumber, value);
    if (text != nullptr)
        return text;
    DynamicMenu* menu = FindDynamicMenu(menuNumber);
    if (menu == nullptr)
        return nullptr;
    auto at = FindValue(menu->fixedEntries, value);
    return at == menu->fixedEntries.end() ? nullptr : at->text;
}

// Writes a number with its last digit as the access key, padded by the size of the whole list: k 7
// of 12 gives " &7 ", k 42 of 120 gives " 4&2 ", k 123 gives "12&3 ".
void FormatDynamicMenuLabel(char* label, int size, int k, int n, const char* text)
{
    char number[16];
    if (k <= 9)
        std::snprintf(number, sizeof number, n >= 100 ? "  &%d " : n >= 10 ? " &%d " : "&%d ", k);
    else if (k <= 99)
        std::snprintf(number, sizeof number, n >= 100 ? " %d&%d " : "%d&%d ", k / 10, k % 10);
    else
        std::snprintf(number, sizeof number, "%d&%d ", k / 10, k % 10);
    int length = lstrlenA(number);
    // A buffer too small for the number is left untouched, without even a terminator.
    if (length >= size)
        return;
    std::memcpy(label, number, size_t(length) + 1);
    // Whole characters only, so a cut never leaves half a double-byte character.
    for (const char* c = text; *c != 0;)
    {
        // A lead byte at the very end of the text counts as a single byte, so the terminator is
        // not skipped.
        int step = IsSjisLeadByte(static_cast<unsigned char>(c[0])) && c[1] != 0 ? 2 : 1;
        // An ampersand is doubled so that the menu shows it instead of taking it as an access key
        // mark.
        int needed = *c == '&' ? 2 : step;
        // Stopping at equality keeps one byte for the terminator.
        if (length + needed >= size)
            break;
        if (*c == '&')
            label[length++] = '&';
        for (int i = 0; i < step; ++i)
            label[length++] = c[i];
        c += step;
    }
    label[length] = 0;
}

HMENU GetMainMenu()
{
    return MainFrameHandle != nullptr ? GetMenu(MainFrameHandle) : nullptr;
}

HMENU GetTopSubMenu(int topPosition)
{
    HMENU bar = GetMainMenu();
    if (bar == nullptr)
        return nullptr;
    // With a child maximised, position 1 is found at 2.
    return GetSubMenu(bar, topPosition + (IsChildMaximised() ? 1 : 0));
}

HMENU GetDynamicSubMenu(int topPosition, int subMenuPosition)
{
    HMENU top = GetTopSubMenu(topPosition);
    return top != nullptr ? GetSubMenu(top, subMenuPosition) : nullptr;
}

// Drops what earlier rebuilds appended and appends the sorted list anew; a popup that cannot be
// found is left for a later rebuild.
void RebuildDynamicMenu(int menuNumber)
{
    DynamicMenu* menu = FindDynamicMenu(menuNumber);
    if (menu == nullptr)
        return;
    HMENU popup = GetDynamicSubMenu(menu->topPosition, menu->subMenuPosition);
    if (popup == nullptr)
        return;
    // This count marks where appended items begin, so it must be taken while the popup holds
    // nothing but its own items. Counted later, old entries would pass for static ones and never
    // be deleted.
    if (!DynamicMenusStarted || menu->staticItemCount < 0)
        menu->staticItemCount = GetMenuItemCount(popup);
    const int staticCount = menu->staticItemCount;
    // Backwards, because each deletion moves the later items up.
    for (int position = GetMenuItemCount(popup) - 1; position >= staticCount; --position)
        DeleteMenu(popup, UINT(position), MF_BYPOSITION);
    const int entryCount = int(menu->sortedEntries.size());
    if (entryCount == 0)
        return;
    const int columns = MenuColumns >= 2 ? MenuColumns : 1;
    // A column has room for the static items, the separator and at least four entries. With 3
    // static items and MenuLines 5 it is 8 rows: entries begin at row 4 and the fifth opens the
    // next column.
    const int rowsPerColumn = MenuLines > staticCount + 5 ? MenuLines : staticCount + 5;
    AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
    int row = staticCount + 1;
    int column = 0;
    char* label = static_cast<char*>(AllocBlock(DynamicMenuLabelCapacity));
    if (label == nullptr)
        return;
    // Entries past the limit or the last column stay in the list without a menu item.
    for (int k = 1; k <= entryCount && k <= DynamicMenuEntryLimit; ++k)
    {
        FormatDynamicMenuLabel(label, DynamicMenuLabelCapacity, k, entryCount, menu->sortedEntries[size_t(k - 1)].text);
        // Items begin greyed and cannot be chosen until they are enabled. Row 0 starts a new
        // column with a dividing line.
        UINT flags = MF_STRING | MF_GRAYED | MF_DISABLED | (row == 0 ? MF_MENUBARBREAK : 0);
        // Ids count from 0 while labels count from 1, so the low byte is directly the index
        // DispatchDynamicMenuCommand uses.
        AppendMenuA(popup, flags, UINT_PTR(menu->commandBase + k - 1), label);
        if (++row >= rowsPerColumn)
        {
            row = 0;
            if (++column >= columns)
                break;
        }
    }
    FreeBlock(label);
}

void RebuildDynamicMenus()
{
    for (int menu = 0; menu < DynamicMenuCount; ++menu)
        RebuildDynamicMenu(menu);
}

void RebuildDynamicMenusIfStarted()
{
    if (DynamicMenusStarted)
        RebuildDynamicMenus();
}

void StartDynamicMenus()
{
    AddFontMenuItems();
    AddNoStyleMenuItems();
    RebuildRecentFileMenu();
    RebuildDynamicMenus();
    // Set last, so that filling the lists causes no rebuild per entry and the first full rebuild
    // counts the static items.
    DynamicMenusStarted = true;
}

// Empties both lists of each menu and frees their texts. The popups are not touched; the -1 makes
// the next rebuild count their items again.
void ResetDynamicMenus()
{
    for (int number = 0; number < DynamicMenuCount; ++number)
    {
        DynamicMenu* menu = FindDynamicMenu(number);
        for (auto* list : {&menu->fixedEntries, &menu->sortedEntries})
        {
            for (DynamicMenuEntry& entry : *list)
                FreeBlock(entry.text);
            list->clear();
        }
        menu->staticItemCount = -1;
    }
    DynamicMenusStarted = false;
}

// Unlike DispatchDynamicMenuCommand, this entry refuses commands while no document window is
// current.
int RouteDynamicMenuCommand(bool isQuery, int id)
{
    if (CurrentDocumentWindow == nullptr)
        return RefuseCommand(isQuery);
    return DispatchDynamicMenuCommand(isQuery, id);
}

// Tries the ids of appended items first, then the list commands, then the fixed entries' own ids;
// an id found nowhere answers 0.
int DispatchDynamicMenuCommand(bool isQuery, int id)
{
    int menuNumber = MenuOfHighByte(id >> 8);
    if (menuNumber >= 0)
    {
        DynamicMenu* menu = FindDynamicMenu(menuNumber);
        size_t position = size_t(id & 0xFF);
        // An id may outlive its entry when the list has shrunk; it then does nothing.
        if (position >= menu->sortedEntries.size())
            return 0;
        return RunMenuCallback(menuNumber, isQuery, menu->sortedEntries[position].value);
    }
    menuNumber = MenuOfListCommand(id);
    if (menuNumber >= 0)
        return ChooseFromDynamicMenu(isQuery, menuNumber);
    for (int number = 0; number < DynamicMenuCount; ++number)
    {
        for (const DynamicMenuEntry& entry : FindDynamicMenu(number)->fixedEntries)
        {
            if (entry.commandId == UINT(id))
                return RunMenuCallback(number, isQuery, entry.value);
        }
    }
    return 0;
}

// Returns the value from the dialog, or -1 for an unknown menu. The callback passed in makes
// queries only, so acting on the choice is left to the caller.
int RunMenuListDialog(int menuNumber, const char* caption)
{
    DynamicMenu* menu = FindDynamicMenu(menuNumber);
    if (menu == nullptr)
        return -1;
    Menu dialog(menuNumber == DynamicMenuRecentFiles ? WideMenuTemplate : MenuTemplate, menuNumber,
                caption != nullptr ? caption : menu->caption,
                [](int number, int value) { return RunMenuCallback(number, true, value); });
    return dialog.Run();
}

namespace {

// Slot 0 is undo and slot 1 redo, each with room for 63 bytes and a terminator.
char undoMenuNames[2][64];

} // namespace

void UpdateUndoMenuItems(const char* name, bool redo)
{
    // Stored before the menu is looked up, so UndoMenuName answers even when there is no menu to
    // update.
    CopyBoundedSjis(undoMenuNames[redo ? 1 : 0], name ? name : "", sizeof undoMenuNames[0]);
    char text[128];
    CopyBoundedSjis(text, redo ? "リドゥ(&R)" : "アンドゥ(&U)", int(sizeof text));
    int length = lstrlenA(text);
    // The label takes the shortened copy, not the caller's full name; an empty name adds no
    // brackets.
    if (name != nullptr && name[0] != 0)
        length += wnsprintfA(text + length, int(sizeof text) - length, " (%s)", undoMenuNames[redo ? 1 : 0]);
    if (ShowShortcuts)
        wnsprintfA(text + length, int(sizeof text) - length, "\t%s", redo ? "Alt+Shift+BkSp" : "Alt+BkSp");
    HMENU edit = GetTopSubMenu(EditMenuPosition);
    if (edit == nullptr)
        return;
    UINT position = redo ? 1 : 0;
    // The state is read first so that greying survives the new text; -1 means there is no such
    // item.
    UINT state = GetMenuState(edit, position, MF_BYPOSITION);
    if (state == UINT(-1))
        return;
    ModifyMenuA(edit, position, MF_BYPOSITION | MF_STRING | KeptItemFlags(state),
                redo ? RedoCommandId : UndoCommandId, text);
}

// Points into a static buffer that the next UpdateUndoMenuItems call for the same slot overwrites;
// empty before the first.
const char* UndoMenuName(bool redo)
{
    return undoMenuNames[redo ? 1 : 0];
}

// Cuts each item's text at its tab, where the shortcut begins, and descends into submenus whether
// or not their own text had one.
void StripMenuShortcuts(HMENU menu)
{
    int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position)
    {
        UINT state = GetMenuState(menu, UINT(position), MF_BYPOSITION);
        HMENU sub = GetSubMenu(menu, position);
        // A popup's state holds its item count in the high byte, so only a plain item can be a
        // separator.
        if (state == UINT(-1) || (sub == nullptr && (state & MF_SEPARATOR) != 0))
            continue;
        char text[MenuTextCapacity] = {};
        GetMenuStringA(menu, UINT(position), text, int(sizeof text), MF_BYPOSITION);
        // A byte search is enough: the second byte of a double-byte character is never a tab.
        char* tab = std::strchr(text, '\t');
        if (sub != nullptr)
        {
            // A popup item keeps its submenu only when it is given again.
            if (tab != nullptr)
            {
                *tab = 0;
                ModifyMenuA(menu, UINT(position), MF_BYPOSITION | MF_POPUP | KeptItemFlags(state),
                            reinterpret_cast<UINT_PTR>(sub), text);
            }
            StripMenuShortcuts(sub);
        }
        else if (tab != nullptr)
        {
            *tab = 0;
            // ModifyMenuA replaces the id as well, so the item's own is passed back.
            ModifyMenuA(menu, UINT(position), MF_BYPOSITION | MF_STRING | KeptItemFlags(state),
                        GetMenuItemID(menu, position), text);
        }
    }
}

void ReloadMainMenu()
{
    if (MainFrameHandle == nullptr)
        return;
    HMENU menu = LoadMenuA(AppInstance, MainMenuResource);
    if (menu == nullptr)
        return;
    // Done before the menu is attached, so the shortcuts never appear on screen.
    if (!ShowShortcuts)
        StripMenuShortcuts(menu);
    HMENU old = nullptr;
    if (MdiClientObject != nullptr && MdiClientObject->Exists())
    {
        // The MDI client must also learn which popup lists its child windows, so the menu is set
        // through it; the message returns the frame's previous menu.
        old = reinterpret_cast<HMENU>(SendMessageA(MdiClientObject->GetHwnd(), WM_MDISETMENU,
                                                   reinterpret_cast<WPARAM>(menu),
                                                   reinterpret_cast<LPARAM>(GetSubMenu(menu, WindowMenuPosition))));
    }
    else
    {
        // SetMenu does not hand back the menu it replaces, so that is fetched beforehand.
        old = GetMenu(MainFrameHandle);
        SetMenu(MainFrameHandle, menu);
    }
    // A menu detached from its window is no longer destroyed along with it, so it is released
    // here.
    if (old != nullptr && old != menu)
        DestroyMenu(old);
    DrawMenuBar(MainFrameHandle);
    // The loaded menu has just its resource items, so the lists are appended again; the static
    // counts taken earlier are reused.
    RebuildDynamicMenusIfStarted();
}
