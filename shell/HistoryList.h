#pragma once
// Ten texts, most recent first: the recent files, picture files and search texts.

#include "platform/win32/Types.h"

class HistoryList
{
public:
    static constexpr int SlotCount = 10;

    HistoryList() = default;
    ~HistoryList();
    HistoryList(const HistoryList&) = delete;
    HistoryList& operator=(const HistoryList&) = delete;

    void Clear();
    // Clamped to 0..9; an empty text for an empty slot.
    const char* GetAt(int index) const;
    // To the front; a text already in the list moves there instead of being added twice.
    void Push(const char* text);
    void SetModified(bool modified) { modified_ = modified; }
    bool IsModified() const { return modified_; }
    // The combo box's list becomes the non-empty slots in order.
    void FillCombo(HWND dialog, int comboId) const;

private:
    char* slots_[SlotCount] = {};
    bool modified_ = false;
};

void ClearCombo(HWND dialog, int comboId);
