/*
 * Three modal dialogs that change values held in the dialog object and leave applying them to the
 * caller. Each window procedure handles its own controls and hands other messages to its base
 * class. The text button dialog updates its record at each change, so OK has nothing left to
 * collect, and it can open the menu dialog to get a command id. Filling the fields sends change
 * notifications; a flag holds them back until the fields are complete, and one explicit check then
 * sets the OK button.
 */
#include "shell/BarDialogs.h"

#include <cstring>

#include "editing/CommandTable.h"
#include "foundation/DialogNumbers.h"
#include "foundation/SjisText.h"
#include "platform/win32/Controls.h"
#include "platform/win32/Menus.h"
#include "shell/Application.h"
#include "shell/ButtonBar.h"
#include "shell/PennMsg.h"

namespace {

// Menu items of the main menu start here; 0x1100 itself is "again", no button's command.
constexpr int FirstMenuCommand = 0x1100;

// The line of the list whose item data is the command's id, -1 when none.
int FindListLine(HWND list, int command)
{
    int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int line = 0; line < count; ++line)
    {
        if (int(SendMessageA(list, LB_GETITEMDATA, WPARAM(line), 0)) == command)
            return line;
    }
    return -1;
}

} // namespace

TextButtonDialog::TextButtonDialog(const TextButtonRecord& record) : StdDialog(TextButtonTemplate), record_(record) {}

// While filling_ is set, WndProc passes WM_COMMAND to the base class. Otherwise writing the width
// would run Validate with the height still empty.
void TextButtonDialog::Fill()
{
    filling_ = true;
    SetItemText(ButtonTextItem, record_.text);
    // 40 characters plus the terminator fill the 41 bytes of record_.text; the copy at EN_CHANGE
    // is bounded by the array's size as well.
    SendItemMessage(ButtonTextItem, EM_LIMITTEXT, 40, 0);
    WriteDialogQuarters(GetHwnd(), ButtonWidthItem, record_.width);
    WriteDialogQuarters(GetHwnd(), ButtonHeightItem, record_.height);
    if (record_.vertical)
        Check(VerticalTextItem);
    const int count = GetCommandCount();
    CommandIndex byName = GetCommandNameIndex();
    CommandIndex byDescription = GetCommandDescriptionIndex();
    for (int n = 0; n < count; ++n)
    {
        // LB_ADDSTRING returns the line where the text landed, which in a sorting list box need
        // not be n, so the id is attached to the returned line.
        LRESULT line = SendItemMessage(CommandNameListItem, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(byName[n]->name));
        SendItemMessage(CommandNameListItem, LB_SETITEMDATA, WPARAM(line), byName[n]->id);
        line = SendItemMessage(CommandDescriptionListItem, LB_ADDSTRING, 0,
                               reinterpret_cast<LPARAM>(byDescription[n]->description));
        SendItemMessage(CommandDescriptionListItem, LB_SETITEMDATA, WPARAM(line), byDescription[n]->id);
    }
    SelectCommand(record_.command);
    filling_ = false;
    // The notifications were held back, so the OK button gets its first state here.
    Validate();
}

// Keeps both lists on the same command. A command that is in neither list gives -1, which clears
// the selection. LB_SETCURSEL sends no LBN_SELCHANGE, so this does not call itself through
// WndProc.
void TextButtonDialog::SelectCommand(int command)
{
    for (int list : {CommandNameListItem, CommandDescriptionListItem})
        SendItemMessage(list, LB_SETCURSEL, WPARAM(FindListLine(GetItem(list), command)), 0);
}

// OK is enabled only for sizes from 1 to 40 that do not overlap at the button's present position,
// which comes from the bar and is not edited here. The record must therefore hold a valid bar and
// button index. Sizes in range are stored even when they overlap, but OK stays disabled then.
void TextButtonDialog::Validate()
{
    int width = 0, height = 0;
    bool valid = ReadDialogQuarters(GetHwnd(), ButtonWidthItem, &width) &&
                 ReadDialogQuarters(GetHwnd(), ButtonHeightItem, &height) && width >= 1 && width <= 40 &&
                 height >= 1 && height <= 40;
    if (valid)
    {
        const BarButton& button = record_.bar->ButtonAt(record_.button);
        valid = !record_.bar->Overlaps(button.x, button.y, width, height, record_.button);
        record_.width = width;
        record_.height = height;
    }
    EnableWindow(GetItem(IDOK), valid);
}

