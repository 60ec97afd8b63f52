#pragma once
// PLACEHOLDER until the text-file dialogs are built: the question what to do with a file that
// is not a document, asked through the message box: Yes makes an untitled document of it (358,
// the dialog's checked choice), No leaves it a text file (359), Cancel answers 0.

class TextIn
{
public:
    explicit TextIn(const char* message) : message_(message) {}
    int RunModal();

private:
    const char* message_;
};
