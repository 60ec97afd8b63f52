#pragma once
// The displayed number of the document's first page; an empty field means 0.

#include "shell/DialogBase.h"

constexpr int PageNoEdit = 1200;

class PageNoDialog : public ImeOffDialog
{
public:
    explicit PageNoDialog(int startNumber);

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int GetStartNumber() const { return startNumber_; }

private:
    // Whether the field holds a number or nothing; the value read goes to the start number.
    bool ReadStartNumber();

    uint16_t startNumber_;
};
