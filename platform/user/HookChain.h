#pragma once
// The message-filter hooks, newest first. The layer's modal loops offer each message they
// retrieve through CallMsgFilterA.

#include "platform/win32/User.h"

#include <vector>

namespace pn::user {

class HookChain {
public:
    static HookChain& Get();

    HHOOK Add(HOOKPROC proc);
    bool Remove(HHOOK hook);
    LRESULT CallFirst(int code, WPARAM wParam, LPARAM lParam);
    LRESULT CallAfter(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
    void Reset() { hooks_.clear(); }

private:
    struct Hook {
        HHOOK handle;
        HOOKPROC proc;
    };
    std::vector<Hook> hooks_;
    uintptr_t nextHandle_ = 0x5000;
};

}  // namespace pn::user
