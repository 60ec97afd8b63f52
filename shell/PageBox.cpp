/*
 * Runs the small box over the main frame's caption that shows two numbers, either the caret's page
 * and line or values handed in through SetValues. In the page and line display its first field
 * also accepts a page to go to. The remembered values and valuesShown_ tell SetField what need not
 * be rewritten, and they let an abandoned entry be put back. Editing starts when the box is
 * activated or its field reports a command, and ends on deactivation or Cancel.
 */
#include "shell/PageBox.h"

#include "editing/ImeControl.h"
#include "foundation/DialogNumbers.h"
#include "shell/Application.h"
#include "shell/DocumentWindow.h"
#include "shell/SharedGdiResources.h"

namespace {

// Every edit has the same class procedure.
WNDPROC editProcedure = nullptr;

struct Labels
{
    const char* first;
    const char* second;
};
// Indexed by display type, so the rows must stay in the order of the type values.
const Labels LabelsOfType[] = {{"頁", "行"}, {"ｘ", "mm"}, {"mm", "％"}};

} // namespace

PageBox* GetPageBox()
{
    return PageBoxObject;
}

int PerMille(int offset, int extent)
{
    if (extent == 0)
        return 0;
    // The product is formed in 64 bits, since an offset of 3,000,000 times 1000 would overflow 32.
    // An offset of 50 in an extent of 200 gives 250.
    return int(int16_t((int64_t(offset) * 1000) / extent));
}

// Swallows mouse and keyboard input for the second field, while painting and text setting still
// reach the edit's own procedure.
LRESULT PageBoxEditSubclassCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_SETCURSOR:
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // The second field only shows.
        return 0;
    default:
        return CallWindowProcA(editProcedure, window, message, wParam, lParam);
    }
}

PageBox::PageBox() : ModelessDialog("PAGEBOX") {}

void PageBox::Place()
{
    HWND box = GetHwnd();
    if (box == nullptr || MainFrameHandle == nullptr)
        return;
    RECT frame, own;
    GetWindowRect(MainFrameHandle, &frame);
    GetWindowRect(box, &own);
    const int width = own.right - own.left;
    // In a frame 400 pixels wide, a box of 200 is still shown and one of 201 is hidden.
    if (width > (frame.right - frame.left) / 2)
    {
        ShowWindow(box, SW_HIDE);
        return;
    }
    // Counted back from the frame's right edge: with right 1000, width 200, size box 20 and frame
    // width 4, x is 735.
    const int x = frame.right - width - 3 * SystemMetrics.sizeBoxHeight - SystemMetrics.frameWidth - 1;
    const int y = frame.top + SystemMetrics.frameHeight;
    MoveWindow(box, x, y, width, SystemMetrics.captionHeight - 1, TRUE);
    Show();
}

void PageBox::Show()
{
    if (GetHwnd() == nullptr)
        return;
    // Showing the box must not take the activation from the document window, since activation
    // starts an edit.
    ShowWindow(GetHwnd(), SW_SHOWNOACTIVATE);
    InvalidateAll();
    Refresh();
}

void PageBox::UpdateEnabled()
{
    // The other displays are readouts only, so the box takes input just for page and line with a
    // document window present.
    if (GetHwnd() != nullptr)
        EnableWindow(GetHwnd(), displayType_ == CaretPageAndLine && CurrentDocumentWindow != nullptr);
}

void PageBox::Refresh()
{
    if (GetHwnd() == nullptr)
        return;
    UpdateEnabled();
    int page = 0;
    int line = 0;
    // Page and line are fetched from the caret here. The other displays keep what SetValues last
    // gave them, unless no document window is left.
    if (displayType_ == CaretPageAndLine && CurrentDocumentWindow != nullptr &&
        CurrentDocumentWindow->GetCaretLocation(&page, &line))
        SetValues(page, line);
    else if (displayType_ == CaretPageAndLine || CurrentDocumentWindow == nullptr)
        Blank();
    Update();
}

void PageBox::ForgetReadout()
{
    if (displayType_ != CaretPageAndLine)
        Blank();
}

void PageBox::SetField(int id, int oldValue, int newValue)
{
    // Equal numbers may be skipped only while they are really on screen; after Blank the fields
    // are empty although the old numbers are still remembered.
    if (valuesShown_ && oldValue == newValue)
        return;
    // The other displays take tenths, so 125 stands for 12.5.
    if (displayType_ == CaretPageAndLine)
        WriteDialogInteger(GetHwnd(), id, newValue);
    else
        WriteDialogTenths(GetHwnd(), id, newValue);
}

void PageBox::SetValues(int first, int second)
{
    if (GetHwnd() == nullptr)
        return;
    SetField(PageBoxFirstEdit, firstValue_, first);
    SetField(PageBoxSecondEdit, secondValue_, second);
    // Stored only after both SetField calls, which compare the new numbers with the old ones.
    firstValue_ = first;
    secondValue_ = second;
    valuesShown_ = true;
}

