/*
 * Extends the common save dialog with a template and a hook. Customize sends the object's address
 * along in lCustData, and the hook keeps the OPENFILENAMEA pointer in DWLP_USER so that later
 * messages find the object again. The check box is filled from the text flag at the start and read
 * back when the window is destroyed.
 */
#include "shell/SaveAsDialog.h"

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "foundation/MemoryManager.h"
#include "shell/MemoDialog.h"

SaveAsDialog::SaveAsDialog(const char* initialName, const char* filter, bool saveAsText, Document* document)
    : FileDialog(initialName, filter), textFlag_(saveAsText), document_(document)
{
}

bool SaveAsDialog::Run()
{
    return FileDialog::Run(true);
}

void SaveAsDialog::Customize(OPENFILENAMEA* dialog)
{
    dialog->lpTemplateName = "SAVEAS";
    dialog->lpfnHook = SaveAsHook;
    dialog->Flags |= OFN_EXPLORER | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK;
    dialog->lCustData = reinterpret_cast<LPARAM>(this);
    // Without the text flag the filter index stays as it was set before.
    if (textFlag_)
        dialog->nFilterIndex = TextFilterIndex;
}

namespace {

SaveAsDialog* DialogOf(HWND extension)
{
    // Null until WM_INITDIALOG has stored the pointer, so callers test the result.
    const OPENFILENAMEA* dialog = reinterpret_cast<const OPENFILENAMEA*>(GetWindowLongPtrA(extension, DWLP_USER));
    return dialog != nullptr ? reinterpret_cast<SaveAsDialog*>(dialog->lCustData) : nullptr;
}

// The edited memo replaces the document's at once, whether or not the file is saved then.
void EditMemo(Document* document)
{
    // With no document there is no memo to edit, and the button only beeps.
    if (document == nullptr)
    {
        MessageBeep(MB_OK);
        return;
    }
    DocumentBody* body = document->GetBody();
    MemoEdit memo(body->GetMemo());
    if (memo.RunModal() == IDOK)
        body->ReplaceMemo(memo.GetText());
}

} // namespace

UINT_PTR SaveAsHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
    {
        // For an Explorer-style hook lParam is the OPENFILENAMEA here; it must be stored before
        // DialogOf can work.
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        SaveAsDialog* dialog = DialogOf(window);
        CheckDlgButton(window, SaveAsTextItem, dialog != nullptr && dialog->GetTextFlag() ? BST_CHECKED : BST_UNCHECKED);
        return 1;
    }
    case WM_NOTIFY:
    {
        const NMHDR* notice = reinterpret_cast<const NMHDR*>(lParam);
        const OPENFILENAMEA* dialog = reinterpret_cast<const OPENFILENAMEA*>(GetWindowLongPtrA(window, DWLP_USER));
        if (notice->code != CDN_TYPECHANGE || dialog == nullptr)
            return 0;
        // The check follows the type, never the other way round.
        CheckDlgButton(window, SaveAsTextItem, dialog->nFilterIndex == TextFilterIndex ? BST_CHECKED : BST_UNCHECKED);
        return 1;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) != SaveAsMemoItem || HIWORD(wParam) != BN_CLICKED)
            return 0;
        if (SaveAsDialog* dialog = DialogOf(window))
            EditMemo(dialog->GetDocument());
        return 1;
    // The last moment at which the check box can still be read.
    case WM_DESTROY:
        if (SaveAsDialog* dialog = DialogOf(window))
            dialog->SetTextFlag(IsDlgButtonChecked(window, SaveAsTextItem) == BST_CHECKED);
        return 1;
    default:
        return 0;
    }
}
