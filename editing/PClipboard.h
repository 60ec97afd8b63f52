#pragma once
// The program's hold on the system clipboard: one open-close bracket on the stack, which reports
// misuse (opening twice, closing or using it while not open) as an internal error and goes on.
#include "platform/win32/Types.h"

class PClipboard
{
public:
    static constexpr int StateClosed = 0;
    static constexpr int StateOpen = 1;
    static constexpr int StateFailed = 4;

    PClipboard() = default;
    // A bracket left open is closed.
    ~PClipboard();
    PClipboard(const PClipboard&) = delete;
    PClipboard& operator=(const PClipboard&) = delete;

    // The caller checks for StateFailed and then does nothing more.
    void Open(HWND window);
    void OpenAndEmpty(HWND window);
    void Close();
    // The clipboard takes the handle over; a null handle does nothing.
    void SetData(UINT format, HANDLE handle);
    // The handle stays the clipboard's.
    HANDLE GetData(UINT format);

    int State() const { return state_; }
    HANDLE LastHandle() const { return handle_; }

private:
    bool CheckOpen();

    int state_ = StateClosed;
    HANDLE handle_ = nullptr;
};

// 1 while the program holds the clipboard open, else 0.
void SetClipboardOpenFlag(int open);
int ClipboardOpenFlag();
// At exit: a clipboard the program left open is closed.
void CloseClipboardIfOpen();
