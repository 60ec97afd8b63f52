#pragma once
// The small window that shows a status text over the document windows while the message bar is
// hidden: a timed text closes itself after 800 ms or at a click, a sticky one stays.

#include "shell/WindowObject.h"

class TimerObject;

class PopupMessage : public WindowObject
{
public:
    PopupMessage() = default;
    ~PopupMessage() override;

    static bool RegisterWindowClass();

    void ShowTimed(LPCSTR text) { ShowText(false, text); }
    void ShowSticky(LPCSTR text) { ShowText(true, text); }
    void Clear() { ShowTimed(nullptr); }
    void Close();
    LPCSTR GetText() const { return text_; }

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void ShowText(bool persistent, LPCSTR text);
    void Paint();

    char text_[256] = {};
    TimerObject* closeTimer_ = nullptr;
};

constexpr UINT PopupCloseDelay = 800;
extern const char PopupMessageClass[];

// The program's one popup.
PopupMessage* GetMessagePopup();
