/*
 * Stands in for a host with a clock that moves only when told, and with records in place of
 * sounds, help and message boxes. A message loop that runs dry calls Wait, which first gives the
 * idle handler a turn and then jumps the clock to the deadline. Current falls back to this backend
 * whenever none is installed.
 */
#include "platform/backend/HeadlessBackend.h"

#include "platform/kernel/TickClock.h"

namespace pn::backend {

namespace {

Backend* installed = nullptr;

constexpr int kMaximumIdleJumps = 10000;

DWORD VirtualTicks() { return DWORD(Backend::Current().Now()); }

// The answer a user who reads nothing would give: the first button of the box.
int FirstButton(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_ABORTRETRYIGNORE: return IDABORT;
    case MB_YESNOCANCEL:
    case MB_YESNO: return IDYES;
    case MB_RETRYCANCEL: return IDRETRY;
    default: return IDOK;
    }
}

}  // namespace

Backend& Backend::Current()
{
    if (!installed) installed = &HeadlessBackend::Get();
    return *installed;
}

void Backend::Install(Backend* backend) { installed = backend; }

HeadlessBackend::HeadlessBackend() { pn::kernel::SetTickSource(&VirtualTicks); }

HeadlessBackend& HeadlessBackend::Get()
{
    static HeadlessBackend backend;
    return backend;
}

bool HeadlessBackend::Wait(bool hasDeadline, uint64_t deadline)
{
    // The test acts first: it may type, click or close the window a loop waits on.
    if (idle_ && !inIdle_) {
        // A handler that runs a message loop itself comes back into Wait; the flag keeps it from
        // being called again inside itself.
        inIdle_ = true;
        bool acted = idle_();
        inIdle_ = false;
        if (acted) {
            idleJumps_ = 0;
            return true;
        }
    }
    // Jump 10001 without other activity gives false and restarts the count, so a loop kept alive
    // by timers alone can end.
    if (!hasDeadline || ++idleJumps_ > kMaximumIdleJumps) {
        idleJumps_ = 0;
        return false;
    }
    // A deadline already passed leaves the clock where it is.
    if (deadline > clock_) clock_ = deadline;
    return true;
}

void HeadlessBackend::Beep(UINT type) { beeps_.push_back(type); }

void HeadlessBackend::Help(HWND hwnd, LPCSTR helpFile, UINT command, ULONG_PTR data)
{
    help_.push_back(HelpRecord{hwnd, helpFile ? helpFile : "", command, data});
}

int HeadlessBackend::MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type)
{
    boxes_.push_back(MessageBoxRecord{owner, text ? text : "", caption ? caption : "", type});
    return answer_ ? answer_(boxes_.back()) : FirstButton(type);
}

void HeadlessBackend::Reset()
{
    pn::kernel::SetTickSource(&VirtualTicks);
    clock_ = 0;
    idleJumps_ = 0;
    idle_ = nullptr;
    answer_ = nullptr;
    beeps_.clear();
    help_.clear();
    boxes_.clear();
}

}  // namespace pn::backend
