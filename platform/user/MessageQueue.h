#pragma once
// The thread's queue: posted messages, raw input, the quit flag; retrieval in Win32's order
// (posted messages, WM_QUIT, input, WM_PAINT, WM_TIMER).

#include "platform/user/InputEvent.h"

#include <cstdint>
#include <deque>
#include <optional>

namespace pn::user {

class MessageQueue {
public:
    static MessageQueue& Get();

    void Post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void PostQuit(int exitCode);
    void PostInput(const InputEvent& event);

    // One retrieval without waiting; false when nothing passes the filter.
    bool Retrieve(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, UINT remove);
    // Waits until Retrieve would find something; false when nothing can arrive.
    bool WaitForMessage(HWND filter, UINT filterMin, UINT filterMax);
    bool HasInput() const { return !input_.empty() || cooked_.has_value(); }
    DWORD Status(UINT flags);

    void PurgeWindow(HWND hwnd);
    void Reset();

    const MSG& LastMessage() const { return last_; }
    // The key of the last WM_KEYDOWN or WM_SYSKEYDOWN retrieved: Alt opens the menu bar only
    // when no other key went down while it was held.
    UINT LastKeyDown() const { return lastKeyDown_; }
    // The character the host's layout gave the key-down message retrieved last, when `msg` is
    // that message and the host gave one (0 = the key types nothing).
    bool HostCharacterOf(const MSG& msg, WORD* character) const;

private:
    struct CookedInput {
        MSG msg;
        UINT keyChanged;  // the key whose synchronous state follows this message, 0 for none
        bool keyDown;
        bool hostText;
        WORD character;
    };
    bool Passes(const MSG& msg, HWND filter, UINT filterMin, UINT filterMax) const;
    bool CookNext();
    // Posted messages and WM_QUIT; then WM_PAINT and WM_TIMER, which the queue makes up itself.
    bool RetrievePosted(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool removing);
    bool RetrieveGenerated(MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool removing);

    std::deque<MSG> posted_;
    std::deque<InputEvent> input_;
    std::optional<CookedInput> cooked_;
    bool quitPending_ = false;
    int quitCode_ = 0;
    MSG last_{};
    UINT lastKeyDown_ = 0;
    std::optional<CookedInput> lastHostKey_;
};

DWORD CurrentTime();
POINT CurrentCursor();

}  // namespace pn::user
