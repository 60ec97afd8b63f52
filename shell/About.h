#pragma once
// The About box (shown at start-up, closing itself after five seconds, or by the help command)
// and the development-information box.

#include "shell/DialogBase.h"

class TimerObject;

class About : public StdDialog
{
public:
    // 1 the box shown at start-up, 2 the box of help-about, 0 the development-information box.
    explicit About(int kind);
    ~About() override;

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    int GetKind() const { return kind_; }
    // 0 until a button asks for more: 2 the development information, 3 the terms of use.
    int GetResult() const { return result_; }
    // Only for kind 1, and only when no timer runs.
    void StartCloseTimer();
    void StopCloseTimer();
    bool HasCloseTimer() const { return closeTimer_ != nullptr; }

private:
    void EndWith(int result, INT_PTR endCode);
    void DrawLogo(const DRAWITEMSTRUCT* item);

    int32_t kind_;
    int32_t result_ = 0;
    TimerObject* closeTimer_ = nullptr;
};

constexpr UINT_PTR AboutCloseTimerId = 1;
constexpr UINT AboutCloseDelay = 5000;
constexpr int AboutDevInfoButton = 2801;
constexpr int AboutLicenseButton = 2802;
constexpr int AboutLogoItem = 1010;
constexpr int AboutAskedDevInfo = 2;
constexpr int AboutAskedLicense = 3;

// Runs the box of that kind, then what its buttons asked for: the development-information box,
// or the help topic of the terms of use.
void RunAbout(int kind);
