#pragma once
// One piece of raw input as a backend delivers it, before the window system routes it.

#include "platform/win32/User.h"

namespace pn::user {

struct InputEvent {
    // ImeResult: the input method's next committed text is due (the input context holds it).
    enum class Kind { Key, Mouse, ImeResult };
    Kind kind = Kind::Key;
    // Keys: WM_KEYDOWN or WM_KEYUP. Mouse: WM_MOUSEMOVE or a client button message.
    UINT message = 0;
    UINT virtualKey = 0;
    // For VK_PACKET, text that has no key: the CP932 code of one typed character. It reaches the
    // focus as WM_CHAR alone, never as a key. For another key with hostText set: the character
    // the host's keyboard layout gives it (0: none), in place of the layer's own US-layout
    // translation.
    WORD character = 0;
    bool hostText = false;
    BYTE scanCode = 0;
    bool extended = false;  // a key of the enhanced keyboard's extra blocks (lParam bit 24)
    POINT screen{0, 0};
    DWORD time = 0;
    // Filled in as the event joins the queue, from the key states at that moment.
    WPARAM keys = 0;  // MK_ flags after the event
    bool altHeld = false;
    bool ctrlHeld = false;
    bool wasDown = false;  // the key was already held (auto-repeat)
};

}  // namespace pn::user
