#include "foundation/InternalError.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {
InternalErrorHook reportHook = nullptr;
}

InternalErrorHook SetInternalErrorHook(InternalErrorHook hook) {
    InternalErrorHook previous = reportHook;
    reportHook = hook;
    return previous;
}

// Until the internal-error dialog exists the report goes to standard error, and the caller
// goes on as after the dialog's continue button.
void ReportInternalError(const char* format, ...) {
    static const char prefix[] = "内部エラー: ";
    char text[InternalErrorTextLimit + 1];
    size_t prefixLength = std::strlen(prefix);
    std::memcpy(text, prefix, prefixLength);
    va_list arguments;
    va_start(arguments, format);
    int written = std::vsnprintf(text + prefixLength, sizeof text - prefixLength, format, arguments);
    va_end(arguments);
    if (written < 0) text[prefixLength] = '\0';
    if (reportHook != nullptr) {
        reportHook(text);
    } else {
        std::fprintf(stderr, "%s\n", text);
        std::fflush(stderr);
    }
}
