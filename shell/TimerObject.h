#pragma once
// A window timer that lives as long as the object: deleting it kills the timer.

#include "platform/win32/User.h"

class WindowObject;

class TimerObject
{
public:
    // The interval is passed on as a 16-bit value, so at most 65,535 ms.
    TimerObject(WindowObject* window, UINT_PTR eventId, UINT milliseconds, TIMERPROC callback);
    ~TimerObject();
    TimerObject(const TimerObject&) = delete;
    TimerObject& operator=(const TimerObject&) = delete;

    UINT_PTR GetTimerId() const { return timerId_; }

private:
    HWND window_;
    UINT_PTR timerId_;
    UINT_PTR eventId_;
};
