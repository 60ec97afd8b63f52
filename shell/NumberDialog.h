#pragma once
// PLACEHOLDER until the number dialogs are built: the dialog that asks for one number within
// bounds. It cannot be shown yet and answers Cancel, leaving the value as it was given.

class NumberDialog
{
public:
    NumberDialog(const char* templateName, int minimum, int maximum, int value)
        : templateName_(templateName), minimum_(minimum), maximum_(maximum), value_(value)
    {
    }
    // 1 for OK, 0 for Cancel.
    int RunModal() { return 0; }
    int GetValue() const { return value_; }
    const char* TemplateName() const { return templateName_; }
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }

private:
    const char* templateName_;
    int minimum_;
    int maximum_;
    int value_;
};
