#pragma once
// Keyboard input of a document window turned into character codes: Shift-JIS lead and trail
// bytes paired, a typed CR made a line feed, the input method's result strings collected, and
// the two-key European compose. Also the delete commands, each one undo group.
#include "foundation/CharCode.h"
#include "platform/win32/Types.h"

class EditController;

class TypingHandler
{
public:
    explicit TypingHandler(EditController* editor) : editor_(editor) {}
    TypingHandler(const TypingHandler&) = delete;
    TypingHandler& operator=(const TypingHandler&) = delete;

    // WM_CHAR and WM_IME_REPORT; 1 when an IR_STRING result was taken, else 0.
    LRESULT CharInput(UINT message, WPARAM wParam, LPARAM lParam);
    int Command(int id, int code);
    void Delete(int id);
    void InsertTyped(const CharCode* codes, int count);

private:
    void TypedChar(WPARAM wParam, LPARAM lParam);
    void CollectedChar(WPARAM wParam);
    // True when an IR_STRING result was taken.
    bool ImeReport(WPARAM wParam, LPARAM lParam);
    void InsertOne(CharCode code);
    // The compose result for the key: a code, 0 when the key was kept as the first, -1 when the
    // pair failed.
    int ComposeKey(BYTE key);

    EditController* editor_;
    BYTE pendingLead_ = 0;
    bool imeStringEnded_ = false;
};

// Set when the input method reported that conversion opened.
bool ImeConversionOpened();
// The program-wide collection and compose state back to its start (tests).
void ResetTypingState();
