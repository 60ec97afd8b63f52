/*
 * Ends the dialog with the id of the checked line-break button, leaving messages other than
 * initialisation and OK to the base class.
 */
#include "shell/TextForm.h"

TextForm::TextForm() : ImeOffDialog("TextForm") {}

LRESULT TextForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        Check(LineBreaksToParagraphs);
        return 1;
    case WM_COMMAND:
    {
        if (LOWORD(wParam) != IDOK)
            return ImeOffDialog::WndProc(message, wParam, lParam);
        int chosen = 0;
        // Ids are tried in ascending order and the first checked one ends the search.
        for (int id = LineBreaksToParagraphs; id <= DoubleBreaksToParagraphsKeepSingle && chosen == 0; ++id)
            if (IsChecked(id))
                chosen = id;
        End(chosen);
        return 1;
    }
    default:
        return ImeOffDialog::WndProc(message, wParam, lParam);
    }
}
