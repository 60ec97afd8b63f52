#include "editing/ImeControl.h"

namespace {

int imeOpen = 0;

} // namespace

void ImeAttach(HWND) {}
void ImeRelease() {}

int IsImeOpen()
{
    return imeOpen;
}

void SetImeOpen(int open)
{
    imeOpen = open ? 1 : 0;
}

void CloseIme()
{
    SetImeOpen(0);
}

void ImeSaveOpen() {}
void ImeRestoreOpen() {}
void ImeOnDeactivate() {}
void ImeOnActivate() {}
void SetImeCompositionFont(HFONT) {}
void SetImeSystemFontMode(int) {}
void SetImeCompositionWindow(const RECT&, POINT, int, bool) {}
void ImeRegisterWord(const char*) {}
void ImeNoOp() {}
