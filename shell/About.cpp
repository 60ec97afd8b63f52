#include "shell/About.h"

#include "shell/TimerObject.h"

About::About(int kind) : StdDialog(kind == 0 ? "TolvermianAbout" : "About"), kind_(kind) {}

About::~About()
{
    StopCloseTimer();
}

void About::StartCloseTimer()
{
    if (kind_ == 1 && closeTimer_ == nullptr)
        closeTimer_ = new TimerObject(this, AboutCloseTimerId, AboutCloseDelay, nullptr);
}

void About::StopCloseTimer()
{
    delete closeTimer_;
    closeTimer_ = nullptr;
}
