#include "shell/PennMsg.h"

#include <cstdarg>
#include <cstdio>

#include "platform/win32/Strings.h"
#include "platform/win32/User.h"

// PLACEHOLDER until the program's own box is built: the text also goes to standard error, and
// the platform's message box gives the answer.
int ShowMessage(const char* text, UINT style) {
    std::fprintf(stderr, "%s\n", text);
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
