#pragma once
// PLACEHOLDER until the small setting dialogs are built: the choice of the writing direction,
// asked through the message box: Yes vertical, No horizontal, Cancel keeps it. The margin
// exchange flag keeps its value.

// The frame margins are exchanged when the writing direction changes.
extern bool HVSwapMarginsFlag;

class HVSetDialog
{
public:
    explicit HVSetDialog(bool vertical) : vertical_(vertical) {}
    // 1 for OK, 0 for Cancel.
    int RunModal();
    bool IsVertical() const { return vertical_; }

private:
    bool vertical_;
};
