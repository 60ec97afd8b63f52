#pragma once
// What to do with a file that is not a document: make an untitled document of it (358) or leave
// it a text file (359); 0 when cancelled.

#include "document/Document.h"
#include "shell/DialogBase.h"

class TextIn : public ImeOffDialog
{
public:
    // The box shows the message; the caller keeps it.
    explicit TextIn(const char* message);
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    const char* message_;
};

constexpr int TextInMessageItem = 357;
