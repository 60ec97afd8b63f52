#pragma once
// The dialogs that ask for one number in edit 1200 between two bounds, whole or in tenths: the
// character size, the spacings, the tab width, the zoom and the page to go to.

#include "shell/NumberEntryDialog.h"

class NumberDialog : public ImeOffDialog
{
public:
    NumberDialog(LPCSTR templateName, int minimum, int maximum, int value);

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // 1: the value is in tenths and shown with one decimal; 0: a whole number.
    void SetDecimals(int decimals) { decimals_ = decimals; }
    int GetValue() const { return value_; }
    void ClampValue();

private:
    bool IsAccepted() const;
    void ReadValue();

    int32_t minimum_;
    int32_t maximum_;
    int32_t value_;
    int32_t decimals_ = 0;
    bool parsed_ = false;
};
