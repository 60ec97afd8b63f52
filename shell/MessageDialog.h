#pragma once
// Where the message bar is shown, and whether the buttons' guides are shown.

#include "shell/DialogBase.h"

struct MessageBarRecord
{
    // 0 top, 1 bottom, 2 left, 3 right, 4 a popup window.
    int32_t position;
    // 1: the buttons show their guides.
    int32_t guide;
};

class MessageDialog : public ImeOffDialog
{
public:
    explicit MessageDialog(const MessageBarRecord& record);
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The record as edited; meaningful after OK.
    const MessageBarRecord& GetResult() const { return record_; }

private:
    void ReadControls();

    MessageBarRecord record_;
    bool filling_ = false;
};

constexpr int MessageBarTopRadio = 1001;
constexpr int MessageBarPositionCount = 5;
constexpr int MessageBarGuideCheck = 1007;
