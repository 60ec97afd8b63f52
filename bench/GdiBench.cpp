// Filling and blitting a whole 1024 x 768 surface, beside a plain memcpy of the same bytes.
#include "platform/win32/Gdi.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// Measures how fast a pattern fill and two block transfers cover an off-screen surface, with
// memcpy as the yardstick. Surface supplies the memory DC and its bitmap, and Report turns rounds
// into a pixel rate, so the four figures compare directly.
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int64_t kPixels = int64_t(kWidth) * kHeight;

// Owns its DC and bitmap. The old bitmap is selected back first because one still selected into a
// DC cannot be deleted. A copy would release both twice.
struct Surface {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    Surface()
    {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        // Made from the screen's DC, since a new memory DC holds a monochrome bitmap and would
        // give another one.
        bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
        ReleaseDC(nullptr, screen);
        old = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, kWidth, kHeight, WHITENESS);
    }
    ~Surface()
    {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

void Report(benchmark::State& state)
{
    // Shown as pixels per second (k, M, G).
    state.counters["pixels"] = benchmark::Counter(double(kPixels) * double(state.iterations()), benchmark::Counter::kIsRate);
}

void PatBltPatternBrush(benchmark::State& state)
{
    Surface target;
    WORD bits[8] = {0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F, 0x1F};
    HBITMAP pattern = CreateBitmap(8, 8, 1, 1, bits);
    HBRUSH brush = CreatePatternBrush(pattern);
    // The brush does not depend on the bitmap once it is created.
    DeleteObject(pattern);
    HGDIOBJ old = SelectObject(target.dc, brush);
    for (auto _ : state) PatBlt(target.dc, 0, 0, kWidth, kHeight, PATCOPY);
    SelectObject(target.dc, old);
    DeleteObject(brush);
    Report(state);
}

// Both surfaces start white, so SRCINVERT turns the target black, then white again, on alternate
// rounds.
void BitBltWith(benchmark::State& state, DWORD rop)
{
    Surface source, target;
    for (auto _ : state) BitBlt(target.dc, 0, 0, kWidth, kHeight, source.dc, 0, 0, rop);
    Report(state);
}

void BitBltSrcCopy(benchmark::State& state) { BitBltWith(state, SRCCOPY); }
void BitBltSrcInvert(benchmark::State& state) { BitBltWith(state, SRCINVERT); }

void MemcpySameBytes(benchmark::State& state)
{
    std::vector<uint32_t> from(static_cast<size_t>(kPixels), 0xFFFFFF), to(static_cast<size_t>(kPixels));
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), size_t(kPixels) * 4);
        benchmark::DoNotOptimize(to.data());
        // Makes the compiler assume the copied bytes are read, so no copy is dropped.
        benchmark::ClobberMemory();
    }
    Report(state);
}

}  // namespace

BENCHMARK(MemcpySameBytes);
BENCHMARK(PatBltPatternBrush);
BENCHMARK(BitBltSrcCopy);
BENCHMARK(BitBltSrcInvert);
