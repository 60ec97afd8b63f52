/*
 * Offers the entries of a dynamic menu in a list box and returns the value of the chosen one. Run
 * opens the dialog, WM_INITDIALOG fills the list, and ReadSelection keeps selected_ and the OK
 * button in step with it. Fill and Run must agree on the order: fixed entries first, then sorted
 * ones.
 */
#include "shell/Menu.h"

#include "platform/win32/Controls.h"
#include "shell/DynamicMenu.h"

namespace {

constexpr int CheckedState = 8;

} // namespace

Menu::Menu(LPCSTR templateName, int menuNumber, const char* caption, StateQuery query)
    : StdDialog(templateName), menuNumber_(menuNumber), menu_(FindDynamicMenu(menuNumber)), caption_(caption),
      query_(query)
{
}

void Menu::Fill()
{
    // While this is set, WndProc ignores notifications from the list, so a half-filled list is not
    // read.
    filling_ = true;
    SendItemMessage(MenuListItem, WM_SETREDRAW, FALSE, 0);
    SendItemMessageNoParams(MenuListItem, LB_RESETCONTENT);
    // Inserting at -1 appends without sorting, so this count stays equal to the line of the entry
    // just added.
    int line = 0;
    for (const std::vector<DynamicMenuEntry>* list : {&menu_->fixedEntries, &menu_->sortedEntries})
    {
        for (const DynamicMenuEntry& entry : *list)
        {
            // The raw text: in a list box an "&" is no mnemonic.
            SendItemMessage(MenuListItem, LB_INSERTSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(entry.text));
            // The query is optional. If it reports several entries as checked, the last one ends
            // up selected.
            if (query_ != nullptr && (query_(menuNumber_, entry.value) & CheckedState) != 0)
                SendItemMessage(MenuListItem, LB_SETCURSEL, WPARAM(line), 0);
            ++line;
        }
    }
    SendItemMessage(MenuListItem, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(GetItem(MenuListItem), nullptr, TRUE);
    SetWindowTextA(GetHwnd(), caption_);
    ReadSelection();
    filling_ = false;
}

void Menu::ReadSelection()
{
    LRESULT line = SendItemMessageNoParams(MenuListItem, LB_GETCURSEL);
    // No selection is kept as -1, which disables OK and keeps a double click from ending the box.
    selected_ = line == LB_ERR ? -1 : int(line);
    EnableWindow(GetItem(IDOK), selected_ >= 0);
}

LRESULT Menu::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        Fill();
        return 1;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == MenuListItem)
    {
        if (filling_)
            return 1;
        ReadSelection();
        if (HIWORD(wParam) == LBN_DBLCLK && selected_ >= 0)
            End(IDOK);
        return 1;
    }
    return StdDialog::WndProc(message, wParam, lParam);
}

int Menu::Run()
{
    // A menu that was not found is caught here, before the dialog opens and Fill would use the
    // pointer.
    if (menu_ == nullptr || RunModal() != IDOK || selected_ < 0)
        return -1;
    size_t line = size_t(selected_);
    if (line < menu_->fixedEntries.size())
        return menu_->fixedEntries[line].value;
    line -= menu_->fixedEntries.size();
    return line < menu_->sortedEntries.size() ? menu_->sortedEntries[line].value : -1;
}
