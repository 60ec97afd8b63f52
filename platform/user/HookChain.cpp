/*
 * Keeps the filter hooks in a list with the newest at the front. CallFirst runs only that one; an
 * older hook runs when CallAfter is called with the handle of the one before it.
 */
#include "platform/user/HookChain.h"

#include <algorithm>

namespace pn::user {

HookChain& HookChain::Get()
{
    static HookChain chain;
    return chain;
}

HHOOK HookChain::Add(HOOKPROC proc)
{
    if (!proc) return nullptr;
    // Handles only count up, even across Reset, so a removed hook's handle does not come to name a
    // later one.
    nextHandle_ += 4;
    HHOOK handle = reinterpret_cast<HHOOK>(nextHandle_);
    hooks_.insert(hooks_.begin(), Hook{handle, proc});
    return handle;
}

bool HookChain::Remove(HHOOK hook)
{
    auto it = std::find_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.handle == hook; });
    if (it == hooks_.end()) return false;
    hooks_.erase(it);
    return true;
}

LRESULT HookChain::CallFirst(int code, WPARAM wParam, LPARAM lParam)
{
    if (hooks_.empty()) return 0;
    return hooks_.front().proc(code, wParam, lParam);
}

LRESULT HookChain::CallAfter(HHOOK hook, int code, WPARAM wParam, LPARAM lParam)
{
    auto it = std::find_if(hooks_.begin(), hooks_.end(), [&](const Hook& h) { return h.handle == hook; });
    if (it == hooks_.end() || ++it == hooks_.end()) return 0;
    return it->proc(code, wParam, lParam);
}

}  // namespace pn::user
