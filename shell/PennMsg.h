#pragma once
// The program's own message box.
#include "platform/win32/Types.h"

// Shows the text with the button and icon flags of the system message box in `style` and
// answers the id of the button pressed: 1 (OK), 2 (Cancel), 6 (Yes), 7 (No).
int ShowMessage(const char* text, UINT style);
// Formats into 256 bytes first (callers keep their texts shorter).
int ShowMessageF(const char* format, UINT style, ...);

// Tests answer in place of the user: the responder sees each text with its style and gives the
// button. Answers the responder set before.
typedef int (*MessageResponder)(const char* text, UINT style);
MessageResponder SetMessageResponder(MessageResponder responder);
