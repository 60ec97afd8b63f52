#pragma once
// PLACEHOLDER until the main frame is built: the message-bar texts are formatted and kept, but no
// bar or popup shows them yet.

// The text shown last, for as long as nothing replaced it.
const char* MessageBarText();

void MessageBarPrintf(const char* format, ...);
// The text stays until another replaces it.
void MessageBarPrintfSticky(const char* format, ...);
