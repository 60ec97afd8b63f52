#pragma once
// Test control of the clipboard. Only tests call these; the program never does.
#include "platform/win32/Types.h"

namespace ClipboardFaults {

// While set, OpenClipboard fails as it does when another program holds the clipboard.
void FailOpen(bool fail);
// Closes the clipboard if a test left it open, empties it and lifts FailOpen.
void Reset();

}  // namespace ClipboardFaults
