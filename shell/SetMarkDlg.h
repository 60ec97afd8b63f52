#pragma once
// The name of a bookmark to set in the current document; reusing one of its names is asked.

#include "shell/NameDialog.h"

class SetMarkDlg : public NameDialog
{
public:
    static constexpr int NameItem = 2110;

    explicit SetMarkDlg(const char* proposed) : NameDialog("SetMarkDlg", NameItem, proposed) {}
    bool AcceptName() override;
};
