#pragma once
// The name of a short sentence to register in the current document. Reusing one of its names is
// asked, and only OK to the question lets the name be taken.

#include "shell/NameDialog.h"

class RegAbbDlg : public NameDialog
{
public:
    static constexpr int NameItem = 1000;

    explicit RegAbbDlg(const char* proposed) : NameDialog("RegAbbDlg", NameItem, proposed) {}
    bool AcceptName() override;
};
