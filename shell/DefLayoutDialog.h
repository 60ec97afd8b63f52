#pragma once
// The name of a new layout for the current page.

#include "document/Layout.h"
#include "shell/DialogBase.h"

constexpr int LayoutNameEdit = 2400;

class DefLayoutDialog : public StdDialog
{
public:
    DefLayoutDialog() : StdDialog("DefLayoutDialog") {}

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    const char* GetName() const { return name_; }

private:
    char name_[Layout::NameSize] = {};
};

// Reads at most a layout name's bytes from the dialog's edit, never splitting a double-byte
// character.
void ReadLayoutName(DialogBase* dialog, int editId, char (&name)[Layout::NameSize]);
