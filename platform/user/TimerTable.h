#pragma once
// Window and thread timers on the backend's clock. A due timer yields one WM_TIMER however late
// it is retrieved; the next one falls an interval after that retrieval.

#include "platform/win32/User.h"

#include <cstdint>
#include <vector>

namespace pn::user {

class TimerTable {
public:
    static TimerTable& Get();

    UINT_PTR Set(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc, uint64_t now);
    bool Kill(HWND hwnd, UINT_PTR id);
    void KillWindow(HWND hwnd);
    // A due timer whose window passes the filter; removing it starts its next interval.
    bool TakeDue(uint64_t now, HWND filter, bool remove, MSG* out);
    bool NextDue(uint64_t* when) const;
    // Only a live timer's own procedure is ever called by DispatchMessageA.
    bool IsTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc) const;
    void Reset() { timers_.clear(); }

private:
    struct Timer {
        HWND hwnd;
        UINT_PTR id;
        UINT interval;
        TIMERPROC proc;
        uint64_t due;
    };
    std::vector<Timer> timers_;
    UINT_PTR nextThreadId_ = 0x7FFF;
};

}  // namespace pn::user
