/*
 * Turns a command id into a call on the object that carries it out, and answers menu-state queries
 * along the same path. RunCommand hands the id to MainFrame::RouteCommand, which splits off system
 * ids, refuses work while a mouse button is held, replaces the again commands by the remembered id
 * and passes the rest to DispatchByFamily. There the high byte, or a range of ids, picks the
 * handler. UpdateMenuStates sends menu items' ids down this route with StateQueryCode, so a query
 * has to be answered without running the command.
 */
#include "editing/CommandRouter.h"

#include <cstring>

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "editing/Again.h"
#include "editing/CharacterCommands.h"
#include "editing/EditController.h"
#include "editing/ImeControl.h"
#include "editing/LayoutCommands.h"
#include "editing/MouseModeTable.h"
#include "editing/ParagraphCommands.h"
#include "platform/win32/Kernel.h"
#include "platform/win32/Menus.h"
#include "platform/win32/Strings.h"
#include "platform/win32/User.h"
#include "shell/Application.h"
#include "shell/Bars.h"
#include "shell/DocumentList.h"
#include "shell/DocumentWindow.h"
#include "shell/DynamicMenu.h"
#include "shell/MainFrame.h"
#include "shell/MdiClientWindow.h"
#include "shell/Settings.h"

const WinHelpRow WinHelpTable[] = {
    {0x2300, HELP_INDEX, nullptr},
    {0x2303, HELP_KEY, "Pennaril ひとめぐり"},
    {0x2304, HELP_KEY, "機能ガイド"},
    {0x2305, HELP_HELPONHELP, nullptr},
    {0x2309, HELP_KEY, "使用許諾"},
    {0, 0, nullptr},
};

