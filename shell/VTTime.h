#pragma once
// The modeless date-and-time box: each of its buttons inserts one element of the date or the
// time, in the form chosen in the box, at every selection of the active document window. Done
// and the close box hide it; it keeps its form for the next time it is shown.

#include "shell/DialogBase.h"

class VTTime : public ModelessDialog
{
public:
    VTTime() : ModelessDialog("VTTime") {}

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Makes the box on first use, then brings it to the top and shows it.
    void Show();
    int GetForm() const { return form_; }

private:
    int form_ = 512;
};

// The one box, made by the application's start-up and deleted at its end.
extern VTTime* VTTimeObject;
