#pragma once
// Whether a new section starts at the next page or at the current one.

#include "shell/DialogBase.h"

constexpr int NextPageRadio = 1200;
constexpr int PreviousPageRadio = 1210;

class NewSectionDialog : public ImeOffDialog
{
public:
    NewSectionDialog() : ImeOffDialog("NewSectionDialog") {}

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool GetAfter() const { return after_ != 0; }

private:
    int32_t after_ = 1;
};
