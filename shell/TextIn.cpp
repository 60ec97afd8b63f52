/*
 * Shows the message with the untitled-document choice already checked, and turns the button
 * checked at OK into the dialog's result.
 */
#include "shell/TextIn.h"

TextIn::TextIn(const char* message) : ImeOffDialog("TextIn"), message_(message) {}

LRESULT TextIn::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        SetItemText(TextInMessageItem, message_);
        Check(Document::TextImportUntitled);
        return 1;
    case WM_COMMAND:
        if (LOWORD(wParam) != IDOK)
            return ImeOffDialog::WndProc(message, wParam, lParam);
        // The keep-text button is tested first; with neither button checked the result is 0, the
        // same as cancelling.
        End(IsChecked(Document::TextImportKeepText) ? Document::TextImportKeepText : IsChecked(Document::TextImportUntitled) ? Document::TextImportUntitled : 0);
        return 1;
    default:
        return ImeOffDialog::WndProc(message, wParam, lParam);
    }
}
