/*
 * Shows a memo in a multi-line box and hands back an edited copy. Two pointers keep ownership
 * apart: text_ is what GetText gives and may belong to the caller, while ownText_ is the block
 * allocated on OK. TakeText passes that block on; otherwise the destructor frees it.
 */
#include "shell/MemoDialog.h"

#include "foundation/MemoryManager.h"

namespace {

// Every edit has the same class procedure, so one saved procedure serves all memo edits.
WNDPROC editProcedure = nullptr;

} // namespace

LRESULT MemoEditSubclassCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Enter is turned into a newline character for the edit, so the key press itself is not passed
    // on.
    if (message == WM_KEYDOWN && wParam == VK_RETURN)
        return CallWindowProcA(editProcedure, window, WM_CHAR, '\n', lParam);
    const LRESULT result = CallWindowProcA(editProcedure, window, message, wParam, lParam);
    // A memo is read from its start: the focus never selects it all.
    if (message == WM_SETFOCUS)
        CallWindowProcA(editProcedure, window, EM_SETSEL, 0, 0);
    return result;
}

MemoDialog::MemoDialog(LPCSTR templateName) : StdDialog(templateName) {}

MemoDialog::~MemoDialog()
{
    ReleaseOwnText();
}

void MemoDialog::ReleaseOwnText()
{
    if (ownText_ != nullptr)
        FreeBlock(ownText_);
    ownText_ = nullptr;
}

void MemoDialog::SetText(const char* text)
{
    // The dialog's own block must not be freed when it is the text being set, as happens on OK.
    if (text != ownText_)
        ReleaseOwnText();
    text_ = text;
    hasText_ = true;
}

char* MemoDialog::TakeText()
{
    char* taken = ownText_;
    // GetText must not go on giving a block that now belongs to the caller.
    if (text_ == ownText_)
        text_ = nullptr;
    ownText_ = nullptr;
    return taken;
}

LRESULT MemoDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
    {
        HWND edit = GetItem(MemoEditItem);
        // The limit applies to typing only: a longer memo set by the next line is still shown
        // whole.
        SendItemMessageWParam(MemoEditItem, EM_LIMITTEXT, MemoTypedLimit);
        SetItemText(MemoEditItem, text_ != nullptr ? text_ : "");
        WNDPROC previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(MemoEditSubclassCallback)));
        // If the edit already had this callback, saving it would make the callback call itself
        // without end.
        if (previous != MemoEditSubclassCallback)
            editProcedure = previous;
        return 1;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) != IDOK)
            return StdDialog::WndProc(message, wParam, lParam);
        // Enter never presses OK here: only the button itself does.
        if (HIWORD(wParam) != BN_CLICKED)
            return 1;
        {
            const int length = GetWindowTextLengthA(GetItem(MemoEditItem));
            char* edited = static_cast<char*>(AllocBlock(size_t(length) + 1));
            // Without memory the box stays open, so the edits are not lost.
            if (edited == nullptr)
                return 1;
            GetItemText(MemoEditItem, edited, length + 1);
            // The old block is freed only once the new text has been read. ownText_ is set before
            // SetText, which would otherwise not recognise the block as the dialog's own.
            ReleaseOwnText();
            ownText_ = edited;
            SetText(edited);
        }
        End(1);
        return 1;
    default:
        return StdDialog::WndProc(message, wParam, lParam);
    }
}

MemoEdit::MemoEdit(const char* memo) : MemoDialog("MemoEdit")
{
    // Only the pointer is kept, so the memo must outlive its use by the dialog.
    SetText(memo);
}
