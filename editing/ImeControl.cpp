#include "editing/ImeControl.h"

namespace {

bool imeOpen = false;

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
