#pragma once
// PLACEHOLDER until the search dialog is built: the modeless search dialog has no window yet.
#include "platform/win32/Types.h"

class PSearch
{
public:
    HWND GetHwnd() const { return nullptr; }
};

// None until start-up makes it.
inline PSearch* PSearchObject = nullptr;
