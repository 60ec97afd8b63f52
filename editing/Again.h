#pragma once
// The memory behind `again` and `again-reverse`: the last command with its reverse and the
// values its dialog gave, the record before it, and the last 200 typed characters. One memory
// serves every document and window.
#include "foundation/CharCode.h"

#include <cstdint>

struct AgainRecord
{
    static constexpr int ValueCount = 8;
    int32_t command;
    int32_t reverseCommand;
    int32_t values[ValueCount];
};

// The pseudo command that types the remembered text again.
constexpr int32_t CommandRepeatTypedText = 0x2401;
constexpr int AgainTextCapacity = 200;

// The router recorded the command: the old record becomes the previous one; the values stay.
void RecordAgainCommand(int32_t id);
// A command that records another id than its own, with fresh values.
void BeginAgainRecord(int32_t id);
// The command just recorded is not to be repeated: the previous record comes back.
void CancelAgainRecord();
// Ignored while a repeat runs, so the repeat keeps the reverse of the original.
void SetAgainReverseCommand(int32_t id);
void SetAgainValue(int32_t value, int slot);
int32_t GetAgainValue(int slot);
int32_t GetAgainCommand();
int32_t GetAgainReverseCommand();
void SetAgainReplaying(bool replaying);
bool IsAgainReplaying();
void ClearAgainReplay();

void AppendAgainText(const CharCode* codes, int count);
// The typed text and its length.
const CharCode* GetAgainText(int* count);
// Backspace after typing takes the last typed character back from the memory.
void DropLastAgainChar();
void ResetAgainText();

// Both records, the flag and the text back to their start-up state.
void ResetAgainState();
