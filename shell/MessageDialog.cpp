/*
 * Edits a private copy of the message bar's settings. Opening the dialog puts the record into the
 * controls; after that each command reads all of them back, so the caller's own record stays
 * untouched.
 */
#include "shell/MessageDialog.h"

MessageDialog::MessageDialog(const MessageBarRecord& record) : ImeOffDialog("MessageDialog"), record_(record) {}

void MessageDialog::ReadControls()
{
    // The radio ids are consecutive: position 3 is control 1004. With none checked the old
    // position stays.
    for (int position = 0; position < MessageBarPositionCount; ++position)
    {
        if (IsChecked(MessageBarTopRadio + position))
        {
            record_.position = position;
            break;
        }
    }
    record_.guide = IsChecked(MessageBarGuideCheck) ? 1 : 0;
}

LRESULT MessageDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        // Checking the controls sends commands of their own; they must not read half-filled
        // controls back into the record.
        filling_ = true;
        Check(MessageBarTopRadio + record_.position);
        CheckDlgButton(GetHwnd(), MessageBarGuideCheck, record_.guide ? BST_CHECKED : BST_UNCHECKED);
        filling_ = false;
        ReadControls();
        return 1;
    case WM_COMMAND:
        // The record is read before the base class handles the command, so it is current when OK
        // is processed.
        if (!filling_)
            ReadControls();
        return ImeOffDialog::WndProc(message, wParam, lParam);
    default:
        return ImeOffDialog::WndProc(message, wParam, lParam);
    }
}
