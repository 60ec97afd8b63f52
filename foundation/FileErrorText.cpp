/*
 * Maps error numbers to short Japanese texts and shows the one for the current errno.
 * ErrnoShortText routes each number either to the DOS table, which falls back on a generic read or
 * write text, or to the run-time library's own texts.
 */
#include "foundation/FileErrorText.h"

#include <cerrno>

#include "shell/PennMsg.h"

namespace {

// Entry 0 is a placeholder for "no text"; DosErrorShortText replaces index 0 before it looks here.
const char* const ShortTexts[] = {
    nullptr,
    "ファイルを読めません",
    "ファイルに書き込めません",
    "書き込み禁止になっています",
    "ファイルがありません",
    "パスがありません",
    "ドライブの準備ができていません",
    "ドライブが存在しません",
    "ディスクエラーです",
    "ネットワークエラーです",
};
constexpr int CannotReadText = 1;
constexpr int CannotWriteText = 2;

// The short text of each DOS error code 0-67; 0 for none.
constexpr int ErrorCodeCount = 68;
// Filled at compile time. Codes not set here stay 0 and so get the generic text.
struct ErrorCodeIndex {
    unsigned char text[ErrorCodeCount] = {};
    constexpr ErrorCodeIndex() {
        text[2] = 4;
        text[3] = 5;
        text[11] = 8;
        text[14] = 7;
        text[18] = 3;
    }
};
constexpr ErrorCodeIndex ShortTextOfCode;

// The run-time library's error numbers that have a text of their own.
constexpr int TooManyArguments = 7;
constexpr int ExecFormatError = 8;
constexpr int InvalidArgument = 22;
constexpr int DomainError = 33;
constexpr int RangeError = 34;
constexpr int LockViolation = 36;
constexpr int LastDosMappedNumber = 18;

const char* const LockViolationText = "ロック違反です";

constexpr UINT PlainOkBox = 0;

}  // namespace

// Code 2 maps to index 4, the missing-file text. Code 5 maps to 0, and code 100 is outside the
// table, so both give index 1 when reading and 2 when writing.
const char* DosErrorShortText(int code, bool reading) {
    int index = 0;
    if (code >= 0 && code < ErrorCodeCount) index = ShortTextOfCode.text[code];
    if (index == 0) index = reading ? CannotReadText : CannotWriteText;
    return ShortTexts[index];
}

const char* CErrnoText(int errorNumber) {
    switch (errorNumber) {
    case TooManyArguments: return "長すぎる引数リスト";
    case ExecFormatError: return "exec書式エラー";
    case InvalidArgument: return "不正な引数";
    case DomainError: return "定義域エラー";
    case RangeError: return "値域エラー";
    case LockViolation: return LockViolationText;
    default: return "その他エラー";
    }
}

// The DOS range is tested first, so 7 and 8 get the texts of CErrnoText only when that is called
// directly. Zero and negative numbers end in its default text.
const char* ErrnoShortText(int errorNumber, bool reading) {
    if (errorNumber >= 1 && errorNumber <= LastDosMappedNumber) return DosErrorShortText(errorNumber, reading);
    if (errorNumber == LockViolation) return LockViolationText;
    return CErrnoText(errorNumber);
}

// errno holds the Windows numbering: the platform's run-time wrappers translate it.
void ShowErrnoError(bool reading) {
    ShowMessage(ErrnoShortText(errno, reading), PlainOkBox);
}
