#include "shell/PennMsg.h"

#include <cstdarg>
#include <cstdio>

#include "platform/win32/Strings.h"

namespace {
constexpr UINT ButtonsMask = 0x000F;
constexpr UINT OkCancelButtons = 0x0001;
constexpr UINT YesNoCancelButtons = 0x0003;
constexpr UINT YesNoButtons = 0x0004;
constexpr int OkAnswer = 1;
constexpr int YesAnswer = 6;

MessageResponder responder = nullptr;
}  // namespace

// PLACEHOLDER until the program's own box is built. No dialog can be shown yet: the text goes to
// standard error and the answer is the first button's, the one a person most often presses.
int ShowMessage(const char* text, UINT style) {
    std::fprintf(stderr, "%s\n", text);
    if (responder) return responder(text, style);
    switch (style & ButtonsMask) {
    case YesNoCancelButtons:
    case YesNoButtons:
        return YesAnswer;
    case OkCancelButtons:
    default:
        return OkAnswer;
    }
}

int ShowMessageF(const char* format, UINT style, ...) {
    char text[256];
    va_list arguments;
    va_start(arguments, style);
    wvsprintfA(text, format, arguments);
    va_end(arguments);
    return ShowMessage(text, style);
}

MessageResponder SetMessageResponder(MessageResponder next) {
    MessageResponder previous = responder;
    responder = next;
    return previous;
}
