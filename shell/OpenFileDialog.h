#pragma once
// The open dialog for documents, inserted files and pictures. Opening a document previews the
// memo of the document under the cursor.

#include "shell/FileDialog.h"

#include <string>
#include <vector>

constexpr int OpenFileNameCapacity = FileDialog::NameCapacity;

class OpenFileDialog : public FileDialog
{
public:
    OpenFileDialog(const char* initialName, const char* filter, bool picture);
    // The title names what the file is chosen for.
    bool Run(bool insert);

protected:
    void Customize(OPENFILENAMEA* dialog) override;

private:
    bool picture_;
    bool insert_ = false;
};

// The procedure of the "FILEOPEN" extension.
UINT_PTR OpenFileMemoHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The read-only memo edit of the extension.
constexpr int MemoPreviewItem = 9;
constexpr char SeveralFilesMemoText[] = "複数ファイルの選択時はメモを表示できません。";

// The buffer (OpenFileNameCapacity bytes) holds the initial name and receives the choice: a path,
// or a folder and the names of several files. False for Cancel, and then the buffer is unchanged.
// In insert mode only one file can be chosen, since the caller takes the buffer as one path.
bool ChooseFileToOpen(char* buffer, const char* filter, bool insert);

// The files of such an answer in its order: the one path, or the folder joined with each name.
// Nothing past `size` bytes is read; a name that reaches the end without its zero is left out.
std::vector<std::string> ChosenPaths(const char* buffer, size_t size);
