#pragma once
// The character form of a page number to insert: half-width digits, full-width digits or kanji
// numerals. The choice is kept for the whole run of the program, even when the box is cancelled.

#include "shell/DialogBase.h"

constexpr int FormHalfWidth = 512;
constexpr int FormFullWidth = 513;
constexpr int FormKanji = 514;

// The form chosen last.
extern int PageNumberForm;

class VTPageNo : public ImeOffDialog
{
public:
    VTPageNo() : ImeOffDialog("VTPageNo") {}
    // RunModal answers the form for OK, 0 for Cancel or closing.
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
