#pragma once
// The headless backend: a virtual clock that only tests move, injected input, a counted bell,
// recorded help requests and message boxes answered by the test.

#include "platform/backend/Backend.h"

#include <functional>
#include <string>
#include <vector>

namespace pn::backend {

class HeadlessBackend : public Backend {
public:
    struct MessageBoxRecord {
        HWND owner;
        std::string text;
        std::string caption;
        UINT type;
    };
    struct HelpRecord {
        HWND hwnd;
        std::string file;
        UINT command;
        ULONG_PTR data;
    };
    // Runs when a message loop finds nothing to do, before the clock moves to the next timer;
    // answers whether it did anything (typed, clicked, posted).
    typedef std::function<bool()> IdleHandler;
    typedef std::function<int(const MessageBoxRecord&)> MessageBoxAnswer;

    static HeadlessBackend& Get();

    uint64_t Now() override { return clock_; }
    bool Wait(bool hasDeadline, uint64_t deadline) override;
    void Beep(UINT type) override;
    void Help(HWND hwnd, LPCSTR helpFile, UINT command, ULONG_PTR data) override;
    int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) override;

    void Advance(uint64_t milliseconds)
    {
        clock_ += milliseconds;
        idleJumps_ = 0;
    }
    // Input from the test: loops waiting on timers alone start counting again.
    void NoteActivity() { idleJumps_ = 0; }
    void SetIdleHandler(IdleHandler handler) { idle_ = std::move(handler); }
    void SetMessageBoxAnswer(MessageBoxAnswer answer) { answer_ = std::move(answer); }
    int BeepCount() const { return int(beeps_.size()); }
    const std::vector<UINT>& Beeps() const { return beeps_; }
    const std::vector<HelpRecord>& HelpRequests() const { return help_; }
    const std::vector<MessageBoxRecord>& MessageBoxes() const { return boxes_; }
    // Clock back to zero and every record cleared.
    void Reset();

private:
    HeadlessBackend();
    uint64_t clock_ = 0;
    bool inIdle_ = false;
    // Jumps of the clock to the next timer with nothing else happening; past a limit a loop is
    // taken as waiting for input that no test will give, and is told nothing can arrive.
    int idleJumps_ = 0;
    IdleHandler idle_;
    MessageBoxAnswer answer_;
    std::vector<UINT> beeps_;
    std::vector<HelpRecord> help_;
    std::vector<MessageBoxRecord> boxes_;
};

}  // namespace pn::backend
