// Text measuring and drawing speed: the formatter measures every character through GetTextExtentPoint32A
// on the printer's information context, and the painter draws whole lines with ExtTextOutA.
#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

LOGFONTA Mincho(LONG height)
{
    LOGFONTA font = {};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(font.lfFaceName, "ＭＳ 明朝");
    return font;
}

// Target: at least 2 million calls a second.
void ExtentOfOneDoubleByteCharacterOnThePrinter(benchmark::State& state)
{
    HDC printer = CreateICA(nullptr, "Pennaril PDF", nullptr, nullptr);
    // 10.5 points at 600 dpi.
    LOGFONTA description = Mincho(-(105 * 600 / 720));
    HFONT font = CreateFontIndirectA(&description);
    HGDIOBJ previous = SelectObject(printer, font);
    SIZE size = {};
    for (auto _ : state) {
        GetTextExtentPoint32A(printer, "漢", 2, &size);
        benchmark::DoNotOptimize(size);
    }
    state.SetItemsProcessed(state.iterations());
    SelectObject(printer, previous);
    DeleteObject(font);
    DeleteDC(printer);
}
BENCHMARK(ExtentOfOneDoubleByteCharacterOnThePrinter);

// Target: at least 20,000 lines a second.
void JapaneseLineOnTheScreen(benchmark::State& state)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 800, 100);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
    // 10.5 points at 96 dpi.
    LOGFONTA description = Mincho(-14);
    HFONT font = CreateFontIndirectA(&description);
    HGDIOBJ previousFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    const char* line = "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじ";
    int count = (int)std::strlen(line);
    INT advances[200];
    for (int i = 0; i < count; ++i)
        advances[i] = (i % 2) ? 14 : 0;
    for (auto _ : state)
        ExtTextOutA(dc, 4, 20, 0, nullptr, line, (UINT)count, advances);
    state.SetItemsProcessed(state.iterations());
    SelectObject(dc, previousFont);
    DeleteObject(font);
    SelectObject(dc, previousBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}
BENCHMARK(JapaneseLineOnTheScreen);

} // namespace
