#pragma once
// PLACEHOLDER until the text-file dialogs are built: the choice of the line-break conversion,
// asked through the message box: OK takes "every line break makes a paragraph" (353), Cancel
// answers 0.

class TextForm
{
public:
    int RunModal();
};
