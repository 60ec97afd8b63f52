#include "editing/ImeControl.h"

namespace {

bool imeOpen = false;
bool savedOpen = false;

} // namespace

bool IsImeOpen()
{
    return imeOpen;
}

void SetImeOpen(bool open)
{
    imeOpen = open;
}

void SetImeSystemFontMode(bool) {}

void ImeAttach(HWND) {}

void ImeRelease() {}

void CloseIme()
{
    imeOpen = false;
}

void ImeNoOp() {}

void ImeSaveOpen()
{
    savedOpen = imeOpen;
}

void ImeRestoreOpen()
{
    imeOpen = savedOpen;
}

void ImeOnActivate() {}

void ImeOnDeactivate() {}