LRESULT TextButtonDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        MarkNumberItems({ButtonWidthItem, ButtonHeightItem});
        Fill();
        return 1;
    }
    if (message != WM_COMMAND || filling_)
        return StdDialog::WndProc(message, wParam, lParam);
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    switch (id)
    {
    case CommandNameListItem:
    case CommandDescriptionListItem:
        if (code == LBN_SELCHANGE)
        {
            // The clicked list already shows the line; SelectCommand brings the other list to the
            // same command.
            LRESULT line = SendItemMessageNoParams(id, LB_GETCURSEL);
            if (line != LB_ERR)
            {
                record_.command = int(SendItemMessage(id, LB_GETITEMDATA, WPARAM(line), 0));
                SelectCommand(record_.command);
            }
        }
        return 1;
    case FromMenuButtonItem:
    {
        MenuSelectDialog menu;
        menu.RunModal();
        // Closing the menu dialog without a choice leaves 0, which fails this test too, and the
        // record keeps its command.
        if (menu.ChosenCommand() > FirstMenuCommand)
        {
            record_.command = menu.ChosenCommand();
            SelectCommand(record_.command);
        }
        return 1;
    }
    case ButtonTextItem:
        if (code == EN_CHANGE)
        {
            char text[64] = {};
            GetItemText(ButtonTextItem, text, int(sizeof text));
            CopyBoundedSjis(record_.text, text, int(sizeof record_.text));
        }
        return 1;
    case ButtonWidthItem:
    case ButtonHeightItem:
        if (code == EN_CHANGE)
            Validate();
        return 1;
    case VerticalTextItem:
        record_.vertical = IsChecked(VerticalTextItem);
        return 1;
    case IDOK:
        End(1);
        return 1;
    case IDCANCEL:
        End(0);
        return 1;
    default:
        return StdDialog::WndProc(message, wParam, lParam);
    }
}

LRESULT MenuSelectDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG && GetMenu(GetHwnd()) == nullptr)
    {
        // The dialog's own copy of the main menu, where the template's menu was not attached;
        // the window grows by the menu bar so the text keeps its room.
        HMENU menu = LoadMenuA(AppInstance, "VizOvoMenu");
        if (menu != nullptr)
        {
            RECT before, after;
            ::GetClientRect(GetHwnd(), &before);
            SetMenu(GetHwnd(), menu);
            ::GetClientRect(GetHwnd(), &after);
            RECT window;
            GetWindowRect(GetHwnd(), &window);
            // The window grows by the client height the menu bar took: if the client area falls
            // from 200 to 180 pixels, 20 are added.
            SetWindowPos(GetHwnd(), nullptr, 0, 0, window.right - window.left,
                         window.bottom - window.top + (before.bottom - after.bottom), SWP_NOMOVE | SWP_NOZORDER);
        }
        return 1;
    }
    // Ids below 0x1100, such as IDOK and IDCANCEL, go on to the base class. 0x1100 itself does end
    // the dialog; the text button dialog then ignores it.
    if (message == WM_COMMAND && LOWORD(wParam) >= FirstMenuCommand)
    {
        chosen_ = LOWORD(wParam);
        End(IDOK);
        return 1;
    }
    return StdDialog::WndProc(message, wParam, lParam);
}

// A ribbon ignores the height argument and stays at 4 with a width of up to 40; a toolbox may be
// up to 100 in both directions. The display name is kept as a pointer, so its text must outlive
// the dialog.
BarSettingsDialog::BarSettingsDialog(bool toolbox, const char* displayName, int width, int height)
    : ImeOffDialog(toolbox ? ToolboxSettingTemplate : RibbonSettingTemplate), toolbox_(toolbox), width_(width),
      height_(toolbox ? height : 4), maximum_(toolbox ? 100 : 40), displayName_(displayName)
{
}

void BarSettingsDialog::ReadSizes()
{
    // For a ribbon the height field is not read, and the preset 4 passes the range test. A ribbon
    // width of 41 disables OK, and the members keep the last valid sizes.
    int width = 0, height = height_;
    bool valid = ReadDialogQuarters(GetHwnd(), BarWidthItem, &width) &&
                 (!toolbox_ || ReadDialogQuarters(GetHwnd(), BarHeightItem, &height)) && width >= 4 &&
                 width <= maximum_ && height >= 4 && height <= maximum_;
    if (valid)
    {
        width_ = width;
        height_ = height;
    }
    EnableWindow(GetItem(IDOK), valid);
}

LRESULT BarSettingsDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        MarkNumberItems({BarWidthItem, BarHeightItem});
        filling_ = true;
        WriteDialogQuarters(GetHwnd(), BarWidthItem, width_);
        if (toolbox_)
            WriteDialogQuarters(GetHwnd(), BarHeightItem, height_);
        filling_ = false;
        ReadSizes();
        return 1;
    }
    if (message != WM_COMMAND || filling_)
        return ImeOffDialog::WndProc(message, wParam, lParam);
    switch (LOWORD(wParam))
    {
    case BarWidthItem:
    case BarHeightItem:
        if (HIWORD(wParam) == EN_CHANGE)
            ReadSizes();
        return 1;
    case IDOK:
    case IDCANCEL:
        // OK and Cancel both end with 0, so the caller tells them apart by Result(). Width() and
        // Height() follow the fields even when the dialog is cancelled.
        result_ = LOWORD(wParam);
        End(0);
        return 1;
    case StandardLayoutButton:
    case StartupLayoutButton:
        // Refusing the question leaves the dialog open with result_ unchanged. After consent only
        // the button's id is reported; no bar is changed here.
        if (ShowMessageF("%sのボタンを%sに戻してよろしいですか? (現在のボタンは失なわれます)", MB_OKCANCEL | MB_ICONHAND,
                         displayName_, LOWORD(wParam) == StandardLayoutButton ? "標準構成" : "起動時の構成") == IDOK)
        {
            result_ = LOWORD(wParam);
            End(0);
        }
        return 1;
    default:
        return ImeOffDialog::WndProc(message, wParam, lParam);
    }
}
