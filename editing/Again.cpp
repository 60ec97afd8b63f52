/*
 * Holds what a repeat needs in file-wide variables: the current record, the one before it, the
 * typed codes and a replay flag. Recording a command moves the current record back one step, from
 * where cancelling or a backspace can restore it. While the flag is set, typed text is not added.
 */
#include "editing/Again.h"

#include <cstring>

namespace {

AgainRecord currentRecord;
AgainRecord previousRecord;
bool replaying = false;
CharCode typedText[AgainTextCapacity];
int typedCount = 0;

bool ValidSlot(int slot)
{
    return slot >= 0 && slot < AgainRecord::ValueCount;
}

} // namespace

// The reverse starts as the command itself, until SetAgainReverseCommand names another.
void RecordAgainCommand(int32_t id)
{
    replaying = false;
    previousRecord = currentRecord;
    currentRecord.command = id;
    currentRecord.reverseCommand = id;
}

void BeginAgainRecord(int32_t id)
{
    replaying = false;
    previousRecord = currentRecord;
    currentRecord = AgainRecord{id, id, {}};
}

// Goes back one step only; a second call in a row changes nothing.
void CancelAgainRecord()
{
    currentRecord = previousRecord;
}

void SetAgainReverseCommand(int32_t id)
{
    if (!replaying)
        currentRecord.reverseCommand = id;
}

// A slot outside 0 to 7 is ignored here and reads as 0 in GetAgainValue.
void SetAgainValue(int32_t value, int slot)
{
    if (ValidSlot(slot))
        currentRecord.values[slot] = value;
}

int32_t GetAgainValue(int slot)
{
    return ValidSlot(slot) ? currentRecord.values[slot] : 0;
}

int32_t GetAgainCommand()
{
    return currentRecord.command;
}

int32_t GetAgainReverseCommand()
{
    return currentRecord.reverseCommand;
}

void SetAgainReplaying(bool flag)
{
    replaying = flag;
}

bool IsAgainReplaying()
{
    return replaying;
}

void ClearAgainReplay()
{
    replaying = false;
}

void AppendAgainText(const CharCode* codes, int count)
{
    if (replaying || count <= 0)
        return;
    // Typing after another command starts a new text.
    if (currentRecord.command != CommandRepeatTypedText)
    {
        typedCount = 0;
        currentRecord.command = CommandRepeatTypedText;
        currentRecord.reverseCommand = CommandRepeatTypedText;
    }
    const int taken = count < AgainTextCapacity ? count : AgainTextCapacity;
    // The oldest codes make room: with 190 held and 15 new, 185 are kept and 5 dropped. The ranges
    // can overlap, hence memmove.
    if (typedCount + taken > AgainTextCapacity)
    {
        const int kept = AgainTextCapacity - taken;
        memmove(typedText, typedText + typedCount - kept, kept * sizeof(CharCode));
        typedCount = kept;
    }
    memcpy(typedText + typedCount, codes + count - taken, taken * sizeof(CharCode));
    typedCount += taken;
}

const CharCode* GetAgainText(int* count)
{
    *count = typedCount;
    return typedText;
}

// Expects the deleting command to be recorded already, which puts the typing record into
// previousRecord.
void DropLastAgainChar()
{
    if (replaying || typedCount <= 0 || previousRecord.command != CommandRepeatTypedText)
        return;
    currentRecord = previousRecord;
    --typedCount;
}

// Leaves both records as they are.
void ResetAgainText()
{
    replaying = false;
    typedCount = 0;
}

void ResetAgainState()
{
    currentRecord = AgainRecord{};
    previousRecord = AgainRecord{};
    replaying = false;
    typedCount = 0;
}
