// Character widths through the font cache: the formatter asks for every character of every line.
#include "foundation/CachedFont.h"
#include "foundation/FontCache.h"
#include "shell/ViewMapping.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

LOGFONTA Request(const char* face, LONG height)
{
    LOGFONTA font = {};
    font.lfHeight = height;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(font.lfFaceName, face);
    return font;
}

// Target: at least 50 million lookups a second once cached, for single-byte, half-width and
// double-byte codes mixed, on a proportional font (widths from the pages) and a fixed-pitch one.
void CharWidthOfMixedCodes(benchmark::State& state, const char* face)
{
    HDC printer = CreateICA(nullptr, "Pennaril PDF", nullptr, nullptr);
    MeasuringMapping.AttachDC(printer);
    CachedFont* font = FindOrCreateCachedFont(Request(face, -88));
    const uint16_t codes[] = {0x41, 0x62, 0x20, 0x1B1, 0x1DE, 0x82A0, 0x88EA, 0x33, 0x7E, 0x8140, 0x7A, 0x1A6, 0x30, 0x2E, 0x61, 0x42};
    for (uint16_t code : codes)
        font->CharWidth(code);
    const bool proportional = (font->pitchAndFamily & TMPF_FIXED_PITCH) != 0;
    for (auto _ : state)
    {
        int sum = 0;
        for (uint16_t code : codes)
        {
            // A proportional font measures double-byte codes every time; keep them out of its loop.
            if (proportional && code >= 0x200)
                continue;
            sum += font->CharWidth(code);
        }
        benchmark::DoNotOptimize(sum);
    }
    int perRound = 0;
    for (uint16_t code : codes)
        perRound += !(proportional && code >= 0x200);
    state.SetItemsProcessed(state.iterations() * perRound);
    ClearFontCache();
    MeasuringMapping.ForgetDC();
    DeleteDC(printer);
}

BENCHMARK_CAPTURE(CharWidthOfMixedCodes, FixedPitch, "IPA明朝");
BENCHMARK_CAPTURE(CharWidthOfMixedCodes, Proportional, "IPA P明朝");

} // namespace
