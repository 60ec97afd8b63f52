#pragma once
// An accelerator table: keys with their modifier states and the commands they send.

#include "platform/win32/Menus.h"

#include <vector>

namespace pn::menus {

class AcceleratorTable {
public:
    static AcceleratorTable* Create(const ACCEL* entries, int count);
    static AcceleratorTable* FromHandle(HACCEL handle);
    static void Destroy(AcceleratorTable* table);

    HACCEL handle;
    std::vector<ACCEL> entries;

    // The entry a key or character message matches, or none. Virtual-key entries match
    // WM_KEYDOWN and WM_SYSKEYDOWN on the key and the exact Shift, Ctrl and Alt states.
    const ACCEL* Match(const MSG& msg) const;

private:
    explicit AcceleratorTable(HACCEL handle) : handle(handle) {}
};

}  // namespace pn::menus
