#pragma once
// PLACEHOLDER until the bookmark name dialog is built: no dialog can be shown yet, so it is
// answered Cancel and no bookmark is made.

class SetMarkDlg
{
public:
    explicit SetMarkDlg(const char* proposedName) : name_(proposedName) {}
    // 1 for OK, 0 for Cancel.
    int RunModal() { return 0; }
    const char* GetName() const { return name_; }

private:
    const char* name_;
};
