/*
 * Offers the fill patterns as radio buttons and translates between button ids and pattern numbers
 * through one table. The pattern follows each click at once, so GetPattern alone does not tell
 * whether the dialog was confirmed.
 */
#include "shell/FillPatternDialog.h"

namespace {

// By radio, from 368: white, the greys and black, then the hatchings.
constexpr int RadioPatterns[] = {0, 1, 2, 3, 4, 16, 17, 21, 19, 20, 18};

} // namespace

// The id must lie in 368 to 378, as nothing checks it here: 373 is index 5, pattern 16.
int FillPatternOfRadio(int radio)
{
    return RadioPatterns[radio - FirstFillPatternRadio];
}

int RadioOfFillPattern(int pattern)
{
    for (int radio = FirstFillPatternRadio; radio <= LastFillPatternRadio; ++radio)
        if (FillPatternOfRadio(radio) == pattern)
            return radio;
    return 0;
}

FillPatternDialog::FillPatternDialog(int pattern) : ImeOffDialog("FillPatternDialog"), pattern_(pattern) {}

LRESULT FillPatternDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
    {
        int radio = RadioOfFillPattern(pattern_);
        // Only the button falls back; pattern_ keeps its unlisted value until a radio is clicked.
        Check(radio != 0 ? radio : FallbackFillPatternRadio);
        return 1;
    }
    case WM_COMMAND:
    {
        int id = LOWORD(wParam);
        if (id >= FirstFillPatternRadio && id <= LastFillPatternRadio)
        {
            pattern_ = FillPatternOfRadio(id);
            return 0;
        }
        return ImeOffDialog::WndProc(message, wParam, lParam);
    }
    default:
        return ImeOffDialog::WndProc(message, wParam, lParam);
    }
}
