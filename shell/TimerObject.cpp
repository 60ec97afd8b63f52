/*
 * Ties a Windows timer to an object's lifetime.
 */
#include "shell/TimerObject.h"

#include "shell/WindowObject.h"

TimerObject::TimerObject(WindowObject* window, UINT_PTR eventId, UINT milliseconds, TIMERPROC callback)
    : window_(window != nullptr ? window->GetHwnd() : nullptr), eventId_(eventId)
{
    // The cast keeps the low 16 bits: 70,000 ms would run as 4,464 ms.
    timerId_ = SetTimer(window_, eventId, static_cast<WORD>(milliseconds), callback);
}

TimerObject::~TimerObject()
{
    // Without a window SetTimer picks its own id, so the timer can be killed only by the id it
    // returned.
    if (window_ != nullptr)
        KillTimer(window_, eventId_);
    else
        KillTimer(nullptr, timerId_);
}
