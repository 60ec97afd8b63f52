#pragma once
// PLACEHOLDER until the About box is built: the box's kind and its close timer only. The box
// shown at start-up (kind 1) closes itself after five seconds; the box's own procedure, texts and
// buttons come with it.

#include "shell/DialogBase.h"

class TimerObject;

class About : public StdDialog
{
public:
    // 1 the box shown at start-up, 2 the box of help-about, 0 the development-information box.
    explicit About(int kind);
    ~About() override;

    int GetKind() const { return kind_; }
    // Only for kind 1, and only when no timer runs.
    void StartCloseTimer();
    void StopCloseTimer();
    bool HasCloseTimer() const { return closeTimer_ != nullptr; }

private:
    int32_t kind_;
    TimerObject* closeTimer_ = nullptr;
};

constexpr UINT_PTR AboutCloseTimerId = 1;
constexpr UINT AboutCloseDelay = 5000;
