#pragma once
// Whether the bars can be customised with the mouse.

#include "shell/DialogBase.h"

class ScreenCust : public ImeOffDialog
{
public:
    explicit ScreenCust(bool customizable);
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // Follows the check box at once; the caller uses it only after OK.
    bool IsCustomizable() const { return customizable_ != 0; }

private:
    uint8_t customizable_;
};

constexpr int ScreenCustEnableCheck = 1200;
