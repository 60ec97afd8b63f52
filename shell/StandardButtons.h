#pragma once
// The 37 standard buttons: a command, its pictured state, and the picture, loaded when first
// drawn and kept while cache-buttons asks.

#include "platform/win32/Types.h"

struct StandardButton
{
    const char* commandName;
    int command;
    int state; // non-zero: drawn pressed
    const char* iconBase;
    HICON icon; // none until first drawn
};

constexpr int StandardButtonCount = 37;
// The mode buttons are the first ten.
constexpr int ModeButtonCount = 10;

StandardButton* GetStandardButton(int number);
// The standard button of the command, or none.
int FindStandardButton(int command);
// The picture for the button unit: "<base>27" at unit 8, "<base>17" otherwise; none when it
// cannot be loaded.
HICON LoadStandardButtonIcon(StandardButton* button, int unit);
// After the setting cache-buttons changed, and when the unit changes.
void FreeStandardButtonIcons();
