#pragma once
// The list of the file dialogs: folders and files with their small pictures, one selected or,
// with LBS_EXTENDEDSEL, several (Ctrl toggles, Shift extends). It tells its parent of selection
// changes and double clicks as a list box does (LBN_SELCHANGE, LBN_DBLCLK).

#include "platform/dialogs/FileFolder.h"
#include "platform/win32/User.h"

#include <vector>

#define LBS_EXTENDEDSEL 0x0800L

namespace pn::dialogs {

class FileList {
public:
    static constexpr const char* kClassName = "PnFileList";
    static void RegisterClass();

    // New entries, none selected, shown from the top.
    static void SetEntries(HWND list, std::vector<FileFolder::Entry> entries);
    static const std::vector<FileFolder::Entry>& Entries(HWND list);
    static std::vector<int> Selected(HWND list);
    // Selects one entry only (none for -1), as a click would but without telling the parent.
    static void SelectOnly(HWND list, int index);
    // The screen rectangle of an entry's row.
    static RECT RowRect(HWND list, int index);

    static LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace pn::dialogs
