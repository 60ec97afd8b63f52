#include "shell/PennMsg.h"

#include <cstdarg>

#include "platform/win32/Strings.h"
#include "platform/win32/User.h"

// PLACEHOLDER until the program's own box is built: the platform's message box shows the text
// and gives the answer.
int ShowMessage(const char* text, UINT style) {
    return MessageBoxA(nullptr, text, "Pennaril", style);
}

int ShowMessageF(const char* format, UINT style, ...) {
    char text[256];
    va_list arguments;
    va_start(arguments, style);
    wvsprintfA(text, format, arguments);
    va_end(arguments);
    return ShowMessage(text, style);
}
