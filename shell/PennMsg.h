#pragma once
// The program's own message box, and its entry points.

#include <cstdarg>

#include "shell/DialogBase.h"

class PennMsg : public ImeOffDialog
{
public:
    PennMsg(LPCSTR text, UINT style);
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FitText();
    void LayoutButtons();
    void DrawIconItem(const DRAWITEMSTRUCT* item);

    LPCSTR text_;
    UINT style_;
};

// The controls of the template "PennMsg".
constexpr int MessageTextItem = 1000;
constexpr int MessageIconItem = 1010;
constexpr int MessageFrameItem = 1020;
constexpr int MessageLineItem = 1030;

// Shows the text with the button and icon flags of the system message box in `style` and
// answers the id of the button pressed: 1 (OK), 2 (Cancel), 6 (Yes), 7 (No); Escape answers 2.
// -1 when the box cannot be made; the text then goes to standard error.
int ShowMessage(const char* text, UINT style);
// The formatted text is cut to 1023 bytes, never inside a double-byte character.
int ShowMessageF(const char* format, UINT style, ...);
int ShowMessageV(const char* format, UINT style, va_list arguments);

// Formats with the Win32 conversions into `size` bytes, cut on a character boundary.
void FormatBoundedSjis(char* buffer, int size, const char* format, va_list arguments);

// A seam for tests whose code shows a message but has no window to show it in: the responder
// sees each text with its style and gives the button, and no box is shown. Answers the responder
// set before; none (the default) shows the box.
typedef int (*MessageResponder)(const char* text, UINT style);
MessageResponder SetMessageResponder(MessageResponder responder);
