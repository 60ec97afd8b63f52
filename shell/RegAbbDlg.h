#pragma once
// PLACEHOLDER until the name dialogs are built: the name of a short sentence, asked through the
// message box: OK takes the proposed name, Cancel none.

class RegAbbDlg
{
public:
    explicit RegAbbDlg(const char* proposed);
    // 1 for OK, 0 for Cancel.
    int RunModal();
    const char* GetName() const { return name_; }

private:
    char name_[33];
};
