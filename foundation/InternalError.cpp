#include "foundation/InternalError.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "foundation/SjisText.h"
#include "shell/Crash.h"

namespace {
InternalErrorHook reportHook = nullptr;
}

InternalErrorHook SetInternalErrorHook(InternalErrorHook hook) {
    InternalErrorHook previous = reportHook;
    reportHook = hook;
    return previous;
}

// The dialog returns only when the user chose to go on.
void ReportInternalError(const char* format, ...) {
    static const char prefix[] = "内部エラー: ";
    char text[InternalErrorTextLimit + 1];
    size_t prefixLength = std::strlen(prefix);
    std::memcpy(text, prefix, prefixLength);
    va_list arguments;
    va_start(arguments, format);
    // Formatted with room to spare, then cut where a character ends.
    char formatted[1024];
    int written = std::vsnprintf(formatted, sizeof formatted, format, arguments);
    va_end(arguments);
    if (written < 0) formatted[0] = '\0';
    CopyBoundedSjis(text + prefixLength, formatted, static_cast<int>(sizeof text - prefixLength));
    if (reportHook != nullptr) {
        reportHook(text);
    } else {
        ShowInternalErrorDialog(text);
    }
}
