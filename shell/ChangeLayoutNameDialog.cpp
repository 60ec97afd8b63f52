/*
 * Lets the user pick a catalog layout and edit its name, leaving the renaming itself to the
 * caller. Selecting an entry copies its name into the edit field, and changes in that field decide
 * whether OK is enabled. OK reads both controls afresh into the members that the getters return.
 */
#include "shell/ChangeLayoutNameDialog.h"

#include "document/LayoutCatalog.h"
#include "platform/win32/Win32.h"
#include "shell/ChangeLayoutDialog.h"
#include "shell/DefLayoutDialog.h"

void ChangeLayoutNameDialog::ShowChosenName()
{
    const LRESULT selection = SendItemMessageNoParams(RenameLayoutList, LB_GETCURSEL);
    chosenEntry_ = int16_t(selection == LB_ERR ? -1 : selection);
    const char* name = LayoutCatalog::EntryName(chosenEntry_);
    // Setting the text makes a single-line edit send EN_CHANGE, whose handler tests chosenEntry_,
    // so the index has to be stored beforehand.
    SetItemText(NewLayoutNameEdit, name ? name : "");
}

LRESULT ChangeLayoutNameDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        // Leaves one byte of the name buffer for the terminator.
        SendItemMessageWParam(NewLayoutNameEdit, EM_LIMITTEXT, Layout::NameSize - 1);
        FillLayoutLabels(this, RenameLayoutList);
        SendItemMessageWParam(RenameLayoutList, LB_SETCURSEL, 0);
        ShowChosenName();
        return 1;
    }
    if (message != WM_COMMAND)
        return StdDialog::WndProc(message, wParam, lParam);
    const int id = LOWORD(wParam);
    const int notification = HIWORD(wParam);
    if (id == RenameLayoutList)
    {
        if (notification == LBN_SELCHANGE)
            ShowChosenName();
        return 0;
    }
    if (id == NewLayoutNameEdit)
    {
        if (notification == EN_CHANGE)
            EnableWindow(GetItem(IDOK), chosenEntry_ >= 0 && GetWindowTextLengthA(GetItem(NewLayoutNameEdit)) > 0);
        return 0;
    }
    if (id == IDOK)
    {
        const LRESULT selection = SendItemMessageNoParams(RenameLayoutList, LB_GETCURSEL);
        chosenEntry_ = int16_t(selection == LB_ERR ? -1 : selection);
        ReadLayoutName(this, NewLayoutNameEdit, newName_);
        // Without a chosen layout there is nothing to rename.
        if (chosenEntry_ < 0)
        {
            MessageBeep(0);
            return 1;
        }
        // An empty name ends the dialog with 0.
        End(newName_[0] != 0 ? 1 : 0);
        return 1;
    }
    return StdDialog::WndProc(message, wParam, lParam);
}
