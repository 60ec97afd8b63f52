#pragma once
// What the window system needs of the host: a clock, a way to wait, a bell, somewhere to show
// the screen, and the host's answer to a message box. The headless backend is the default.

#include "platform/win32/User.h"

#include <cstdint>

namespace pn::backend {

class Backend {
public:
    virtual ~Backend() = default;

    // Milliseconds since the backend started.
    virtual uint64_t Now() = 0;
    // Called when the queue holds nothing to retrieve. Returns once something may have become
    // ready; false when nothing can ever arrive (no input source and no timer).
    virtual bool Wait(bool hasDeadline, uint64_t deadline) = 0;
    // Takes in what the host has ready (input, exposes), waiting for nothing: a loop that only
    // peeks at the queue stays live.
    virtual void Poll() {}
    virtual void Beep(UINT type) = 0;
    virtual void Help(HWND hwnd, LPCSTR helpFile, UINT command, ULONG_PTR data) = 0;
    virtual int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) = 0;
    // The screen's pixels changed and may be shown.
    virtual void Present() {}

    static Backend& Current();
    // The backend stays owned by the caller; null puts the headless one back.
    static void Install(Backend* backend);
};

}  // namespace pn::backend
