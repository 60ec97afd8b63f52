#pragma once
// PLACEHOLDER until the number dialogs are built: no dialog can be shown yet, so a number dialog
// is answered by the responder a test installs (Cancel when none is). As the real dialog does, OK
// is accepted only with a value inside the bounds.

class NumberDialog
{
public:
    NumberDialog(const char* templateName, int minimum, int maximum, int value)
        : templateName_(templateName), minimum_(minimum), maximum_(maximum), value_(value)
    {
    }

    void SetDecimals(int decimals) { decimals_ = decimals; }
    // 1 for OK, 0 for Cancel.
    int RunModal();

    const char* GetTemplateName() const { return templateName_; }
    int GetMinimum() const { return minimum_; }
    int GetMaximum() const { return maximum_; }
    int GetValue() const { return value_; }
    void SetValue(int value) { value_ = value; }

private:
    const char* templateName_;
    int minimum_;
    int maximum_;
    int value_;
    int decimals_ = 0;
};

// The answer of later number dialogs: sets the value and returns 1 (OK) or 0 (Cancel). Returns
// the responder it replaces; null restores Cancel.
typedef int (*NumberDialogResponder)(NumberDialog* dialog);
NumberDialogResponder SetNumberDialogResponder(NumberDialogResponder responder);
