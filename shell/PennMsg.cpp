#include "shell/PennMsg.h"

#include <cstdio>

namespace {
constexpr UINT ButtonsMask = 0x000F;
constexpr UINT OkCancelButtons = 0x0001;
constexpr UINT YesNoCancelButtons = 0x0003;
constexpr UINT YesNoButtons = 0x0004;
constexpr int OkAnswer = 1;
constexpr int YesAnswer = 6;
}  // namespace

// No dialog can be shown yet: the text goes to standard error and the answer is the first
// button's, the one a person most often presses.
int ShowMessage(const char* text, UINT style) {
    std::fprintf(stderr, "%s\n", text);
    switch (style & ButtonsMask) {
    case YesNoCancelButtons:
    case YesNoButtons:
        return YesAnswer;
    case OkCancelButtons:
    default:
        return OkAnswer;
    }
}
