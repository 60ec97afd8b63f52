#pragma once
// The bases of the dialogs that ask for one number (edit 1200) or two (edits 1200 and 1210):
// OK is enabled only while what is typed is a number the derived dialog accepts.

#include "shell/DialogBase.h"

constexpr int FirstNumberEdit = 1200;
constexpr int SecondNumberEdit = 1210;

class NumberEntryDialog : public ImeOffDialog
{
public:
    using ImeOffDialog::ImeOffDialog;

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The value is the low 16 bits of what was typed, so "-1" comes as 65535.
    virtual bool IsValid(int value) = 0;
    virtual int GetValue() const { return value_; }
    virtual void SetValue(int value);
    bool HasValue() const { return hasValue_ != 0; }

private:
    int32_t hasValue_ = 0;
    int32_t value_ = 0;
};

class TwoNumberDialog : public ImeOffDialog
{
public:
    using ImeOffDialog::ImeOffDialog;

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // which: 1 the first field, 2 the second.
    virtual bool IsValid(int value, int which) = 0;
    virtual int GetFirstValue() const { return firstValue_; }
    virtual int GetSecondValue() const { return secondValue_; }
    virtual void SetValues(int first, int second);
    bool HasValues() const { return hasValues_ != 0; }
    bool IsOkEnabled() const { return okEnabled_ != 0; }

private:
    void ReadField(int which);
    bool FieldAccepted(int which);
    void UpdateOk();

    uint8_t okEnabled_ = 0;
    int32_t hasValues_ = 0;
    int32_t firstValue_ = 0;
    int32_t secondValue_ = 0;
    bool firstParsed_ = false;
    bool secondParsed_ = false;
};
