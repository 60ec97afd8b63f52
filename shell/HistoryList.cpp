/*
 * Keeps recent texts as owned strings, newest in slot 0, with the filled slots packed at the
 * front. Push reorders them or drops the oldest, and sets the modified flag when the list changes.
 */
#include "shell/HistoryList.h"

#include <cstring>

#include "foundation/MemoryManager.h"
#include "foundation/SjisText.h"
#include "platform/win32/Dialogs.h"

HistoryList::~HistoryList()
{
    Clear();
}

void HistoryList::Clear()
{
    for (char*& slot : slots_)
    {
        if (slot != nullptr)
            FreeBlock(slot);
        slot = nullptr;
    }
    modified_ = false;
}

const char* HistoryList::GetAt(int index) const
{
    if (index < 0)
        index = 0;
    if (index >= SlotCount)
        index = SlotCount - 1;
    return slots_[index] != nullptr ? slots_[index] : "";
}

void HistoryList::Push(const char* text)
{
    if (text == nullptr)
        return;
    // Without a match or an empty slot, the last slot gives way. With A, B, C held, pushing C
    // finds 2 and leaves C, A, B.
    int found = SlotCount - 1;
    for (int i = 0; i < SlotCount - 1; ++i)
    {
        if (slots_[i] == nullptr || std::strcmp(slots_[i], text) == 0)
        {
            found = i;
            break;
        }
    }
    // The text already leads, so order and flag stay.
    if (found == 0 && slots_[0] != nullptr)
        return;
    modified_ = true;
    if (slots_[found] != nullptr)
        FreeBlock(slots_[found]);
    for (int i = found; i > 0; --i)
        slots_[i] = slots_[i - 1];
    slots_[0] = DuplicateString(text);
}

void HistoryList::FillCombo(HWND dialog, int comboId) const
{
    ClearCombo(dialog, comboId);
    for (char* slot : slots_)
        if (slot != nullptr && slot[0] != 0)
            SendDlgItemMessageA(dialog, comboId, CB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(slot));
}

void ClearCombo(HWND dialog, int comboId)
{
    // A negative error result ends the loop too.
    while (SendDlgItemMessageA(dialog, comboId, CB_GETCOUNT, 0, 0) > 0)
        SendDlgItemMessageA(dialog, comboId, CB_DELETESTRING, 0, 0);
}
