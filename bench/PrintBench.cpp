// Printing speed: 300 pages of Japanese text (about 1,900 characters each) through the GDI
// calls into one PDF. Target: at most 0.6 s and 80 MB for the whole job.
#include "bench/PeakMemory.h"
#include "platform/win32/Win32.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// 38 lines of 50 characters make the 1,900 characters of a page.
constexpr int kPages = 300;
constexpr int kLinesPerPage = 38;
constexpr int kCharactersPerLine = 50;

using bench::ResetPeakResident;
using bench::StatusMegabytes;

void ThreeHundredPagesToPdf(benchmark::State& state)
{
    // The process id keeps simultaneous runs from writing to the same file. The GDI side gets this
    // path behind a drive letter, while stat and unlink use it bare.
    std::string host = "/tmp/pnbench-print-" + std::to_string(getpid()) + ".pdf";
    std::string output = "Z:" + host;
    const char* sentence = "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で";
    std::string line;
    while (int(line.size()) < kCharactersPerLine * 2) line += sentence;
    line.resize(size_t(kCharactersPerLine) * 2);
    LOGFONTA description = {};
    // Integer division gives 87 from 87.5. The minus sign asks GDI for character height, not cell
    // height.
    description.lfHeight = -(105 * 600 / 720);  // 10.5 points at 600 dpi
    description.lfCharSet = SHIFTJIS_CHARSET;
    std::strcpy(description.lfFaceName, "ＭＳ 明朝");
    long size = 0;
    double peak = 0, growth = 0;
    bool ownPeak = true;
    for (auto _ : state) {
        // The reset stands left of && so that it runs in each iteration, even after an earlier
        // refusal; one refusal keeps ownPeak false for good.
        ownPeak = ResetPeakResident() && ownPeak;
        const double before = StatusMegabytes("VmRSS");
        HDC dc = CreateDCA(nullptr, "Pennaril PDF", nullptr, nullptr);
        HFONT font = CreateFontIndirectA(&description);
        HGDIOBJ previous = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        DOCINFOA info{20, "bench", output.c_str(), nullptr, 0};
        StartDocA(dc, &info);
        for (int page = 0; page < kPages; ++page) {
            StartPage(dc);
            for (int row = 0; row < kLinesPerPage; ++row)
                TextOutA(dc, 600, 600 + row * 160, line.data(), int(line.size()));
            EndPage(dc);
        }
        EndDoc(dc);
        // The font must leave the device context before it is deleted.
        SelectObject(dc, previous);
        DeleteObject(font);
        DeleteDC(dc);
        struct stat info2;
        size = stat(host.c_str(), &info2) == 0 ? long(info2.st_size) : -1;
        const double high = StatusMegabytes("VmHWM");
        peak = std::max(peak, high);
        // Growth is the worst iteration's peak less the resident size at its own start, so memory
        // held beforehand does not count.
        growth = std::max(growth, high - before);
    }
    unlink(host.c_str());
    state.counters["pages_per_s"] = benchmark::Counter(double(kPages) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["pdf_bytes"] = double(size);
    // The fallback is the peak of the process's whole life, which earlier benchmarks may have set.
    // No growth can be derived from it, hence -1.
    if (!ownPeak || peak < 0) {
        struct rusage usage;
        getrusage(RUSAGE_SELF, &usage);
        peak = double(usage.ru_maxrss) / 1024.0;
        growth = -1;
    }
    state.counters["peak_rss_mb"] = peak;
    // What the job itself added to the process: the figure the target is about.
    state.counters["job_mb"] = growth;
}
BENCHMARK(ThreeHundredPagesToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
