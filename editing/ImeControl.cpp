#include "editing/ImeControl.h"

int IsImeOpen()
{
    return 0;
}

void SetImeOpen(int) {}

void SetImeSystemFontMode(int) {}
