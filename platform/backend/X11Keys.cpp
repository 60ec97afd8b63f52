/*
 * Turns the symbols of an X key event into the virtual key, scan code and extended flag of a Win32
 * key, and the text of a key press into a CP932 code. KeyOfSymbols goes from the most certain
 * source to the least: keypad digits, function keys, the table of named keys, the symbols on the
 * active layout, the first layout, and last the key's place on a US keyboard. TypedCharacter works
 * apart from it. Both rest on constant tables and keep no state, so calls may come in any order.
 */
#include "platform/backend/X11Keys.h"

#include "platform/text/Codepage.h"

#include <X11/keysym.h>

namespace pn::backend {

namespace {

// Keys of the US layout's punctuation, as Win32 numbers them.
constexpr UINT kOemSemicolon = 0xBA;
constexpr UINT kOemPlus = 0xBB;
constexpr UINT kOemComma = 0xBC;
constexpr UINT kOemMinus = 0xBD;
constexpr UINT kOemPeriod = 0xBE;
constexpr UINT kOemSlash = 0xBF;
constexpr UINT kOemGrave = 0xC0;
constexpr UINT kOemOpenBracket = 0xDB;
constexpr UINT kOemBackslash = 0xDC;
constexpr UINT kOemCloseBracket = 0xDD;
constexpr UINT kOemQuote = 0xDE;
constexpr UINT kOem102 = 0xE2;
constexpr UINT kLeftWindows = 0x5B;
constexpr UINT kRightWindows = 0x5C;
constexpr UINT kApplications = 0x5D;

// X keycodes are the kernel's key numbers plus 8.
constexpr unsigned kKeycodeOffset = 8;

// The extended flag tells apart keys that share a virtual key: both Enter keys give VK_RETURN, but
// only the keypad's is extended.
struct SymbolKey {
    unsigned long keysym;
    UINT virtualKey;
    bool extended;
};

// With Num Lock off the keypad sends its own movement symbols. They get the same virtual keys as
// the separate block but without the extended flag, so XK_Home and XK_KP_Home differ only there
// and in the scan code. Both Shift keys share one entry's values, and only the scan code, 42 or
// 54, separates them.
const SymbolKey kSymbolKeys[] = {
    {XK_BackSpace, VK_BACK, false},     {XK_Tab, VK_TAB, false},
    {XK_ISO_Left_Tab, VK_TAB, false},   {XK_Return, VK_RETURN, false},
    {XK_KP_Enter, VK_RETURN, true},     {XK_Escape, VK_ESCAPE, false},
    {XK_space, VK_SPACE, false},        {XK_Pause, VK_PAUSE, false},
    {XK_Break, VK_CANCEL, true},        {XK_Print, VK_SNAPSHOT, true},
    {XK_Sys_Req, VK_SNAPSHOT, true},    {XK_Scroll_Lock, VK_SCROLL, false},
    {XK_Num_Lock, VK_NUMLOCK, true},    {XK_Caps_Lock, VK_CAPITAL, false},
    {XK_Shift_L, VK_SHIFT, false},      {XK_Shift_R, VK_SHIFT, false},
    {XK_Control_L, VK_CONTROL, false},  {XK_Control_R, VK_CONTROL, true},
    {XK_Alt_L, VK_MENU, false},         {XK_Alt_R, VK_MENU, true},
    {XK_Meta_L, VK_MENU, false},        {XK_Meta_R, VK_MENU, true},
    {XK_Super_L, kLeftWindows, true},   {XK_Super_R, kRightWindows, true},
    {XK_Menu, kApplications, true},     {XK_Insert, VK_INSERT, true},
    {XK_Delete, VK_DELETE, true},       {XK_Home, VK_HOME, true},
    {XK_End, VK_END, true},             {XK_Prior, VK_PRIOR, true},
    {XK_Next, VK_NEXT, true},           {XK_Left, VK_LEFT, true},
    {XK_Up, VK_UP, true},               {XK_Right, VK_RIGHT, true},
    {XK_Down, VK_DOWN, true},           {XK_Select, VK_SELECT, false},
    {XK_Execute, VK_EXECUTE, false},    {XK_Help, VK_HELP, false},
    {XK_Clear, VK_CLEAR, false},        {XK_KP_Begin, VK_CLEAR, false},
    {XK_KP_Insert, VK_INSERT, false},   {XK_KP_Delete, VK_DELETE, false},
    {XK_KP_Home, VK_HOME, false},       {XK_KP_End, VK_END, false},
    {XK_KP_Prior, VK_PRIOR, false},     {XK_KP_Next, VK_NEXT, false},
    {XK_KP_Left, VK_LEFT, false},       {XK_KP_Up, VK_UP, false},
    {XK_KP_Right, VK_RIGHT, false},     {XK_KP_Down, VK_DOWN, false},
    {XK_KP_Multiply, VK_MULTIPLY, false}, {XK_KP_Add, VK_ADD, false},
    {XK_KP_Separator, VK_SEPARATOR, false}, {XK_KP_Subtract, VK_SUBTRACT, false},
    {XK_KP_Decimal, VK_DECIMAL, false}, {XK_KP_Divide, VK_DIVIDE, true},
    {XK_Henkan_Mode, VK_CONVERT, false}, {XK_Muhenkan, VK_NONCONVERT, false},
    {XK_Hiragana_Katakana, VK_KANA, false}, {XK_Katakana, VK_KANA, false},
    {XK_Hiragana, VK_KANA, false},      {XK_Zenkaku_Hankaku, VK_KANJI, false},
    {XK_Kanji, VK_KANJI, false},        {XK_Eisu_toggle, VK_CAPITAL, false},
};

struct PunctuationKey {
    unsigned long keysym;
    UINT virtualKey;
};

// The shifted and unshifted symbols of a US key lead to the same virtual key, so a layout that
// prints a colon unshifted still reports kOemSemicolon.
const PunctuationKey kPunctuationKeys[] = {
    {XK_semicolon, kOemSemicolon},    {XK_colon, kOemSemicolon},      {XK_equal, kOemPlus},
    {XK_plus, kOemPlus},              {XK_comma, kOemComma},          {XK_less, kOemComma},
    {XK_minus, kOemMinus},            {XK_underscore, kOemMinus},     {XK_period, kOemPeriod},
    {XK_greater, kOemPeriod},         {XK_slash, kOemSlash},          {XK_question, kOemSlash},
    {XK_grave, kOemGrave},            {XK_asciitilde, kOemGrave},     {XK_bracketleft, kOemOpenBracket},
    {XK_braceleft, kOemOpenBracket},  {XK_backslash, kOemBackslash},  {XK_bar, kOemBackslash},
    {XK_bracketright, kOemCloseBracket}, {XK_braceright, kOemCloseBracket}, {XK_apostrophe, kOemQuote},
    {XK_quotedbl, kOemQuote},
};

// The main block of a US keyboard by kernel key number, for layouts whose symbols say nothing
// Win32 knows (Cyrillic, Greek, ...).
UINT KeyAtPlace(unsigned keyNumber)
{
    // Each row is a run of consecutive key numbers, so the offset from the first picks the letter:
    // 21 is 21 - 16 = 5 into the upper row, "Y". The bounds must match the string lengths, or the
    // index would reach the terminating zero or beyond.
    static const char kTopRow[] = "1234567890";
    static const char kUpperRow[] = "QWERTYUIOP";
    static const char kHomeRow[] = "ASDFGHJKL";
    static const char kLowerRow[] = "ZXCVBNM";
    if (keyNumber >= 2 && keyNumber <= 11) return UINT(kTopRow[keyNumber - 2]);
    if (keyNumber >= 16 && keyNumber <= 25) return UINT(kUpperRow[keyNumber - 16]);
    if (keyNumber >= 30 && keyNumber <= 38) return UINT(kHomeRow[keyNumber - 30]);
    if (keyNumber >= 44 && keyNumber <= 50) return UINT(kLowerRow[keyNumber - 44]);
    switch (keyNumber) {
    case 12: return kOemMinus;
    case 13: return kOemPlus;
    case 26: return kOemOpenBracket;
    case 27: return kOemCloseBracket;
    case 39: return kOemSemicolon;
    case 40: return kOemQuote;
    case 41: return kOemGrave;
    case 43: return kOemBackslash;
    case 51: return kOemComma;
    case 52: return kOemPeriod;
    case 53: return kOemSlash;
    case 86: return kOem102;   // the extra key beside left Shift
    case 89: return kOem102;   // the Japanese "ro" key
    case 124: return kOemBackslash;  // the Japanese yen key
    default: return 0;
    }
}

// PC scan codes of the keys the kernel numbers past the original keyboard.
BYTE ScanCodeOf(unsigned keyNumber)
{
    // Up to here the kernel's numbers equal the PC scan codes. Later ones need the table, where
    // several keys repeat the code of an older key: keypad Enter gives 0x1C, the same as 28 for
    // the main Enter, and the extended flag separates them.
    if (keyNumber < 89) return BYTE(keyNumber);
    switch (keyNumber) {
    case 89: return 0x73;   // ro
    case 92: return 0x79;   // henkan
    case 93: return 0x70;   // katakana/hiragana
    case 94: return 0x7B;   // muhenkan
    case 96: return 0x1C;   // keypad Enter
    case 97: return 0x1D;   // right Ctrl
    case 98: return 0x35;   // keypad /
    case 99: return 0x37;   // Print Screen
    case 100: return 0x38;  // right Alt
    case 102: return 0x47;  // Home
    case 103: return 0x48;  // Up
    case 104: return 0x49;  // Page Up
    case 105: return 0x4B;  // Left
    case 106: return 0x4D;  // Right
    case 107: return 0x4F;  // End
    case 108: return 0x50;  // Down
    case 109: return 0x51;  // Page Down
    case 110: return 0x52;  // Insert
    case 111: return 0x53;  // Delete
    case 119: return 0x45;  // Pause
    case 124: return 0x7D;  // yen
    case 125: return 0x5B;  // left Windows
    case 126: return 0x5C;  // right Windows
    case 127: return 0x5D;  // Applications
    default: return 0;
    }
}

// Win32 uses the codes of capital letters and digits as virtual keys, so both cases fold to one
// value. 0 means the symbol is none of these, and KeyOfSymbols then tries its next source.
UINT LatinKey(unsigned long keysym)
{
    if (keysym >= XK_a && keysym <= XK_z) return UINT('A' + (keysym - XK_a));
    if (keysym >= XK_A && keysym <= XK_Z) return UINT('A' + (keysym - XK_A));
    if (keysym >= XK_0 && keysym <= XK_9) return UINT('0' + (keysym - XK_0));
    for (const PunctuationKey& key : kPunctuationKeys)
        if (key.keysym == keysym) return key.virtualKey;
    return 0;
}

}  // namespace

X11Key KeyOfSymbols(const X11KeySymbols& symbols)
{
    X11Key key;
    // Keycode 38 becomes key number 30, the place of "A". A keycode below 8 becomes 0 instead of
    // wrapping around, and 0 yields neither a scan code nor a place.
    unsigned keyNumber = symbols.keycode >= kKeycodeOffset ? symbols.keycode - kKeycodeOffset : 0;
    // Set ahead of the early returns below, so a key without a virtual key still carries its scan
    // code.
    key.scanCode = ScanCodeOf(keyNumber);
    // The keypad gives digits while Num Lock is on, movement keys otherwise.
    if (symbols.typed >= XK_KP_0 && symbols.typed <= XK_KP_9) {
        // XK_KP_7 gives VK_NUMPAD0 + 7. This has to come before the look at level0, which ignores
        // Num Lock and would report a movement key.
        key.virtualKey = UINT(VK_NUMPAD0 + (symbols.typed - XK_KP_0));
        return key;
    }
    if (symbols.typed == XK_KP_Decimal) {
        key.virtualKey = VK_DECIMAL;
        return key;
    }
    // From here on the modifiers held no longer count: Shift with a letter or digit still names
    // the same key.
    unsigned long keysym = symbols.level0;
    if (keysym >= XK_F1 && keysym <= XK_F24) {
        key.virtualKey = UINT(VK_F1 + (keysym - XK_F1));
        return key;
    }
    // Only this table sets the extended flag; keys found by any other way keep it false.
    for (const SymbolKey& entry : kSymbolKeys) {
        if (entry.keysym != keysym) continue;
        key.virtualKey = entry.virtualKey;
        key.extended = entry.extended;
        return key;
    }
    // Digits may sit on the shifted level (AZERTY); letters and punctuation on the unshifted.
    if (UINT latin = LatinKey(symbols.level0)) {
        // The printed symbol wins over the place: a German layout's "z" gives "Z" although the key
        // sits where a US keyboard has "Y".
        key.virtualKey = latin;
    } else if (symbols.level1 >= XK_0 && symbols.level1 <= XK_9) {
        // On AZERTY the first key of the top row prints an ampersand unshifted, which LatinKey
        // does not know, and 1 shifted, so it becomes the key "1".
        key.virtualKey = UINT('0' + (symbols.level1 - XK_0));
    } else if (UINT first = LatinKey(symbols.firstLayout)) {
        // A Cyrillic letter fails both tests above; if the first layout has "a" on that key, the
        // result is "A".
        key.virtualKey = first;
    } else {
        // This may still be 0, which leaves the key without a Win32 counterpart.
        key.virtualKey = KeyAtPlace(keyNumber);
    }
    return key;
}

// The text is tried first, then the keysym, whose range decides how it is read. A kana keysym such
// as 0x4B1 keeps just its low byte, 0xB1, and skips the Unicode conversion.
WORD TypedCharacter(const char* latin1, int length, unsigned long keysym)
{
    uint32_t codePoint = 0;
    if (length == 1) {
        // A Latin-1 byte equals its Unicode code point. Without the unsigned cast, 0xE9 could be
        // extended by its sign to 0xFFFFFFE9.
        codePoint = static_cast<unsigned char>(latin1[0]);
    } else if (keysym >= 0x01000100 && keysym <= 0x0110FFFF) {
        // Keysyms in this range are a Unicode code point plus 0x01000000, so 0x01003042 is U+3042.
        codePoint = uint32_t(keysym - 0x01000000);
    } else if (keysym >= XK_kana_fullstop && keysym <= XK_semivoicedsound) {
        // Kana keysyms follow JIS X 0201, whose katakana are CP932's single bytes.
        return WORD(keysym & 0xFF);
    } else {
        // Dead keys, modifiers and other symbols without a single byte of text end here.
        return 0;
    }
    // ASCII, control characters such as Enter's 0x0D included, passes through unchanged; the rest
    // needs the conversion.
    if (codePoint < 0x80) return WORD(codePoint);
    return WORD(pn::text::UnicodeToCp932Char(codePoint));
}

}  // namespace pn::backend
