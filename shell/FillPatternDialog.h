#pragma once
// The fill of the selected frames: one of eleven patterns.

#include "shell/DialogBase.h"

class FillPatternDialog : public ImeOffDialog
{
public:
    explicit FillPatternDialog(int pattern);
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    int GetPattern() const { return pattern_; }

private:
    int32_t pattern_;
};

constexpr int FirstFillPatternRadio = 368;
constexpr int LastFillPatternRadio = 378;
// The radio a pattern outside the choices opens on.
constexpr int FallbackFillPatternRadio = 377;

// The pattern a radio stands for, and the radio of a pattern (0 when none shows it).
int FillPatternOfRadio(int radio);
int RadioOfFillPattern(int pattern);
