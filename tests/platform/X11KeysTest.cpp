// X keys to Win32 keys on layouts other than the US one, and the characters they type.
#include "platform/backend/X11Keys.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace {

using pn::backend::KeyOfSymbols;
using pn::backend::TypedCharacter;
using pn::backend::X11KeySymbols;

// Equal to Xlib's NoSymbol; it fills the levels on which a key has nothing.
constexpr unsigned long kNoSymbol = 0;

// In the rows, symbols holds the X keycode, the plain and shifted symbols, a Latin layout's symbol
// where there is one, and last the symbol under the current modifiers: only that last one differs
// between the two Num Lock rows.
struct KeyCase {
    const char* what;
    X11KeySymbols symbols;
    // 0 when no Win32 key matches.
    UINT virtualKey;
    // Tells apart keys that share a virtual key: VK_HOME is false from the keypad (79) and true
    // from the arrow block (110).
    bool extended;
};

TEST(X11KeysTest, EveryLayoutGivesTheKeysTheProgramKnows)
{
    // The AZERTY A row has XK_q as its Latin symbol and still expects 'A', so a key's own Latin
    // letter wins; the Cyrillic row has none and falls back to XK_a.
    const KeyCase cases[] = {
        {"AZERTY A key", {24, XK_a, XK_A, XK_q, XK_a}, 'A', false},
        {"AZERTY digit on the shifted level", {10, XK_ampersand, XK_1, XK_1, XK_ampersand}, '1', false},
        {"Cyrillic letter, Latin first layout", {38, XK_Cyrillic_ef, XK_Cyrillic_EF, XK_a, XK_Cyrillic_ef}, 'A', false},
        {"Greek letter, no Latin layout at all", {38, XK_Greek_alpha, XK_Greek_ALPHA, XK_Greek_alpha, XK_Greek_alpha}, 'A',
         false},
        {"punctuation by its place", {20, XK_Cyrillic_ha, XK_Cyrillic_HA, XK_Cyrillic_ha, XK_Cyrillic_ha}, 0xBD, false},
        {"keypad with Num Lock", {79, XK_KP_Home, XK_KP_7, XK_KP_Home, XK_KP_7}, VK_NUMPAD0 + 7, false},
        {"keypad without Num Lock", {79, XK_KP_Home, XK_KP_7, XK_KP_Home, XK_KP_Home}, VK_HOME, false},
        {"Home of the arrow block", {110, XK_Home, kNoSymbol, XK_Home, XK_Home}, VK_HOME, true},
        {"right Control", {105, XK_Control_R, kNoSymbol, XK_Control_R, XK_Control_R}, VK_CONTROL, true},
        {"F24", {202, XK_F24, kNoSymbol, XK_F24, XK_F24}, VK_F1 + 23, false},
        {"Japanese conversion key", {100, XK_Henkan_Mode, kNoSymbol, XK_Henkan_Mode, XK_Henkan_Mode}, VK_CONVERT, false},
        {"Japanese hankaku/zenkaku", {49, XK_Zenkaku_Hankaku, kNoSymbol, XK_Zenkaku_Hankaku, XK_Zenkaku_Hankaku},
         VK_KANJI, false},
        {"a key nobody knows", {0, kNoSymbol, kNoSymbol, kNoSymbol, kNoSymbol}, 0, false},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        pn::backend::X11Key key = KeyOfSymbols(c.symbols);
        EXPECT_EQ(key.virtualKey, c.virtualKey);
        EXPECT_EQ(key.extended, c.extended);
    }
    // Scan codes are the PC keyboard's, also for the keys Linux numbers past it.
    EXPECT_EQ(KeyOfSymbols({38, XK_a, XK_A, XK_a, XK_a}).scanCode, 0x1E);
    // X keycodes are Linux's plus 8: 38 - 8 = 30 = 0x1E fits directly, but 119 - 8 = 111 is not
    // 0x53 and needs translating.
    EXPECT_EQ(KeyOfSymbols({119, XK_Delete, kNoSymbol, XK_Delete, XK_Delete}).scanCode, 0x53);
}

TEST(X11KeysTest, TypedTextBecomesCp932)
{
    struct Case {
        const char* text;
        // With 0 there is no text, so the character can come from the keysym alone.
        int length;
        unsigned long keysym;
        // A double-byte character has its lead byte high, as 0x82 in 0x82A0; 0 means nothing is
        // typed.
        WORD character;
    } cases[] = {
        {"a", 1, XK_a, 'a'},
        {"\x13", 1, XK_s, 0x13},                    // Ctrl+S
        {"", 0, 0x1003042, 0x82A0},                 // あ as a Unicode keysym
        {"", 0, XK_kana_A, 0xB1},                   // half-width katakana ｱ
        {"\xA5", 1, XK_yen, 0},                     // CP932 has no yen sign of its own
        {"", 0, XK_F1, 0},
    };
    for (const Case& c : cases) {
        // The rows have no names, so a failure shows the keysym, in decimal.
        SCOPED_TRACE(c.keysym);
        EXPECT_EQ(TypedCharacter(c.text, c.length, c.keysym), c.character);
    }
}

}  // namespace
