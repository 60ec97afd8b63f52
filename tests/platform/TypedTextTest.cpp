#include "WindowFixture.h"

namespace {

using pn::testing::RunUntilIdle;

// The program indexes tables by virtual key: every key message carries a real one, and text
// that has no key reaches the focus as characters alone, translated or not.
TEST_F(WindowTest, TextWithoutAKeyArrivesAsCharactersAlone)
{
    const char* kanji = "漢";
    struct Case {
        const char* text;
        std::vector<WPARAM> chars;
    };
    const Case cases[] = {
        {"x", {'x'}},
        {"漢", {BYTE(kanji[0]), BYTE(kanji[1])}},
        {"a漢b", {'a', BYTE(kanji[0]), BYTE(kanji[1]), 'b'}},
    };
    HWND top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    RunUntilIdle();
    for (const Case& c : cases) {
        log.clear();
        pn::testing::TypeText(c.text);
        RunUntilIdle();  // translates every message, as the program's loop does
        std::vector<WPARAM> chars;
        for (const Delivered& d : log) {
            if (d.hwnd == top && d.message == WM_CHAR) chars.push_back(d.wParam);
            EXPECT_FALSE(d.message == WM_KEYDOWN || d.message == WM_KEYUP || d.message == WM_SYSKEYDOWN)
                << c.text << " " << d.wParam;
        }
        EXPECT_EQ(chars, c.chars) << c.text;
    }
    log.clear();
    pn::testing::PressKey('Q');
    RunUntilIdle();
    std::vector<WPARAM> keys;
    for (const Delivered& d : log)
        if (d.message == WM_KEYDOWN) keys.push_back(d.wParam);
    EXPECT_EQ(keys, std::vector<WPARAM>{'Q'});
}

}  // namespace
