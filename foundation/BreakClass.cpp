/*
 * Builds at compile time the three tables that BreakClassOf reads: one indexed by single-byte
 * code, one by the low byte of a half-width code, one by the distance from 0x8140. An entry that
 * no line assigns keeps 0, which is BreakOrdinary. Where ranges overlap the later assignment wins,
 * so the order of the steps matters.
 */
#include "foundation/BreakClass.h"

namespace {

constexpr std::array<uint8_t, 256> MakeSingleByteClasses()
{
    std::array<uint8_t, 256> t{}; // the control codes and & * + - / = \ ^ _ ~ ` | stay ordinary
    t[0x00] = BreakControl;
    t['\n'] = BreakControl;
    t['\t'] = BreakSpace;
    t[' '] = BreakSpace;
    for (char c : {'#', '$', '%', '(', '<', '[', '{', '@'})
        t[static_cast<uint8_t>(c)] = BreakOpening;
    for (char c : {'!', ')', ',', '.', ':', ';', '>', '?', ']', '}'})
        t[static_cast<uint8_t>(c)] = BreakClosing;
    for (int c = '0'; c <= '9'; ++c)
        t[c] = BreakDigit;
    for (int c = 'A'; c <= 'Z'; ++c)
        t[c] = BreakLetter;
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = BreakLetter;
    // A straight quote has the same code whether it opens or closes, so neither bracket class
    // would fit both uses; it goes with the letters.
    t['"'] = BreakLetter;
    t['\''] = BreakLetter;
    // The counter is an int because a uint8_t could not pass 0xFF and the loop would never end.
    for (int c = 0x80; c <= 0xFF; ++c)
        t[c] = BreakLetter;
    return t;
}

constexpr std::array<uint8_t, 256> MakeHalfWidthClasses()
{
    // Low bytes below 0xA0 and from 0xE0 up are assigned nowhere below and stay BreakOrdinary.
    std::array<uint8_t, 256> t{};
    t[0xA0] = BreakSpace;
    t[0xA1] = BreakClosing;
    t[0xA2] = BreakOpening;
    for (int c = 0xA3; c <= 0xA5; ++c)
        t[c] = BreakClosing;
    t[0xA6] = BreakHalfWidthKana;
    for (int c = 0xA7; c <= 0xB0; ++c)
        t[c] = BreakHalfWidthSmallKana;
    for (int c = 0xB1; c <= 0xDD; ++c)
        t[c] = BreakHalfWidthKana;
    t[0xDE] = BreakHalfWidthSmallKana;
    t[0xDF] = BreakHalfWidthSmallKana;
    return t;
}

constexpr CharCode SmallHiragana[] = {0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7,
                                      0x82C1, 0x82E1, 0x82E3, 0x82E5, 0x82EC};
constexpr CharCode SmallKatakana[] = {0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8362,
                                      0x8383, 0x8385, 0x8387, 0x838E, 0x8395, 0x8396};

constexpr std::array<uint8_t, DoubleByteCount> MakeDoubleByteClasses()
{
    std::array<uint8_t, DoubleByteCount> t{};
    // Takes character codes with both ends included and turns them into indexes: 0x824F lands at
    // 0x824F - 0x8140 = 271.
    auto set = [&t](int first, int last, uint8_t cls) {
        for (int c = first; c <= last; ++c)
            t[c - FirstTabledDoubleByte] = cls;
    };
    set(0x8140, 0x8140, BreakSpace);
    set(0x8141, 0x8149, BreakClosing);
    set(0x814A, 0x814B, BreakSmallHiragana);
    set(0x8152, 0x8156, BreakSmallHiragana);
    set(0x8157, 0x8158, BreakKanjiIteration);
    set(0x815B, 0x815B, BreakSmallKatakana);
    set(0x8163, 0x8164, BreakClosing);
    set(0x818B, 0x818D, BreakClosing);
    // Between 0x8165 and 0x817A opening and closing marks alternate, odd codes opening and even
    // codes closing, hence the steps of two.
    for (int c = 0x8165; c <= 0x8179; c += 2)
        set(c, c, BreakOpening);
    for (int c = 0x8166; c <= 0x817A; c += 2)
        set(c, c, BreakClosing);
    set(0x818E, 0x8198, BreakOpening);
    set(0x824F, 0x8258, BreakDigit);
    set(0x8260, 0x829A, BreakLetter);
    set(0x829F, 0x82F1, BreakHiragana);
    // Must follow the full hiragana range: 0x829F, for one, was just set to BreakHiragana and is
    // overwritten here.
    for (CharCode c : SmallHiragana)
        set(c, c, BreakSmallHiragana);
    set(0x8340, 0x8396, BreakKatakana);
    // The same order holds for katakana: 0x8340 gets BreakKatakana first and its small class here.
    for (CharCode c : SmallKatakana)
        set(c, c, BreakSmallKatakana);
    return t;
}

} // namespace

// Variables, not constants: the space setting rewrites two entries at start-up.
constinit std::array<uint8_t, 256> SingleByteBreakClasses = MakeSingleByteClasses();
constinit std::array<uint8_t, 256> HalfWidthBreakClasses = MakeHalfWidthClasses();
constinit std::array<uint8_t, DoubleByteCount> DoubleByteBreakClasses = MakeDoubleByteClasses();

// Changes the tables in place, so only later lookups see it, and nothing here sets the entries
// back. The single-byte space and tab keep BreakSpace.
void ApplySoftZenkakuSpaceOff()
{
    DoubleByteBreakClasses[0x8140 - FirstTabledDoubleByte] = BreakOrdinary;
    HalfWidthBreakClasses[0xA0] = BreakOrdinary;
}
