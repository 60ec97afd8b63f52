/*
 * Shows the file dialog in its three uses and takes its answer apart. For opening a document,
 * Customize adds an extension whose hook shows the selected file's memo; pictures and inserted
 * files get the plain dialog. ChooseFileToOpen runs the dialog on the caller's buffer, and
 * ChosenPaths turns that buffer into full paths.
 */
#include "shell/OpenFileDialog.h"

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "foundation/PathName.h"
#include "platform/win32/Strings.h"

#include <cstring>
#include "shell/DialogBase.h"

OpenFileDialog::OpenFileDialog(const char* initialName, const char* filter, bool picture)
    : FileDialog(initialName, filter), picture_(picture)
{
}

bool OpenFileDialog::Run(bool insert)
{
    // Set before the base class runs, because Customize depends on it.
    insert_ = insert;
    SetTitle(picture_ ? "図形読み込み" : insert ? "ファイル挿入" : "ファイルを開く");
    return FileDialog::Run(false);
}

void OpenFileDialog::Customize(OPENFILENAMEA* dialog)
{
    if (picture_ || insert_)
        return;
    dialog->lpTemplateName = "FILEOPEN";
    dialog->lpfnHook = OpenFileMemoHook;
    dialog->Flags |= OFN_EXPLORER | OFN_ENABLETEMPLATE | OFN_ENABLEHOOK;
    dialog->lCustData = reinterpret_cast<LPARAM>(this);
}

namespace {

// The memo of the file without opening the document: nothing of it reaches the document list,
// the recent files or the document folder. Only plain files are read, since opening a pipe or a
// device would hang the dialog.
void PreviewMemo(HWND extension, const char* path)
{
    if (!IsRegularFile(path) || !FileExists(path))
        return;
    Document* document = Document::OpenForMemo(path);
    if (document == nullptr)
    {
        SetDlgItemTextA(extension, MemoPreviewItem, "");
        return;
    }
    const char* memo = document->GetBody()->GetMemo();
    SetDlgItemTextA(extension, MemoPreviewItem, memo != nullptr ? memo : "");
    // The memo comes from the document's body, so the document is deleted only after the control
    // has its text.
    delete document;
}

} // namespace

UINT_PTR OpenFileMemoHook(HWND window, UINT message, WPARAM, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        SetWindowLongPtrA(window, DWLP_USER, lParam);
        return 1;
    case WM_NOTIFY:
    {
        const NMHDR* notice = reinterpret_cast<const NMHDR*>(lParam);
        if (notice->code != CDN_SELCHANGE)
            return 0;
        char path[FileDialog::NameCapacity];
        // The hook's window is a child of the real dialog, so the parent is asked. The answer
        // counts the terminating zero; a count above the buffer size means the path did not fit,
        // and a negative one is an error.
        const LRESULT length =
            SendMessageA(GetParent(window), CDM_GETFILEPATH, sizeof path, reinterpret_cast<LPARAM>(path));
        if (length < 1 || length > LRESULT(sizeof path))
            return 1;
        // Several selected files come back as quoted names, and a quote cannot occur in a Windows
        // file name.
        if (FindCharSjis(path, '"') != nullptr)
            SetDlgItemTextA(window, MemoPreviewItem, SeveralFilesMemoText);
        else if (HasWildcards(path))
            SetDlgItemTextA(window, MemoPreviewItem, "");
        else
            PreviewMemo(window, path);
        return 1;
    }
    case WM_DESTROY:
        return 1;
    default:
        return 0;
    }
}

bool ChooseFileToOpen(char* buffer, const char* filter, bool insert)
{
    OpenFileDialog* dialog = new OpenFileDialog(buffer, filter, false);
    dialog->SetMultipleSelection(!insert);
    bool chosen;
    {
        ImeGuard ime;
        chosen = dialog->Run(insert);
    }
    // The whole capacity is copied because a multiple choice contains zeros between its names; a
    // string copy would stop after the folder.
    if (chosen)
        memcpy(buffer, dialog->GetName(), OpenFileNameCapacity);
    delete dialog;
    return chosen;
}

std::vector<std::string> ChosenPaths(const char* buffer, size_t size)
{
    std::vector<std::string> paths;
    const char* end = buffer + size;
    const size_t first = strnlen(buffer, size);
    // An empty buffer, or one without a zero in its whole size, yields no paths.
    if (first == 0 || first == size)
        return paths;
    const std::string folder(buffer, first);
    const char* name = buffer + first + 1;
    // Nothing after the first string means it is a complete path. The end is tested first, so no
    // byte beyond the buffer is read.
    if (name == end || *name == 0)
    {
        paths.push_back(folder);
        return paths;
    }
    const bool endsInSeparator = *FindFileNamePart(folder.c_str()) == 0;
    while (name < end && *name != 0)
    {
        const size_t length = strnlen(name, size_t(end - name));
        if (name + length == end)
            break;
        // Folder C:\a followed by x.txt and y.txt gives C:\a\x.txt and C:\a\y.txt.
        paths.push_back(folder + (endsInSeparator ? "" : "\\") + std::string(name, length));
        name += length + 1;
    }
    return paths;
}
