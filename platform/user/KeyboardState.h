#pragma once
// Key states: the asynchronous one follows the input as it arrives; the synchronous one (what
// GetKeyState answers) follows the messages as the program retrieves them.

#include "platform/win32/User.h"

namespace pn::user {

class KeyboardState {
public:
    static KeyboardState& Get();

    void SetAsync(UINT key, bool down) { Apply(async_, key, down); }
    void SetSync(UINT key, bool down) { Apply(sync_, key, down); }
    bool AsyncDown(UINT key) const { return (async_[key & 0xFF] & 0x80) != 0; }
    bool SyncDown(UINT key) const { return (sync_[key & 0xFF] & 0x80) != 0; }
    SHORT SyncState(UINT key) const;
    SHORT AsyncState(UINT key) const;
    const BYTE* SyncTable() const { return sync_; }
    // MK_ flags of the synchronous state, with the buttons as given.
    WPARAM MouseKeys(bool fromAsync) const;
    void Reset();

private:
    static void Apply(BYTE* table, UINT key, bool down);
    BYTE async_[256] = {};
    BYTE sync_[256] = {};
};

}  // namespace pn::user
