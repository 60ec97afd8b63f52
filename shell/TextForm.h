#pragma once
// How the line breaks of a plain-text file become paragraphs and lines. The answer is the id of
// the chosen button, which is also the conversion's number; 0 when cancelled.

#include "document/PlainTextImport.h"
#include "shell/DialogBase.h"

class TextForm : public ImeOffDialog
{
public:
    TextForm();
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
