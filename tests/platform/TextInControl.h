#pragma once
// Whether a static control on the screen shows the whole of its text: the layer's measure of the
// text wrapped in the control's width against the control's size, and the text's ink on the
// screen against the same text drawn where nothing can cut it.

#include <gtest/gtest.h>

#include "platform/testing/Headless.h"
#include "platform/win32/Win32.h"
#include "tests/platform/GdiTestSupport.h"

#include <algorithm>
#include <string>

struct TextInControl {
    std::string text;
    RECT control{};   // on the screen
    RECT measured{};  // the text wrapped in the control's width
    int lineHeight = 0;
    int inkShown = 0;   // pixels of ink inside the control on the screen
    int inkWhole = 0;   // pixels of ink of the text drawn uncut
    RECT shownExtent{};  // on the screen
    RECT wholeExtent{};  // from the uncut drawing's corner

    // Pixels that are not the face colour, and the rectangle they fill.
    template <typename PixelAt>
    static int Ink(PixelAt at, const RECT& area, COLORREF face, RECT* extent)
    {
        int ink = 0;
        *extent = RECT{area.right, area.bottom, area.left, area.top};
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                if (at(x, y) == face) continue;
                ++ink;
                extent->left = std::min<LONG>(extent->left, x);
                extent->top = std::min<LONG>(extent->top, y);
                extent->right = std::max<LONG>(extent->right, x + 1);
                extent->bottom = std::max<LONG>(extent->bottom, y + 1);
            }
        return ink;
    }

    // `format` is how the control lays its text out; the control is painted in `face`.
    static TextInControl Of(HWND control, UINT format, COLORREF face)
    {
        TextInControl look;
        std::string held(size_t(GetWindowTextLengthA(control)) + 1, '\0');
        GetWindowTextA(control, held.data(), int(held.size()));
        look.text = held.c_str();
        GetWindowRect(control, &look.control);
        const int width = look.control.right - look.control.left;
        HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
        if (!font) font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));

        const int spare = 40;
        Canvas measure(1, 1);
        HGDIOBJ old = SelectObject(measure.dc(), font);
        TEXTMETRICA metrics{};
        GetTextMetricsA(measure.dc(), &metrics);
        look.lineHeight = metrics.tmHeight;
        look.measured = RECT{0, 0, width, 0};
        DrawTextA(measure.dc(), look.text.c_str(), -1, &look.measured, format | DT_CALCRECT);
        SelectObject(measure.dc(), old);

        Canvas whole(width + spare, int(look.measured.bottom) + spare, face);
        old = SelectObject(whole.dc(), font);
        SetBkMode(whole.dc(), TRANSPARENT);
        SetTextColor(whole.dc(), GetSysColor(COLOR_BTNTEXT));
        RECT place{0, 0, width, look.measured.bottom};
        DrawTextA(whole.dc(), look.text.c_str(), -1, &place, format | DT_NOCLIP);
        SelectObject(whole.dc(), old);
        look.inkWhole = Ink([&](int x, int y) { return whole.At(x, y); }, RECT{0, 0, whole.width(), whole.height()},
                            face, &look.wholeExtent);

        const pn::testing::ScreenImage screen = pn::testing::CaptureScreen(false);
        look.inkShown = Ink([&](int x, int y) { return screen.At(x, y); }, look.control, face, &look.shownExtent);
        return look;
    }

    // The text needs several lines in the control's width; the control lies inside `box` (on the
    // screen) and holds them all; every pixel of the text drawn uncut is on the screen inside it,
    // as many and over the same extent.
    void ExpectWholeInside(const RECT& box, const std::string& label) const
    {
        EXPECT_TRUE(control.left >= box.left && control.top >= box.top && control.right <= box.right &&
                    control.bottom <= box.bottom)
            << label;
        EXPECT_GE(measured.bottom, 3 * lineHeight) << label;
        EXPECT_LE(measured.right, control.right - control.left) << label;
        EXPECT_LE(measured.bottom, control.bottom - control.top) << label;
        EXPECT_GT(inkWhole, 0) << label;
        EXPECT_EQ(inkWhole, inkShown) << label;
        EXPECT_EQ(wholeExtent.right - wholeExtent.left, shownExtent.right - shownExtent.left) << label;
        EXPECT_EQ(wholeExtent.bottom - wholeExtent.top, shownExtent.bottom - shownExtent.top) << label;
    }
};

// Texts without blanks for message boxes: a path of 250 bytes, a sentence of 200 Japanese
// characters.
inline std::string PathOf250Bytes()
{
    std::string path = "Z:\\home\\writer\\";
    for (int n = 1; path.size() < 250 - 8; ++n) path += "drafts-" + std::to_string(n) + "\\";
    path.resize(250 - 8);
    if (path.back() == '\\') path.back() = 'x';
    return path + "\\link.pn";
}

inline std::string SentenceOf200Characters()
{
    std::string sentence;
    while (sentence.size() < 400) sentence += "保存先の書き込みが拒まれたため、文書を別の名前で保存してください。";
    sentence.resize(398);
    return sentence + "。";
}
