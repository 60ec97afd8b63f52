/*
 * Routes the messages of dialog windows to the objects behind them. RunModal and ShowModeless
 * leave their object in pending and create the window; its first message binds the two and links
 * the object into the live list, where later messages find it by handle. The object leaves the
 * list at WM_NCDESTROY, after a modal run or in its destructor. Modal runs nest: the outermost one
 * disables the tool windows, and each inner one remembers the dialog outside it.
 */
#include "shell/DialogBase.h"

#include "editing/ImeControl.h"
#include "foundation/DialogNumbers.h"
#include "shell/Application.h"

namespace {

DialogBase* firstLive = nullptr;
// There is a single slot, so it has to be taken or cleared before another dialog is started.
DialogBase* pending = nullptr;
int modalDepth = 0;
DialogBase* topModal = nullptr;

} // namespace

DialogBase::DialogBase(LPCSTR templateName) : templateName_(templateName) {}

DialogBase::~DialogBase()
{
    // Otherwise a late message or the next list walk would reach a destroyed object.
    Unlink();
    if (pending == this)
        pending = nullptr;
}

void DialogBase::SetPending()
{
    pending = this;
}

void DialogBase::Unlink()
{
    // Walking the links instead of the objects removes the first entry like any other. An object
    // that is not listed is left alone, so a second call does no harm to the list.
    for (DialogBase** link = &firstLive; *link != nullptr; link = &(*link)->nextLive_)
    {
        if (*link == this)
        {
            *link = nextLive_;
            nextLive_ = nullptr;
            return;
        }
    }
}

INT_PTR DialogBase::RunModal()
{
    if (modalDepth == 0)
        EnableToolWindows(FALSE);
    DialogBase* outer = topModal;
    topModal = this;
    // An inner dialog is owned by the one outside it as long as that has a window, else by the
    // main frame.
    HWND owner = outer != nullptr && outer->GetHwnd() != nullptr ? outer->GetHwnd() : MainFrameHandle;
    ++modalDepth;
    SetPending();
    // Returns only once the dialog has ended, so the state above spans the whole run and is undone
    // below in reverse.
    INT_PTR result = DialogBoxParamA(AppInstance, templateName_, owner, DialogCallback, 0);
    // A window that never came leaves nothing to bind a later one to this object.
    if (pending == this)
        pending = nullptr;
    Unlink();
    --modalDepth;
    topModal = outer;
    if (modalDepth == 0)
        EnableToolWindows(TRUE);
    return result;
}

INT_PTR DialogBase::ShowModeless()
{
    SetPending();
    CreateDialogParamA(AppInstance, templateName_, MainFrameHandle, DialogCallback, 0);
    if (pending == this)
        pending = nullptr;
    return 0;
}

void DialogBase::End(INT_PTR result)
{
    EndDialog(GetHwnd(), result);
}

HWND DialogBase::GetItem(int id)
{
    return GetDlgItem(GetHwnd(), id);
}

int DialogBase::GetItemNumber(int id, bool* parsed)
{
    int value = 0;
    *parsed = ReadDialogInteger(GetHwnd(), id, &value);
    // A parsed -1 comes back as 65535, and 65541 as 5.
    return value & 0xFFFF;
}

void DialogBase::SetItemNumber(int id, int value)
{
    SetDlgItemInt(GetHwnd(), id, static_cast<UINT>(value), TRUE);
}

UINT DialogBase::GetItemText(int id, char* buffer, int size)
{
    return GetDlgItemTextA(GetHwnd(), id, buffer, size);
}

void DialogBase::SetItemText(int id, LPCSTR text)
{
    SetDlgItemTextA(GetHwnd(), id, text);
}

LRESULT DialogBase::SendItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendDlgItemMessageA(GetHwnd(), id, message, wParam, lParam);
}

bool DialogBase::IsChecked(int id)
{
    return SendItemMessageNoParams(id, BM_GETCHECK) == BST_CHECKED;
}

void DialogBase::Check(int id)
{
    SendItemMessageWParam(id, BM_SETCHECK, BST_CHECKED);
}

void DialogBase::MarkNumberItems(std::initializer_list<int> ids)
{
    for (int id : ids)
        ImeKeepOut(GetItem(id));
}

// Answering 1 means handled, 0 leaves the message to the system's dialog handling. Cancel ends
// with 0, not with the value of IDCANCEL.
LRESULT StdDialog::WndProc(UINT message, WPARAM wParam, LPARAM)
{
    switch (message)
    {
    case WM_INITDIALOG:
        return 1;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK)
        {
            End(IDOK);
            return 1;
        }
        if (LOWORD(wParam) == IDCANCEL)
        {
            End(0);
            return 1;
        }
        return 0;
    case WM_CLOSE:
        End(0);
        return 1;
    default:
        return 0;
    }
}

ImeGuard::ImeGuard() : wasOpen_(IsImeOpen())
{
    if (wasOpen_)
        SetImeOpen(false);
}

ImeGuard::~ImeGuard()
{
    // An IME that was closed at the start stays closed.
    if (wasOpen_)
        SetImeOpen(true);
}

INT_PTR DialogCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    return DispatchDialogMessage(window, message, wParam, lParam);
}

LRESULT DispatchDialogMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    DialogBase* dialog = firstLive;
    while (dialog != nullptr && dialog->GetHwnd() != window)
        dialog = dialog->nextLive_;
    if (dialog == nullptr)
    {
        // A window that is unknown while nothing is pending gets the default handling.
        if (pending == nullptr)
            return 0;
        dialog = pending;
        // The slot is emptied before any handler runs, so a dialog opened from inside one can use
        // it.
        pending = nullptr;
        dialog->SetHwnd(window);
        dialog->nextLive_ = firstLive;
        firstLive = dialog;
        // Centering may send messages to the window; by now the object is linked, so they find it.
        CenterWindow(dialog);
    }
    LRESULT result = dialog->WndProc(message, wParam, lParam);
    if (message == WM_NCDESTROY)
    {
        // The window is gone: its handle must not find the object again.
        dialog->Unlink();
        // The handle is cleared only if it still belongs to the window being destroyed.
        if (dialog->GetHwnd() == window)
            dialog->SetHwnd(nullptr);
    }
    return result;
}

bool IsModalDialogRunning()
{
    return modalDepth > 0;
}

DialogBase* GetTopModalDialog()
{
    return topModal;
}

DialogBase* GetFirstLiveDialog()
{
    return firstLive;
}
