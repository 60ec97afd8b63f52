/*
 * Asks for a layout name and keeps OK disabled while the edit is empty; the accepted name stays in
 * the object for the caller.
 */
#include "shell/DefLayoutDialog.h"

#include "foundation/SjisText.h"
#include "platform/win32/Win32.h"

void ReadLayoutName(DialogBase* dialog, int editId, char (&name)[Layout::NameSize])
{
    // Larger than a name, so that CopyBoundedSjis makes the cut and not the dialog call, which
    // knows nothing of the name's limit.
    char text[4 * Layout::NameSize];
    dialog->GetItemText(editId, text, sizeof text);
    CopyBoundedSjis(name, text, Layout::NameSize);
}

LRESULT DefLayoutDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        // One byte stays free for the terminator.
        SendItemMessageWParam(LayoutNameEdit, EM_LIMITTEXT, Layout::NameSize - 1);
        SetItemText(LayoutNameEdit, name_);
        EnableWindow(GetItem(IDOK), name_[0] != 0);
        return 1;
    }
    if (message != WM_COMMAND)
        return StdDialog::WndProc(message, wParam, lParam);
    const int id = LOWORD(wParam);
    if (id == LayoutNameEdit && (HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == EN_UPDATE))
    {
        EnableWindow(GetItem(IDOK), GetWindowTextLengthA(GetItem(LayoutNameEdit)) > 0);
        return 0;
    }
    if (id == IDOK)
    {
        ReadLayoutName(this, LayoutNameEdit, name_);
        // The stored name decides here; an empty one beeps and leaves the dialog open.
        if (name_[0] == 0)
        {
            MessageBeep(0);
            return 1;
        }
        End(IDOK);
        return 1;
    }
    return StdDialog::WndProc(message, wParam, lParam);
}
