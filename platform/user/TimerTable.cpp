/*
 * Keeps one process-wide list of timers, each with an absolute due time, and turns a due entry
 * into a WM_TIMER message. Set adds or restarts an entry, TakeDue scans for one whose time has
 * come, and NextDue gives the earliest due time. The caller passes the current time in, so the
 * values given to Set and TakeDue must come from the same clock.
 */
#include "platform/user/TimerTable.h"

#include "platform/user/WindowSystem.h"

#include <algorithm>

namespace pn::user {

namespace {
// With no floor, an interval of 0 would leave a timer due again the moment it was taken, and
// TakeDue would find it on every call.
constexpr UINT kMinimumInterval = 10;
}

TimerTable& TimerTable::Get()
{
    static TimerTable table;
    return table;
}

UINT_PTR TimerTable::Set(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc, uint64_t now)
{
    if (hwnd && !WindowSystem::Get().FromHandle(hwnd)) return 0;
    UINT interval = std::max(elapse, kMinimumInterval);
    if (!hwnd) {
        // A thread timer gets an id of its own unless it names one of its existing timers.
        bool existing = id != 0 && std::any_of(timers_.begin(), timers_.end(),
                                              [&](const Timer& t) { return !t.hwnd && t.id == id; });
        // The counter starts at 0x7FFF and is raised before use, so the first id handed out is
        // 0x8000; an unknown id from the caller is replaced.
        if (!existing) id = ++nextThreadId_;
    }
    for (Timer& timer : timers_) {
        if (timer.hwnd == hwnd && timer.id == id) {
            timer.interval = interval;
            timer.proc = proc;
            // Setting a timer again restarts its wait from now.
            timer.due = now + interval;
            return id ? id : 1;
        }
    }
    timers_.push_back(Timer{hwnd, id, interval, proc, now + interval});
    // A window timer answers its own id (never 0, which would read as failure).
    return id ? id : 1;
}

bool TimerTable::Kill(HWND hwnd, UINT_PTR id)
{
    auto it = std::find_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers_.end()) return false;
    timers_.erase(it);
    return true;
}

void TimerTable::KillWindow(HWND hwnd)
{
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                  timers_.end());
}

bool TimerTable::TakeDue(uint64_t now, HWND filter, bool remove, MSG* out)
{
    WindowSystem& system = WindowSystem::Get();
    Window* filterWindow = filter ? system.FromHandle(filter) : nullptr;
    for (Timer& timer : timers_) {
        if (timer.due > now) continue;
        if (filter) {
            Window* target = system.FromHandle(timer.hwnd);
            // A filter handle that no longer names a window leaves filterWindow null, so no timer
            // passes.
            if (!target || (target != filterWindow && !(filterWindow && filterWindow->IsAncestorOf(target)))) continue;
        }
        out->hwnd = timer.hwnd;
        out->message = WM_TIMER;
        out->wParam = timer.id;
        out->lParam = reinterpret_cast<LPARAM>(timer.proc);
        // An interval of 50 due at 100 but taken at 230 is next due at 280; the missed periods are
        // dropped.
        if (remove) timer.due = now + timer.interval;
        return true;
    }
    return false;
}

bool TimerTable::NextDue(uint64_t* when) const
{
    if (timers_.empty()) return false;
    uint64_t first = timers_.front().due;
    for (const Timer& timer : timers_) first = std::min(first, timer.due);
    *when = first;
    return true;
}

bool TimerTable::IsTimerProc(HWND hwnd, UINT_PTR id, TIMERPROC proc) const
{
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const Timer& t) { return t.hwnd == hwnd && t.id == id && t.proc == proc && proc; });
}

}  // namespace pn::user
