/*
 * Runs the print dialog and collects its choices. Each EN_CHANGE re-reads one edit into its
 * PrintNumberField and updates the OK button from all three, so the fields mirror the edits at any
 * time. OK then tests the range against the document's pages, and the dialog stays open if nothing
 * would print. The caller takes the choices with GetResults after the dialog ends.
 */
#include "shell/Print.h"

#include <cstdlib>
#include <initializer_list>

#include "platform/win32/Win32.h"
#include "shell/PennMsg.h"
#include "shell/PrinterDescription.h"

namespace {
constexpr const char NothingToPrintText[] = "現在の設定では、何も印刷されません。";
}

void PrintNumberField::Read(const char* text)
{
    valid = true;
    given = false;
    value = 0;
    if (!text[0])
        return;
    char* end = nullptr;
    const long number = std::strtol(text, &end, 10);
    // strtol skips a leading blank and accepts a plus sign, so both are refused here. "12a" fails
    // because end stops at the a, "-" because no digit was read, and a number too long for a long
    // because strtol clamps it beyond 32767.
    if (*end || end == text || text[0] == ' ' || text[0] == '+' || (number < 0 && !allowNegative_) || number < -32768 || number > 32767)
    {
        valid = false;
        return;
    }
    given = true;
    value = int(number);
}

Print::Print(const char* device, const char* port, bool selectionAvailable, int firstPage, int lastPage)
    : ImeOffDialog("Print"), device_(device), port_(port), selectionAvailable_(selectionAvailable), firstPage_(firstPage),
      lastPage_(lastPage)
{
}

void Print::ReadField(int id)
{
    char text[16];
    GetItemText(id, text, sizeof text);
    PrintNumberField& field = id == CopiesEdit ? copies_ : id == FromEdit ? from_ : to_;
    field.Read(text);
}

void Print::UpdateOk()
{
    bool ok = copies_.valid && from_.valid && to_.valid;
    // The order counts only when both ends are given; an empty one leaves the range open on that
    // side.
    if (ok && from_.given && to_.given && to_.value < from_.value)
        ok = false;
    EnableWindow(GetItem(IDOK), ok);
}

// Asks whether the chosen range meets the document's pages at all, not whether it lies inside
// them. For pages 1 to 10, 5 to 20 passes, while 11 to 20 or an end of 0 fails.
bool Print::CheckRange()
{
    if (selectionPages_)
        return selectionAvailable_;
    if (to_.given)
        return to_.value >= firstPage_ && (!from_.given || from_.value <= lastPage_);
    return !from_.given || from_.value <= lastPage_;
}

void Print::EnableRange(bool enable)
{
    for (int id : {FromLabel, ToLabel, FromEdit, ToEdit})
        EnableWindow(GetItem(id), enable);
}

LRESULT Print::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG: {
        MarkNumberItems({CopiesEdit, FromEdit, ToEdit});
        char printer[2 * PrinterDescription::NameCapacity + 16];
        wsprintfA(printer, "%s (%s上)", device_, port_);
        SetItemText(PrinterText, printer);
        // These limits bind typing only; a longer page number set by SetItemNumber below still
        // goes in.
        SendItemMessageWParam(CopiesEdit, EM_LIMITTEXT, 2);
        SendItemMessageWParam(FromEdit, EM_LIMITTEXT, 4);
        SendItemMessageWParam(ToEdit, EM_LIMITTEXT, 4);
        SetItemNumber(CopiesEdit, 1);
        SetItemNumber(FromEdit, firstPage_);
        SetItemNumber(ToEdit, lastPage_);
        EnableWindow(GetItem(SelectionCheck), selectionAvailable_);
        CheckDlgButton(GetHwnd(), ReverseCheck, PrintReverseOrder ? BST_CHECKED : BST_UNCHECKED);
        for (int id : {CopiesEdit, FromEdit, ToEdit})
            ReadField(id);
        UpdateOk();
        return 1;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if ((id == CopiesEdit || id == FromEdit || id == ToEdit) && HIWORD(wParam) == EN_CHANGE)
        {
            ReadField(id);
            UpdateOk();
            return 0;
        }
        if (id == SelectionCheck && HIWORD(wParam) == BN_CLICKED)
        {
            selectionPages_ = IsChecked(SelectionCheck);
            EnableRange(!selectionPages_);
            return 0;
        }
        if (id == IDOK)
        {
            selectionPages_ = IsChecked(SelectionCheck);
            if (!CheckRange())
            {
                ShowMessage(NothingToPrintText, MB_ICONEXCLAMATION);
                return 1;
            }
            // The shared order setting changes only here, so leaving the dialog any other way
            // keeps the old one.
            PrintReverseOrder = IsChecked(ReverseCheck);
            End(IDOK);
            return 1;
        }
        return ImeOffDialog::WndProc(message, wParam, lParam);
    }
    default:
        return ImeOffDialog::WndProc(message, wParam, lParam);
    }
}

// An empty field leaves 0 as its number, so the caller must look at the Empty flags first.
void Print::GetResults(PrintRange* range) const
{
    range->selectionOnly = selectionPages_;
    range->fromEmpty = !from_.given;
    range->from = from_.value;
    range->toEmpty = !to_.given;
    range->to = to_.value;
    range->copiesEmpty = !copies_.given;
    range->copies = copies_.value;
}
