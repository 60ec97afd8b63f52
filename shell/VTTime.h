#pragma once
// PLACEHOLDER until the variable-text dialogs are built: the modeless date-and-time dialog has no
// window yet.
#include "platform/win32/Types.h"

class VTTime
{
public:
    HWND GetHwnd() const { return nullptr; }
};

// None until start-up makes it.
inline VTTime* VTTimeObject = nullptr;
