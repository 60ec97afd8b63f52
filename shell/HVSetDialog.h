#pragma once
// Horizontal or vertical writing, and whether a change of direction also exchanges the frames'
// horizontal and vertical margins.

#include "shell/DialogBase.h"

// The frame margins are exchanged when the writing direction changes; kept until the program
// ends.
extern bool HVSwapMarginsFlag;

class HVSetDialog : public ImeOffDialog
{
public:
    explicit HVSetDialog(bool vertical);
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The choice; meaningful after OK.
    bool IsVertical() const { return vertical_ != 0; }

private:
    uint8_t vertical_;
};

constexpr int HVSetHorizontalRadio = 1200;
constexpr int HVSetVerticalRadio = 1201;
constexpr int HVSetSwapMarginsCheck = 1202;
