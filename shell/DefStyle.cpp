/*
 * Gives the name dialog its own caption and asks before accepting a name that a style of the same
 * kind already has.
 */
#include "shell/DefStyle.h"

#include "foundation/StyleTable.h"
#include "shell/PennMsg.h"

DefStyle::DefStyle(LPCSTR caption, int kind, const char* proposed)
    : NameDialog("DefStyle", NameItem, proposed), caption_(caption), kind_(kind)
{
}

LRESULT DefStyle::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
        SetCaption(caption_);
    return NameDialog::WndProc(message, wParam, lParam);
}

bool DefStyle::AcceptName()
{
    // Stored before the question, so that after OK the caller can tell a redefinition from a new
    // style.
    existing_ = TheStyleTable.FindByName(GetName(), kind_, false);
    if (existing_ == 0)
        return true;
    if (ShowMessageF("スタイル「%s」は既に定義済みです。再定義しますか?", MB_OKCANCEL | MB_ICONQUESTION, GetName()) == IDOK)
        return true;
    // The name stays, selected, so that typing replaces it.
    SendItemMessage(NameItem, EM_SETSEL, 0, 0x7fff);
    SetFocus(GetItem(NameItem));
    return false;
}
