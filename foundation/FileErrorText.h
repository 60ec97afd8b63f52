#pragma once
// Japanese short texts for file errors.

// The short text of a DOS error code 0-67; a code without one gives the generic
// "cannot read" text when reading, "cannot write" otherwise.
const char* DosErrorShortText(int code, bool reading);
// Texts of the run-time library's other error numbers (Windows numbering).
const char* CErrnoText(int errorNumber);
// A run-time error number (Windows numbering) as a short text.
const char* ErrnoShortText(int errorNumber, bool reading);
// Tells the user ErrnoShortText of the current errno in a plain OK box.
void ShowErrnoError(bool reading);
