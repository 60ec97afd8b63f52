/*
 * Shows or hides headers on all pages and on one page, and takes the start page. Initialization
 * writes the constructor's values to the controls; later commands copy them back into the members
 * and switch OK on or off by whether the start page can be read. OK reads everything once more
 * before closing.
 */
#include "shell/HeaderDialog.h"

#include "foundation/DialogNumbers.h"
#include "platform/win32/Win32.h"

#include <cstdint>

namespace {

// The start page as typed, when it is a page number the document can keep (16 bits, not
// negative); any other text is refused rather than stored wrapped.
bool ReadStartPage(HWND dialog, int item, int* page)
{
    // 65535 passes; 65536 is refused, since it would become 0 in 16 bits.
    return ReadDialogInteger(dialog, item, page) && *page >= 0 && *page <= UINT16_MAX;
}

} // namespace

HeaderDialog::HeaderDialog(bool all, bool thisPage, int startPage)
    : ImeOffDialog("HeaderDialog"), all_(all ? 1 : 0), this_(thisPage ? 1 : 0), startPage_(uint16_t(startPage))
{
}

void HeaderDialog::EnableThisPageItems()
{
    const bool enable = IsChecked(AllPagesShowRadio);
    // Relies on the ids running from 1202 to 1206 without a gap.
    for (int id = ThisPageShowRadio; id <= HeaderStartLabel; ++id)
        EnableWindow(GetItem(id), enable);
}

LRESULT HeaderDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        MarkNumberItems({HeaderStartEdit});
        CheckRadioButton(GetHwnd(), AllPagesShowRadio, AllPagesHideRadio, all_ ? AllPagesShowRadio : AllPagesHideRadio);
        CheckRadioButton(GetHwnd(), ThisPageShowRadio, ThisPageHideRadio, this_ ? ThisPageShowRadio : ThisPageHideRadio);
        // The write can raise EN_CHANGE, whose handler asks the all-pages radio, so the radios are
        // marked first.
        WriteDialogInteger(GetHwnd(), HeaderStartEdit, startPage_);
        EnableThisPageItems();
        return 1;
    }
    if (message != WM_COMMAND)
        return ImeOffDialog::WndProc(message, wParam, lParam);
    const int id = LOWORD(wParam);
    if (id == AllPagesShowRadio || id == AllPagesHideRadio)
    {
        all_ = IsChecked(AllPagesShowRadio) ? 1 : 0;
        EnableThisPageItems();
        // Hidden on all pages, the start page is not read, so it cannot keep OK off.
        int value = 0;
        EnableWindow(GetItem(IDOK), !all_ || ReadStartPage(GetHwnd(), HeaderStartEdit, &value));
        return 0;
    }
    if (id == HeaderStartEdit && HIWORD(wParam) == EN_CHANGE)
    {
        all_ = IsChecked(AllPagesShowRadio) ? 1 : 0;
        if (all_)
        {
            int value = 0;
            const bool parsed = ReadStartPage(GetHwnd(), HeaderStartEdit, &value);
            EnableWindow(GetItem(IDOK), parsed);
            if (parsed)
                startPage_ = uint16_t(value);
        }
        return 0;
    }
    if (id == IDOK)
    {
        all_ = IsChecked(AllPagesShowRadio) ? 1 : 0;
        this_ = IsChecked(ThisPageShowRadio) ? 1 : 0;
        // Hidden everywhere, the edit is not read and startPage_ keeps the last number accepted.
        if (!all_)
        {
            End(IDOK);
            return 1;
        }
        int value = 0;
        if (!ReadStartPage(GetHwnd(), HeaderStartEdit, &value))
        {
            // An unusable number closes the dialog with 0 instead of IDOK.
            End(0);
            return 1;
        }
        startPage_ = uint16_t(value);
        End(IDOK);
        return 1;
    }
    return ImeOffDialog::WndProc(message, wParam, lParam);
}
