#pragma once
// The three paragraph indents in millimetres with one decimal: the first line's offset, the
// start indent and the end indent. Negative indents are allowed.

#include "shell/DialogBase.h"

class IndentDialog : public ImeOffDialog
{
public:
    static constexpr int FirstLineItem = 1200;
    static constexpr int StartItem = 1201;
    static constexpr int EndItem = 1202;

    // The indents in document units.
    IndentDialog(int firstLine, int start, int end);

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Tenths of a millimetre.
    int GetFirstLine() const { return firstLine_; }
    int GetStart() const { return start_; }
    int GetEnd() const { return end_; }
    int FirstLineInDocUnits() const;
    int StartInDocUnits() const;
    int EndInDocUnits() const;

private:
    void ReadValues();
    bool AreStorable() const;

    int32_t firstLine_;
    int32_t start_;
    int32_t end_;
};
