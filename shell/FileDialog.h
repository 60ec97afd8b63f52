#pragma once
// The program's wrappers over the common open and save dialogs: the name buffer, the filter, the
// title and the flags every choice of a file shares.

#include "platform/win32/CommonDialogs.h"

// Pairs of description and pattern, each ended by a zero; the compiler adds the closing zero.
constexpr char DocumentFilterList[] = "Pennarilのファイル(*.pn)\0*.pn\0テキストファイル(*.txt)\0*.txt\0"
                                      "全てのファイル(*.*)\0*.*\0Pennarilのバックアップファイル(*.pn$)\0*.pn$\0";
constexpr char InsertFileFilterList[] = "全てのファイル(*.*)\0*.*\0テキストファイル(*.txt)\0*.txt\0";
// The place of the text files in the document filter list.
constexpr DWORD TextFilterIndex = 2;

class FileDialog
{
public:
    static constexpr int NameCapacity = 261;

    // At most 260 bytes of the name are kept, never half a character.
    FileDialog(const char* initialName, const char* filter);
    virtual ~FileDialog() = default;
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;

    void SetTitle(const char* title) { title_ = title; }
    void SetMultipleSelection(bool multiple) { multiple_ = multiple; }
    // True for OK: the name then holds the chosen path, or with several files the folder and the
    // names, each ended by a zero and the list by an empty name. With multiple selection one path
    // is ended by two zeros.
    bool Run(bool save);
    const char* GetName() const { return name_; }

protected:
    virtual void Customize(OPENFILENAMEA* dialog);

private:
    char name_[NameCapacity] = {};
    const char* filter_;
    const char* title_ = nullptr;
    bool multiple_ = false;
};
