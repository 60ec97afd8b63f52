/*
 * Offers the catalog's layouts in a list and allows OK only for one with at least keptFlows_
 * flows. Init fills the list and selects the current layout; after that, each selection change
 * runs CheckSelection, which stores the choice, refreshes the details and decides whether OK is
 * enabled. The caller reads the choice from the object once the dialog has ended. List positions
 * serve directly as catalog indexes.
 */
#include "shell/ChangeLayoutDialog.h"

#include "document/LayoutCatalog.h"
#include "document/LayoutLabelIterator.h"
#include "platform/win32/Win32.h"

void FillLayoutLabels(DialogBase* dialog, int listId)
{
    // Emptying first keeps a second fill from doubling the entries. The list box must not have the
    // LBS_SORT style, or LB_ADDSTRING would break the match between position and catalog index.
    dialog->SendItemMessageNoParams(listId, LB_RESETCONTENT);
    LayoutLabelIterator labels;
    labels.Begin();
    while (const char* label = labels.NextLabel())
        dialog->SendItemMessage(listId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(label));
    labels.End();
}

ChangeLayoutDialog::ChangeLayoutDialog(Layout* currentLayout, int keptFlows, int slotCount)
    : ImeOffDialog("ChangeLayoutDialog"), keptFlows_(keptFlows), slotCount_(slotCount), currentLayout_(currentLayout)
{
}

void ChangeLayoutDialog::ShowLayoutInfo(int entry)
{
    char text[32];
    if (entry >= 0 && entry < LayoutCatalog::Count())
    {
        wsprintfA(text, "%4d", LayoutCatalog::EntryFlowCount(entry));
        SetItemText(ChosenFlowCountText, text);
        SetItemText(ChosenDocumentText, LayoutCatalog::EntryDocumentTitle(entry));
    }
    else
    {
        SetItemText(ChosenFlowCountText, "");
        SetItemText(ChosenDocumentText, "");
    }
}

void ChangeLayoutDialog::Init()
{
    FillLayoutLabels(this, LayoutList);
    const int current = LayoutCatalog::IndexOfLayout(currentLayout_);
    SendItemMessageWParam(LayoutList, LB_SETCURSEL, WPARAM(current));
    // Read back from the list because a selection that could not be made yields LB_ERR, which is
    // -1, the value for no choice.
    chosenEntry_ = int(SendItemMessageNoParams(LayoutList, LB_GETCURSEL));
    ShowLayoutInfo(chosenEntry_);
    const char* name = LayoutCatalog::EntryName(current);
    SetItemText(CurrentLayoutText, name ? name : "");
    char text[32];
    wsprintfA(text, "%d", slotCount_);
    SetItemText(SlotCountText, text);
    wsprintfA(text, "%d", keptFlows_);
    SetItemText(KeptFlowCountText, text);
}

bool ChangeLayoutDialog::CheckSelection()
{
    const LRESULT selection = SendItemMessageNoParams(LayoutList, LB_GETCURSEL);
    chosenEntry_ = selection == LB_ERR ? -1 : int(selection);
    ShowLayoutInfo(chosenEntry_);
    // With 3 kept flows, a layout of 2 is refused and one of 3 accepted. The index is tested
    // first, so no flow count is asked for -1.
    return chosenEntry_ >= 0 && LayoutCatalog::EntryFlowCount(chosenEntry_) >= keptFlows_;
}

LRESULT ChangeLayoutDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG)
    {
        Init();
        EnableWindow(GetItem(IDOK), CheckSelection());
        return 1;
    }
    if (message != WM_COMMAND)
        return ImeOffDialog::WndProc(message, wParam, lParam);
    const int id = LOWORD(wParam);
    const int notification = HIWORD(wParam);
    const bool doubleClick = id == LayoutList && notification == LBN_DBLCLK;
    if (id == LayoutList && !doubleClick)
    {
        if (notification == LBN_SELCHANGE)
            EnableWindow(GetItem(IDOK), CheckSelection());
        return 0;
    }
    if (id == IDOK || doubleClick)
    {
        // Checked again because a double click gets here even while OK is disabled. An unsuitable
        // layout then closes the dialog with 0.
        if (CheckSelection())
        {
            thisPageOnly_ = IsChecked(ThisPageOnlyCheck) ? 1 : 0;
            End(1);
        }
        else
        {
            End(0);
        }
        return 1;
    }
    return ImeOffDialog::WndProc(message, wParam, lParam);
}