namespace {

constexpr int FamilyWindowList = 0x10;
constexpr int FamilyAgain = 0x11;
constexpr int CommandAgain = 0x1100;
constexpr int CommandAgainReverse = 0x1101;
constexpr int CommandDynamicMenuItem = 0x120B;
constexpr int CommandWindowCascade = 0x1F04;
constexpr int CommandWindowTile = 0x1F05;
constexpr int CommandImeToggle = 0x2127;
constexpr int CommandNoOperation = 0x2400;

int Family(int id)
{
    // The high byte of a 16-bit id: 0x2127 gives 0x21. Higher bits are dropped.
    return (id >> 8) & 0xFF;
}

// Cascade and tile go to the main frame's MDI client; without one there is nothing to arrange.
int MdiClientCommand(int id, int code)
{
    if (!MdiClientObject)
        return RefuseCommand(IsStateQuery(code));
    return int(MdiClientObject->HandleCommand(id, code));
}

int HelpCommand(bool isQuery, int id)
{
    if (isQuery)
        return 0;
    // The row with id 0 ends the search, so an id without a row opens nothing and still answers 0.
    for (const WinHelpRow* row = WinHelpTable; row->id != 0; ++row)
        if (row->id == id)
        {
            WinHelpA(MainFrameHandle, GetHelpFilePath(), row->command, ULONG_PTR(row->key));
            break;
        }
    return 0;
}

// Expects the low four bits already cleared, as RouteSystemCommand does; with any of them set no
// case would match.
bool IsAllowedSystemCommand(int command)
{
    switch (command)
    {
    case SC_SIZE:
    case SC_MOVE:
    case SC_MINIMIZE:
    case SC_MAXIMIZE:
    case SC_NEXTWINDOW:
    case SC_PREVWINDOW:
    case SC_CLOSE:
    case SC_VSCROLL:
    case SC_HSCROLL:
    case SC_ARRANGE:
    case SC_RESTORE:
    case SC_TASKLIST:
        return true;
    default:
        return false;
    }
}

// The families that work on the active window's text and frames; none of them runs without it.
int EditingFamilyCommand(DocumentWindow* window, int id, int code, LPARAM argument)
{
    const bool isQuery = IsStateQuery(code);
    if (!window)
        return RefuseCommand(isQuery);
    EditController* editor = window->GetEditController();
    switch (Family(id))
    {
    case 0x13:
        return editor->GetCharacterCommands()->Command(id, code, argument);
    case 0x14:
        return editor->GetParagraphCommands()->Command(id, code, argument);
    case 0x15:
        return window->GetDocument()->GetLayoutCommands()->FrameCommand(id, code, argument);
    case 0x16:
        return window->GetDocument()->GetLayoutCommands()->PageCommand(id, code, argument);
    case 0x17:
        if (isQuery)
            return 0;
        editor->MoveCursor(id);
        return 0;
    default:
        // Family 0x18, the last one the caller lets in: the low byte is the size itself, so 0x180C
        // - 0x1800 asks for 12 points.
        return editor->GetCharacterCommands()->SetSizePoints(isQuery, id - 0x1800);
    }
}

// The first match wins, so the order matters: families and ranges come before the single ids, and
// the window takes what is left. Tests placed above the window check also serve commands that run
// with no window open.
int DispatchByFamily(DocumentWindow* window, int id, int code, LPARAM argument)
{
    const bool isQuery = IsStateQuery(code);
    const int family = Family(id);
    if (family == 0x12 || (family >= 0x19 && family <= 0x1E))
        return id == CommandDynamicMenuItem ? DispatchDynamicMenuCommand(isQuery, id)
                                            : RouteDynamicMenuCommand(isQuery, id);
    if (family == 0x25)
        return isQuery ? 0 : DispatchDynamicMenuCommand(isQuery, id);
    if (family >= 0x13 && family <= 0x18)
        return EditingFamilyCommand(window, id, code, argument);
    if (id == CommandWindowCascade || id == CommandWindowTile)
        return MdiClientCommand(id, code);
    if (id >= 0x1F06 && id <= 0x1F0A)
    {
        // The order follows the ids: 0x1F08 - 0x1F06 = 2 toggles DisplayParaMargin. Widening the
        // range needs an entry for each new id.
        static int* const displaySettings[] = {&DisplayFrameLine, &DisplayFrameMargin, &DisplayParaMargin,
                                               &DisplayFlowLine, &DisplayAutoLines};
        return ToggleDisplaySetting(isQuery, displaySettings[id - 0x1F06]);
    }
    if (id >= 0x1F10 && id <= 0x1F1D)
        return BarCommand(id, isQuery);
    switch (id)
    {
    case 0x2000:
    case 0x2001:
    case 0x2007:
    case 0x2008:
    case 0x200A:
    case 0x200B:
    case 0x2220:
        return HandleAppCommand(isQuery, id);
    case 0x2002:
    case 0x2003:
    case 0x2004:
    case 0x2005:
    case 0x2006:
    case 0x221D:
    case 0x221E:
    case 0x2221:
        if (!CurrentDocument)
            return RefuseCommand(isQuery);
        return CurrentDocument->HandleCommand(code, uint16_t(id));
    case 0x2100:
    case 0x2101:
    case 0x2102:
    case 0x2103:
        if (!CurrentDocument)
            return RefuseCommand(isQuery);
        return CurrentDocument->GetBody()->UndoCommand(uint16_t(id), code);
    case 0x2009:
    case 0x210A:
    case 0x210D:
    case 0x221B:
    case 0x2306:
    case 0x2308:
        return isQuery ? 0 : ToolCommand(id);
    case CommandImeToggle:
        if (!isQuery)
            SetImeOpen(!IsImeOpen());
        return 0;
    case 0x2300:
    case 0x2301:
    case 0x2302:
    case 0x2303:
    case 0x2304:
    case 0x2305:
    case 0x2307:
    case 0x2309:
        return HelpCommand(isQuery, id);
    case CommandNoOperation:
        return 0;
    default:
        break;
    }
    if (id >= 0x2119 && id <= 0x2124)
        return MouseModeCommand(id, isQuery);
    // What no test above claimed, cut and paste among them, belongs to the window.
    if (!window)
        return RefuseCommand(isQuery);
    return window->HandleCommand(id, code, argument);
}

} // namespace

bool IsStateQuery(int code)
{
    return (code & 0xFFFF) == StateQueryCode;
}

int RefuseCommand(bool isQuery)
{
    if (isQuery)
        return CommandGrayed;
    MessageBeep(MB_OK);
    return 0;
}

int MainFrame::RouteCommand(int id, int code, LPARAM argument)
{
    id &= 0xFFFF;
    // These ids leave before the mouse-button test and the again record, so neither applies to
    // them.
    if (id >= 0xF000 || id < 0x1100)
        return RouteSystemCommand(id, code, argument);
    const bool isQuery = IsStateQuery(code);
    DocumentWindow* window = CurrentDocumentWindow;
    if (window && window->IsMouseButtonHeld())
        return RefuseCommand(isQuery);
    if (Family(id) == FamilyAgain)
    {
        const int repeated = id == CommandAgain          ? GetAgainCommand()
                             : id == CommandAgainReverse ? GetAgainReverseCommand()
                                                         : 0;
        if (repeated == 0)
            return RefuseCommand(isQuery);
        // A query stops here, so the item shows enabled whenever a command is remembered, even if
        // that command itself would now be grayed.
        if (isQuery)
            return 0;
        // The replaced id is not recorded again: that would clear the replay flag at once.
        id = repeated & 0xFFFF;
        SetAgainReplaying(true);
    }
    else if (!isQuery)
    {
        // Done before the dispatch, so a command its handler then refuses is passed on as well.
        // Queries stay out, or each menu update would record the ids of its items.
        RecordAgainCommand(id);
    }
    return DispatchByFamily(window, id, code, argument);
}

