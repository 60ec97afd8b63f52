#include "shell/OpenFileDialog.h"

#include <cstring>

#include "platform/win32/CommonDialogs.h"
#include "platform/win32/Strings.h"
#include "shell/Application.h"

bool ChooseFileToOpen(char* buffer, const char* filter, bool insert)
{
    char name[OpenFileNameCapacity];
    lstrcpynA(name, buffer, sizeof name);
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = MainFrameHandle;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name;
    dialog.nMaxFile = sizeof name;
    dialog.Flags = OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_EXPLORER;
    if (!insert)
        dialog.Flags |= OFN_ALLOWMULTISELECT;
    if (!GetOpenFileNameA(&dialog))
        return false;
    // Several names come back as the folder and each name, zero after zero: all of it is copied.
    std::memcpy(buffer, name, sizeof name);
    return true;
}
