/*
 * Keeps name_ in step with the edit field from the moment the dialog opens. Each notice from the
 * field copies its text into name_ and switches OK on or off; OK then leaves the last word to the
 * derived dialog's AcceptName.
 */
#include "shell/NameDialog.h"

#include "foundation/SjisText.h"
#include "platform/win32/Strings.h"

NameDialog::NameDialog(LPCSTR templateName, int editId, const char* proposed)
    : StdDialog(templateName), editId_(editId)
{
    name_[0] = '\0';
    if (proposed != nullptr)
        CopyBoundedSjis(name_, proposed, sizeof name_);
}

LRESULT NameDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG: {
        SendItemMessageWParam(editId_, EM_LIMITTEXT, NameBytes);
        // The edit's change notice rewrites the buffer, so the proposal is copied first.
        char proposal[NameBytes + 1];
        lstrcpynA(proposal, name_, sizeof proposal);
        SetItemText(editId_, proposal);
        return 1;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == editId_)
        {
            // Read with room to spare, then cut to the 32 bytes and terminating zero that name_
            // holds.
            char text[256];
            GetItemText(editId_, text, sizeof text);
            CopyBoundedSjis(name_, text, sizeof name_);
            EnableWindow(GetItem(IDOK), name_[0] != '\0');
            return 0;
        }
        if (LOWORD(wParam) == IDOK)
        {
            // Enter reaches OK even while the button is disabled.
            if (name_[0] == '\0')
            {
                MessageBeep(MB_OK);
                return 1;
            }
            // A refusal leaves the dialog open with the name still in place, so it can be changed.
            if (AcceptName())
                End(1);
            return 1;
        }
        return StdDialog::WndProc(message, wParam, lParam);
    default:
        return StdDialog::WndProc(message, wParam, lParam);
    }
}