int MainFrame::RouteSystemCommand(int id, int code, LPARAM argument)
{
    const bool isQuery = IsStateQuery(code);
    if (Family(id) == FamilyWindowList)
    {
        if (isQuery)
            return 0;
        DefWndProc(WM_COMMAND, WPARAM(DWORD(code) << 16 | DWORD(id)), argument);
        return 0;
    }
    if (id >= 0xF000)
    {
        // Windows uses the low four bits of a system command itself, so they are masked for the
        // test but kept in the message: 0xF012 is tested as 0xF010, SC_MOVE.
        if (!IsAllowedSystemCommand(id & 0xFFF0))
            return RefuseCommand(isQuery);
        if (isQuery)
            return 0;
        if (CurrentDocumentWindow)
            CurrentDocumentWindow->SendSystemCommand(WPARAM(DWORD(code) << 16 | DWORD(id)), argument);
        return 0;
    }
    return RefuseCommand(isQuery);
}

void MainFrame::UpdateMenuStates(HMENU menu)
{
    for (int position = GetMenuItemCount(menu) - 1; position >= 0; --position)
    {
        const UINT id = GetMenuItemID(menu, position);
        // GetMenuItemID gives -1 for an item that opens a submenu and 0 for a separator.
        // Window-list items are left alone because their query answers 0, which would clear any
        // check mark they carry.
        if (id == UINT(-1) || id == 0 || Family(int(id)) == FamilyWindowList)
            continue;
        // 0xB keeps MF_GRAYED (1), MF_DISABLED (2) and MF_CHECKED (8). The answers use the same
        // bit values, so they compare directly with the menu's own state.
        const UINT state = UINT(RouteCommand(int(id), StateQueryCode, 0)) & 0xB;
        const UINT shown = GetMenuState(menu, UINT(position), MF_BYPOSITION) & 0xB;
        // The XOR leaves only bits that differ, so an item already right is not touched: state 8
        // against shown 0 gives 8 and sets the check, 8 against 8 gives 0.
        if ((state ^ shown) & MF_CHECKED)
            CheckMenuItem(menu, UINT(position), MF_BYPOSITION | (state & MF_CHECKED));
        if ((state ^ shown) & (MF_GRAYED | MF_DISABLED))
            EnableMenuItem(menu, UINT(position), MF_BYPOSITION | (state & (MF_GRAYED | MF_DISABLED)));
    }
}

int RunCommand(int id, int code, LPARAM argument)
{
    return TheMainFrame()->RouteCommand(id, code, argument);
}

int RunCommandId(int id)
{
    return RunCommand(id, 0, 0);
}

int RunShiftCtrlVariant(int increaseId, int decreaseId)
{
    if (IsCtrlDown())
    {
        RunCommandId(decreaseId);
        return 1;
    }
    if (IsShiftDown())
    {
        RunCommandId(increaseId);
        return 1;
    }
    return 0;
}

const char* GetHelpFilePath()
{
    // One static buffer, rewritten by each call and returned to every caller. If the module name
    // cannot be read, the result is the bare file name.
    static char path[MAX_PATH];
    if (GetModuleFileNameA(nullptr, path, sizeof path) == 0)
        path[0] = 0;
    // The directory part ends after the last backslash, found by whole characters.
    char* afterSeparator = path;
    // In a double-byte code page the second byte of a character can equal a backslash; stepping
    // with CharNextA keeps it from being taken for a separator.
    for (char* at = path; *at; at = CharNextA(at))
        if (*at == '\\')
            afterSeparator = at + 1;
    *afterSeparator = 0;
    const char* name = "pn3.hlp";
    // Strictly less, to leave a byte for the NUL: the name's 7 characters fit after a directory of
    // up to 252. After a longer one the directory is returned alone.
    if (strlen(path) + strlen(name) < sizeof path)
        strcat(path, name);
    return path;
}
