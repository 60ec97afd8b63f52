/*
 * Keeps two key tables under one set of rules, with bit 0x80 for held and bit 0x01 for the toggle.
 * Both are written through Apply.
 */
#include "platform/user/KeyboardState.h"

#include <cstring>

namespace pn::user {

KeyboardState& KeyboardState::Get()
{
    static KeyboardState state;
    return state;
}

void KeyboardState::Apply(BYTE* table, UINT key, bool down)
{
    key &= 0xFF;
    // The toggle is tested before the held bit is set, so auto-repeat does not flip it again.
    if (down) {
        // The toggle bit flips on each press, as for CAPS LOCK.
        if (!(table[key] & 0x80)) table[key] ^= 0x01;
        table[key] |= 0x80;
    } else {
        table[key] &= ~0x80;
    }
    // The sided keys feed the generic ones.
    auto both = [&](UINT generic, UINT left, UINT right) {
        // With both shifts held, releasing 0xA0 leaves VK_SHIFT down until 0xA1 is released too.
        if (key == left || key == right) {
            bool held = (table[left] & 0x80) || (table[right] & 0x80);
            table[generic] = held ? (table[generic] | 0x80) : (table[generic] & ~0x80);
        }
    };
    both(VK_SHIFT, 0xA0, 0xA1);
    both(VK_CONTROL, 0xA2, 0xA3);
    both(VK_MENU, 0xA4, 0xA5);
}

SHORT KeyboardState::SyncState(UINT key) const
{
    BYTE value = sync_[key & 0xFF];
    // 0xFF80 makes the SHORT negative, so a test for below zero means held.
    return SHORT(((value & 0x80) ? 0xFF80 : 0) | (value & 0x01));
}

SHORT KeyboardState::AsyncState(UINT key) const
{
    // The toggle bit is left out here.
    return SHORT((async_[key & 0xFF] & 0x80) ? 0x8000 : 0);
}

WPARAM KeyboardState::MouseKeys(bool fromAsync) const
{
    const BYTE* table = fromAsync ? async_ : sync_;
    WPARAM keys = 0;
    if (table[VK_LBUTTON] & 0x80) keys |= MK_LBUTTON;
    if (table[VK_RBUTTON] & 0x80) keys |= MK_RBUTTON;
    if (table[VK_MBUTTON] & 0x80) keys |= MK_MBUTTON;
    if (table[VK_SHIFT] & 0x80) keys |= MK_SHIFT;
    if (table[VK_CONTROL] & 0x80) keys |= MK_CONTROL;
    return keys;
}

void KeyboardState::Reset()
{
    std::memset(async_, 0, sizeof async_);
    std::memset(sync_, 0, sizeof sync_);
}

}  // namespace pn::user
