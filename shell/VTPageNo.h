#pragma once
// PLACEHOLDER until the variable-text dialogs are built: the form of a page number, asked
// through the message box: OK takes the last form chosen (plain digits at first).

class VTPageNo
{
public:
    // 512, 513 or 514 for OK, 0 for Cancel.
    int RunModal();
};

// The form chosen last; it lasts until the program ends.
extern int PageNumberForm;
