#pragma once
// The dialogs that ask for a name of at most 32 bytes before something is defined under it: the
// name is proposed, an empty one is refused, and each dialog decides on OK whether the name may
// be taken (typically asking before an existing one is reused).

#include "shell/DialogBase.h"

class NameDialog : public StdDialog
{
public:
    static constexpr int NameBytes = 32;

    // Without a proposal the name starts empty.
    NameDialog(LPCSTR templateName, int editId, const char* proposed);

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // True when OK may end the dialog with the name.
    virtual bool AcceptName() = 0;

    const char* GetName() const { return name_; }

protected:
    int GetEditId() const { return editId_; }

private:
    int editId_;
    char name_[NameBytes + 1];
};
