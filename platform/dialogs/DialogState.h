#pragma once
// What the dialog manager keeps about one dialog window beside its window data.

#include "platform/win32/Dialogs.h"

namespace pn::dialogs {

class DialogFont;

struct DialogState {
    HWND hwnd = nullptr;
    DLGPROC proc = nullptr;
    // The dialog procedure sees messages from the end of window creation on (WM_SETFONT first).
    bool procActive = false;
    const DialogFont* font = nullptr;  // the template's; gives the dialog units
    HFONT currentFont = nullptr;  // WM_SETFONT / WM_GETFONT
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    HWND savedFocus = nullptr;  // restored on activation
    int defId = 0;  // DM_SETDEFID; 0 for none set
    // What a modal loop that nothing can ever reach again ends with; without one it cancels.
    bool hasStarvedAnswer = false;
    INT_PTR starvedAnswer = 0;
};

}  // namespace pn::dialogs