void PageBox::Blank()
{
    if (GetHwnd() == nullptr)
        return;
    SetItemText(PageBoxFirstEdit, "");
    SetItemText(PageBoxSecondEdit, "");
    valuesShown_ = false;
}

void PageBox::SetLabels(const char* first, const char* second)
{
    if (GetHwnd() == nullptr)
        return;
    SetItemText(PageBoxFirstLabel, first);
    SetItemText(PageBoxSecondLabel, second);
}

void PageBox::SetDisplayType(int type)
{
    // The range test also keeps the type a valid index for the label table below.
    if (type == displayType_ || type < CaretPageAndLine || type > PositionAndRatio)
        return;
    // Changed first, because UpdateEnabled and Refresh both go by the new type.
    displayType_ = type;
    // No value of another kind stays under the new labels.
    Blank();
    UpdateEnabled();
    SetLabels(LabelsOfType[type].first, LabelsOfType[type].second);
    Refresh();
}

void PageBox::BeginEdit()
{
    // Activation and the field's notices both come here. Only the first may take the value, or
    // half-typed text would replace the number to be restored.
    if (editing_)
        return;
    editing_ = true;
    bool parsed = false;
    firstValue_ = GetItemNumber(PageBoxFirstEdit, &parsed);
    // If the field held no number at the start, restoring will blank it.
    valuesShown_ = parsed;
}

void PageBox::EndEdit()
{
    editing_ = false;
}

bool PageBox::ReadPageNumber(int* number)
{
    return ReadDialogInteger(GetHwnd(), PageBoxFirstEdit, number);
}

void PageBox::RestoreShownValue()
{
    if (valuesShown_)
        WriteDialogInteger(GetHwnd(), PageBoxFirstEdit, firstValue_);
    else
        Blank();
}

LRESULT PageBox::WndProc(UINT message, WPARAM wParam, LPARAM)
{
    switch (message)
    {
    case WM_INITDIALOG:
    {
        MarkNumberItems({PageBoxFirstEdit, PageBoxSecondEdit});
        SendItemMessageWParam(PageBoxFirstEdit, EM_LIMITTEXT, PageBoxFirstEditLimit);
        WNDPROC previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            GetItem(PageBoxSecondEdit), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PageBoxEditSubclassCallback)));
        // Saving the callback as its own predecessor would make it call itself without end.
        if (previous != PageBoxEditSubclassCallback)
            editProcedure = previous;
        SetLabels(LabelsOfType[0].first, LabelsOfType[0].second);
        return 1;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE)
        {
            BeginEdit();
            // The input method is closed for typing digits; its earlier state is kept so that
            // deactivation reopens it only if it was open.
            imeWasOpen_ = IsImeOpen() != 0;
            SetImeOpen(false);
        }
        else if (editing_)
        {
            // Leaving the box discards what was typed but not confirmed.
            RestoreShownValue();
            EndEdit();
            if (imeWasOpen_)
                SetImeOpen(true);
        }
        return 0;
    case WM_MOUSEACTIVATE:
        // A dialog procedure passes this message's answer through DWLP_MSGRESULT; the returned 1
        // only says that it was handled.
        SetWindowLongPtrA(GetHwnd(), DWLP_MSGRESULT,
                          CurrentDocumentWindow == nullptr || displayType_ != CaretPageAndLine ? MA_NOACTIVATE : MA_ACTIVATE);
        return 1;
    case WM_SYSCOMMAND:
        return 1;
    case WM_CLOSE:
        DestroyWindow(GetHwnd());
        return 1;
    case WM_COMMAND:
    {
        const int id = LOWORD(wParam);
        if (id >= PageBoxFirstEdit && id <= 261)
        {
            BeginEdit();
            return 0;
        }
        if (id == IDOK)
        {
            int page = 0;
            // The focus moves to the document only after the jump succeeds. An unreadable number,
            // a missing document window or a refused page beeps and leaves the focus where it is.
            if (ReadPageNumber(&page) && CurrentDocumentWindow != nullptr && CurrentDocumentWindow->GoToPage(page))
                SetFocus(CurrentDocumentWindow->GetHwnd());
            else
                MessageBeep(0);
            return 1;
        }
        if (id == IDCANCEL)
        {
            // The deactivation inside SetFocus restores only while editing; editing ends after.
            if (CurrentDocumentWindow != nullptr)
            {
                // Restored before the focus moves, so the old number is back even if no
                // deactivation follows.
                RestoreShownValue();
                SetFocus(CurrentDocumentWindow->GetHwnd());
            }
            else
            {
                Blank();
                SetFocus(MainFrameHandle);
            }
            EndEdit();
            return 1;
        }
        return 0;
    }
    default:
        return 0;
    }
}
