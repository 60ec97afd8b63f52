#pragma once
// X key events to Win32 keys: the virtual-key code, the scan code and extended flag that go in
// lParam, and the character the layout gives in CP932.

#include "platform/win32/User.h"

namespace pn::backend {

struct X11KeySymbols {
    unsigned keycode = 0;
    unsigned long level0 = 0;      // the key's symbols in the active layout, unshifted and shifted
    unsigned long level1 = 0;
    unsigned long firstLayout = 0; // unshifted in the first layout (a Latin one, as a rule)
    unsigned long typed = 0;       // what the lookup gave with the modifiers held
};

struct X11Key {
    UINT virtualKey = 0;  // 0: the key has no Win32 counterpart
    BYTE scanCode = 0;
    bool extended = false;
};

// Layout-independent keys by their symbol; letters, digits and punctuation by what the active
// layout prints on them, else the first layout, else their place on a US keyboard.
X11Key KeyOfSymbols(const X11KeySymbols& symbols);

// The CP932 code of the character a key typed, from the Latin-1 text and the keysym that the
// X lookup gave (0: none, or none that CP932 can spell).
WORD TypedCharacter(const char* latin1, int length, unsigned long keysym);

}  // namespace pn::backend
