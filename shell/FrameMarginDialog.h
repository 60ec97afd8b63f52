#pragma once
// The margins of the selected frames, edited in tenths of a millimetre.

#include "shell/DialogBase.h"

class FrameMarginDialog : public ImeOffDialog
{
public:
    // In document units.
    FrameMarginDialog(int top, int bottom, int left, int right);
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // In document units; meaningful after OK.
    int GetTop() const { return ToDocument(margins_[0]); }
    int GetBottom() const { return ToDocument(margins_[1]); }
    int GetRight() const { return ToDocument(margins_[2]); }
    int GetLeft() const { return ToDocument(margins_[3]); }

private:
    static int ToDocument(int tenths) { return (tenths * 360 + 127) / 254; }
    bool AllValid() const;

    // Top, bottom, right, left, as the edits 1200 to 1203 run.
    int margins_[4];
    bool parsed_[4] = {true, true, true, true};
};

constexpr int FrameMarginTopEdit = 1200;
constexpr int FrameMarginBottomEdit = 1201;
constexpr int FrameMarginRightEdit = 1202;
constexpr int FrameMarginLeftEdit = 1203;
