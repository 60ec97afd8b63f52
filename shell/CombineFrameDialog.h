#pragma once
// Two flags chosen by three radios: both, the first alone, the second alone. Combining joins
// vertically neighbouring cells (first) and horizontally neighbouring ones (second); aligning,
// on its own template, makes the columns equally wide (first) and the rows equally high
// (second).

#include "shell/DialogBase.h"

class CombineFrameDialog : public ImeOffDialog
{
public:
    CombineFrameDialog() : CombineFrameDialog("CombineFrameDialog") {}
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool GetFirst() const { return first_ != 0; }
    bool GetSecond() const { return second_ != 0; }

protected:
    explicit CombineFrameDialog(LPCSTR templateName) : ImeOffDialog(templateName) {}

private:
    uint8_t first_ = 1;
    uint8_t second_ = 1;
};

class AlignFrameDialog : public CombineFrameDialog
{
public:
    AlignFrameDialog() : CombineFrameDialog("AlignFrameDialog") {}
};

constexpr int CombineBothRadio = 1200;
constexpr int CombineFirstRadio = 1201;
constexpr int CombineSecondRadio = 1202;
