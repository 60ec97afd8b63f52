#pragma once
// A new name for a layout of the catalog.

#include "document/Layout.h"
#include "shell/DialogBase.h"

constexpr int RenameLayoutList = 1200;
constexpr int NewLayoutNameEdit = 1210;

class ChangeLayoutNameDialog : public StdDialog
{
public:
    ChangeLayoutNameDialog() : StdDialog("ChangeLayoutNameDialog") {}

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The catalog index chosen; -1 for none.
    int GetChosenEntry() const { return chosenEntry_; }
    const char* GetNewName() const { return newName_; }

private:
    void ShowChosenName();

    int16_t chosenEntry_ = -1;
    char newName_[Layout::NameSize] = {};
};
