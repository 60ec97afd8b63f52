/*
 * Fills the structure of the common dialog from the object's members and runs the open or the save
 * dialog on it. The name buffer is both the proposal and the result, so it is rewritten by a
 * choice.
 */
#include "shell/FileDialog.h"

#include "foundation/SjisText.h"
#include "shell/Application.h"
#include "shell/Settings.h"

FileDialog::FileDialog(const char* initialName, const char* filter) : filter_(filter)
{
    CopyBoundedSjis(name_, initialName != nullptr ? initialName : "", NameCapacity);
}

void FileDialog::Customize(OPENFILENAMEA*) {}

bool FileDialog::Run(bool save)
{
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = MainFrameHandle;
    dialog.hInstance = AppInstance;
    dialog.lpstrFilter = filter_;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = name_;
    dialog.nMaxFile = NameCapacity;
    dialog.lpstrTitle = title_;
    dialog.lpstrInitialDir = DocumentDirectory != nullptr && DocumentDirectory[0] != 0 ? DocumentDirectory : nullptr;
    dialog.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_ENABLESIZING;
    if (multiple_)
        dialog.Flags |= OFN_ALLOWMULTISELECT;
    if (save)
        dialog.Flags |= OFN_OVERWRITEPROMPT;
    // Called after every shared field is set, so that an override can change any of them.
    Customize(&dialog);
    return (save ? GetSaveFileNameA(&dialog) : GetOpenFileNameA(&dialog)) != FALSE;
}
