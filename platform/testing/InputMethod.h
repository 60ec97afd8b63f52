#pragma once
// The headless input method, driven by tests as a person drives a real one: switch it on, type a
// reading (the composition), convert it (the target clause), commit. Only tests call these.

#include "platform/win32/Ime.h"

#include <string>
#include <vector>

namespace pn::testing {

// The user switches the input method on or off (the program is told with IR_OPENCONVERT or
// IR_CLOSECONVERT).
void SwitchInputMethod(bool open);
// Only while the input method is open; false otherwise.
bool StartComposition();
// The composition as it stands (CP932); the cursor is a byte offset, -1 for the end; the bytes
// from targetBegin to targetEnd are the clause being converted (none when equal).
bool UpdateComposition(const char* text, int cursor = -1, int targetBegin = 0, int targetEnd = 0);
// Commits the given text, or the composition as it stands when null, and ends the composition.
// The result reaches the focus window when the queue is next run.
bool CommitComposition(const char* text = nullptr);
void CancelComposition();
bool IsComposing();
std::string CompositionText();

struct ImeConfigureCall {
    HWND owner;
    DWORD mode;
    std::string word;
};
std::vector<ImeConfigureCall> ImeConfigureCalls();

}  // namespace pn::testing
