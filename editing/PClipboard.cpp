/*
 * Keeps two records of an open clipboard: the object's own state and a flag shared by the whole
 * program. Open sets both and Close clears both, while CloseClipboardIfOpen works from the flag
 * alone and so needs no object. SetData and GetData go through CheckOpen before they touch the
 * clipboard.
 */
#include "editing/PClipboard.h"

#include "foundation/InternalError.h"
#include "platform/win32/Clipboard.h"

namespace {

int clipboardOpen = 0;

} // namespace

void SetClipboardOpenFlag(int open)
{
    clipboardOpen = open;
}

int ClipboardOpenFlag()
{
    return clipboardOpen;
}

void CloseClipboardIfOpen()
{
    if (!clipboardOpen)
        return;
    // Cleared first, so a second call does nothing.
    clipboardOpen = 0;
    CloseClipboard();
}

PClipboard::~PClipboard()
{
    if (state_ == StateOpen)
        Close();
}

void PClipboard::Open(HWND window)
{
    if (state_ != StateClosed)
        ReportInternalError("Attempt to open clipboard when not closed.");
    if (OpenClipboard(window))
    {
        state_ = StateOpen;
        SetClipboardOpenFlag(1);
    }
    else
    {
        // The destructor skips a failed bracket, and a later Open on it reports an error, since it
        // expects StateClosed.
        state_ = StateFailed;
        SetClipboardOpenFlag(0);
    }
}

void PClipboard::OpenAndEmpty(HWND window)
{
    Open(window);
    if (state_ == StateOpen)
        EmptyClipboard();
}

void PClipboard::Close()
{
    if (state_ != StateOpen)
        ReportInternalError("attempt to close clipboard while in use or not open");
    SetClipboardOpenFlag(0);
    CloseClipboard();
    state_ = StateClosed;
}

bool PClipboard::CheckOpen()
{
    if (state_ == StateOpen)
        return true;
    ReportInternalError("PClipboard::Handle -- clipboard not open");
    return false;
}

void PClipboard::SetData(UINT format, HANDLE handle)
{
    if (!CheckOpen() || !handle)
        return;
    handle_ = handle;
    SetClipboardData(format, handle);
}

HANDLE PClipboard::GetData(UINT format)
{
    if (!CheckOpen())
        return nullptr;
    handle_ = GetClipboardData(format);
    return handle_;
}
