#pragma once
// A dialog's font and the dialog base units it gives. One formula for every dialog: the base width
// is the average width of the 52 Latin letters, the base height the font's cell height; a dialog
// unit is a quarter of the base width across and an eighth of the base height down.

#include "platform/win32/Types.h"

namespace pn::dialogs {

class DialogFont {
public:
    // Shared for the life of the process; a null face gives the system font.
    static const DialogFont* For(LPCSTR face, int pointSize);
    static const DialogFont* System();

    HFONT font = nullptr;
    int baseX = 8;
    int baseY = 16;
    bool isSystem = false;

    int ToPixelsX(int units) const;
    int ToPixelsY(int units) const;

private:
    void Measure();
};

}  // namespace pn::dialogs
