#pragma once
// The one channel for inconsistencies that should not happen.

// Builds "内部エラー: " followed by the printf-style text, at most 255 bytes in all, shows it
// and returns (the report's continue), so the caller goes on.
void ReportInternalError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Where reports go instead of the internal-error dialog (tests capture them here); null
// restores the dialog. Answers the previous hook.
typedef void (*InternalErrorHook)(const char* text);
InternalErrorHook SetInternalErrorHook(InternalErrorHook hook);

constexpr int InternalErrorTextLimit = 255;
