#pragma once
// The long documents the growth benchmarks share: Shift-JIS text in the manner of a program's
// manual pages (headings, option lines, paragraphs of Japanese prose with Latin names), CR LF,
// made the same for every run, at 0.3, 1, 3 and 10 MB. Each growth benchmark reports its cost
// per unit of work, so that bench/run-all can set the sizes side by side.
#include "platform/text/Codepage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <sys/wait.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

// Kilobytes of text (1,000 bytes each) the growth benchmarks run at.
constexpr int GrowthSizesKb[] = {300, 1000, 3000, 10000};

// How often a growth benchmark registered with GrowthSizes runs at each size, each time from its
// set-up; its point at the size is the fastest run: a single pass of a few milliseconds that
// another process preempts would otherwise count in full and flip the check of the growth.
constexpr int GrowthRuns = 5;

// Registers the sizes on a growth benchmark: one timed pass a run, as the largest take seconds,
// and of the GrowthRuns runs only the statistics, "min" among them, which bench/run-all reads.
inline void GrowthSizes(benchmark::internal::Benchmark* b)
{
    for (int kb : GrowthSizesKb)
        b->Arg(kb);
    b->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()->Repetitions(GrowthRuns)->ReportAggregatesOnly(true);
    b->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

// Registers the sizes on a growth benchmark that times its passes itself (TimeFastestPass), with
// those PN_GROWTH_MORE_KB names (kilobytes, comma-separated), which bench/run-all never sets: the
// larger texts are run by hand, one job at a time, for their memory.
inline void GrowthSizesTimedByHand(benchmark::internal::Benchmark* b)
{
    for (int kb : GrowthSizesKb)
        b->Arg(kb);
    if (const char* more = std::getenv("PN_GROWTH_MORE_KB"))
        for (const char* at = more; *at;)
        {
            char* end = nullptr;
            const long kb = std::strtol(at, &end, 10);
            if (end == at)
                break;
            if (kb > 0)
                b->Arg(int(kb));
            at = *end == ',' ? end + 1 : end;
        }
    b->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
}

// TimeFastestPass times at least GrowthMinPasses passes, and more, up to GrowthMaxPasses, until
// they have taken GrowthMinSeconds, so that the short passes of the small sizes are spread over
// a while too.
constexpr int GrowthMinPasses = 7;
constexpr double GrowthMinSeconds = 0.5;
constexpr int GrowthMaxPasses = 40;
// After each pass of a paired size, at most this many at the reference size.
constexpr int GrowthReferencePasses = 8;

// The cost of one unit of work ("match", "key", "MB"): counter "seconds_per_unit" and the unit as
// the label, read by bench/run-all's growth table.
inline void ReportPerUnit(benchmark::State& state, double units, const char* unit)
{
    state.counters["units"] = units;
    state.counters["seconds_per_unit"] =
        benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(unit);
}

// The program is built with Shift-JIS as its execution character set: the Japanese of these
// tables is kept as UTF-8 (u8 literals) and converted here.
inline std::string ToShiftJis(const char8_t* utf8)
{
    std::string out;
    pn::text::Utf8ToCp932(reinterpret_cast<const char*>(utf8), out);
    return out;
}

// About `bytes` bytes of text; every line ends in CR LF.
inline std::string ManualPageText(size_t bytes)
{
    static const char8_t* const nouns[] = {u8"ファイル", u8"オプション", u8"ディレクトリ", u8"プログラム",
                                           u8"出力", u8"入力", u8"設定", u8"環境変数", u8"引数", u8"値",
                                           u8"名前", u8"標準エラー", u8"行", u8"文字列", u8"プロセス",
                                           u8"シグナル", u8"端末", u8"ユーザー", u8"権限", u8"形式"};
    static const char8_t* const verbs[] = {u8"を指定する。", u8"が読み込まれる。", u8"を表示する。",
                                           u8"は無視される。", u8"が使われる。", u8"を書き出す。",
                                           u8"として扱われる。", u8"を変更しない。"};
    static const char* const latin[] = {"--verbose", "-f", "stdin", "PATH", "LANG", "-n NUM", "--help", "EOF"};
    static const char8_t* const headings[] = {u8"名前", u8"書式", u8"説明", u8"オプション",
                                              u8"終了ステータス", u8"環境", u8"関連項目"};
    std::vector<std::string> noun, verb, heading;
    for (const char8_t* n : nouns) noun.push_back(ToShiftJis(n));
    for (const char8_t* v : verbs) verb.push_back(ToShiftJis(v));
    for (const char8_t* h : headings) heading.push_back(ToShiftJis(h));
    const std::string no = ToShiftJis(u8"の"), ha = ToShiftJis(u8"は"), de = ToShiftJis(u8"で"), comma = ToShiftJis(u8"、");

    std::string text;
    text.reserve(bytes + 256);
    uint32_t seed = 20261225u;
    auto next = [&seed](uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    int line = 0;
    while (text.size() < bytes)
    {
        if (line % 40 == 0)
            text += heading[next(uint32_t(heading.size()))];
        else if (line % 40 == 1 || line % 9 == 0)
            text += std::string("       ") + latin[next(8)];
        else
        {
            // A sentence or two of prose, 60 to 160 bytes.
            const size_t lineStart = text.size();
            const size_t length = 60 + next(100);
            while (text.size() - lineStart < length)
            {
                text += noun[next(uint32_t(noun.size()))];
                switch (next(4))
                {
                case 0: text += no + noun[next(uint32_t(noun.size()))] + ha; break;
                case 1: text += de + std::string(latin[next(8)]) + no; break;
                case 2: text += comma; break;
                default: text += ha; break;
                }
                text += noun[next(uint32_t(noun.size()))] + verb[next(uint32_t(verb.size()))];
            }
        }
        text += "\r\n";
        ++line;
    }
    return text;
}

// "の", the match the many-places jobs find every one of, and the Shift-JIS bytes of "が" typed
// over it.
inline constexpr char ManualPageMatch[] = "\x82\xCC";
inline constexpr unsigned char TypedOverMatch[] = {0x82, 0xAA};

// A host file holding the text of `kb` kilobytes, written once a run under /tmp and removed at
// the run's end.
inline std::string ManualPageFile(int kb)
{
    struct Files : std::map<int, std::string> {
        ~Files()
        {
            for (const auto& file : *this)
                unlink(file.second.c_str());
        }
    };
    static Files written;
    auto found = written.find(kb);
    if (found != written.end())
        return found->second;
    const std::string path = "/tmp/pn-bench-manual-" + std::to_string(getpid()) + "-" + std::to_string(kb) + ".txt";
    const std::string text = ManualPageText(size_t(kb) * 1000);
    if (FILE* file = std::fopen(path.c_str(), "wb"))
    {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    written[kb] = path;
    return path;
}

// One pass of a growth job at `kb` kilobytes in a child process of its own, forked from this one,
// so that every pass starts from the same memory: one in the memory a pass before has given back
// would find its blocks scattered, and pass after pass would take longer. The child rehearses the
// pass untimed first and then calls `setUp` again (which replaces what the first made), so that
// the timed pass does not pay for copying the pages the child still shares with this process.
// The pass is timed by its processor time, so that waiting for a processor on a busy machine is
// no part of it. Fills in {seconds, what `units` answers after it}; false when it failed.
template <class SetUp, class Pass, class Units>
bool PassInChild(int kb, SetUp& setUp, Pass& pass, Units& units, double answer[2])
{
    int channel[2];
    if (pipe(channel) != 0)
        return false;
    const pid_t child = fork();
    if (child == 0)
    {
        close(channel[0]);
        setUp(kb);
        pass();
        setUp(kb);
        timespec start, end;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
        pass();
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
        const double result[2] = {
            double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) * 1e-9, double(units())};
        const bool written = write(channel[1], result, sizeof result) == ssize_t(sizeof result);
        _exit(written ? 0 : 1);
    }
    close(channel[1]);
    const bool read = child > 0 && ::read(channel[0], answer, 2 * sizeof(double)) == ssize_t(2 * sizeof(double));
    close(channel[0]);
    int status = 0;
    if (child > 0)
        waitpid(child, &status, 0);
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Times the job (`setUp(kb)` untimed, then `pass`) at the benchmark's size as often as
// GrowthMinPasses and GrowthMinSeconds ask, each pass in a child (PassInChild), and makes the
// fastest pass the benchmark's time, with the number of passes as counter "passes"; answers what
// `units` answers after a pass (its units of work), or -1 when a pass failed. At a size above
// `referenceKb` every pass is followed by passes at that size for about as long (at most
// GrowthReferencePasses), which had the machine in the same state, where a run of that size
// minutes before may have had another: the median over the passes of the cost per unit of the
// pass over that of the passes after it is counter "ratio_to_reference", with "reference_kb",
// which bench/run-all compares the two sizes by. What a child makes is gone with it: the text
// files the passes read (ManualPageFile) are made here first. The fastest pass's seconds go to
// `fastestSeconds` when given. For GrowthSizesTimedByHand.
template <class SetUp, class Pass, class Units>
double TimeFastestPass(benchmark::State& state, int referenceKb, SetUp setUp, Pass pass, Units units,
                       double* fastestSeconds = nullptr)
{
    const int kb = int(state.range(0));
    const bool paired = kb > referenceKb;
    ManualPageFile(kb);
    if (paired)
        ManualPageFile(referenceKb);
    double answered = -1;
    for (auto _ : state)
    {
        double fastest = 0, total = 0;
        int passes = 0;
        std::vector<double> ratios;
        for (;;)
        {
            double answer[2] = {0, 0};
            bool worked = PassInChild(kb, setUp, pass, units, answer);
            double spent = 0, referenceUnits = 0;
            for (int more = 0; worked && paired && spent < answer[0] && more < GrowthReferencePasses; ++more)
            {
                double reference[2] = {0, 0};
                worked = PassInChild(referenceKb, setUp, pass, units, reference);
                spent += reference[0];
                referenceUnits += reference[1];
            }
            if (!worked)
            {
                state.SkipWithError("a timed pass failed");
                return -1;
            }
            answered = answer[1];
            fastest = passes == 0 ? answer[0] : std::min(fastest, answer[0]);
            total += answer[0];
            if (paired)
                ratios.push_back((answer[0] / answer[1]) / (spent / referenceUnits));
            if (++passes >= GrowthMinPasses && (total >= GrowthMinSeconds || passes >= GrowthMaxPasses))
                break;
        }
        state.SetIterationTime(fastest);
        if (fastestSeconds)
            *fastestSeconds = fastest;
        state.counters["passes"] = passes;
        if (paired)
        {
            std::sort(ratios.begin(), ratios.end());
            const size_t middle = ratios.size() / 2;
            state.counters["reference_kb"] = referenceKb;
            state.counters["ratio_to_reference"] =
                ratios.size() % 2 ? ratios[middle] : (ratios[middle - 1] + ratios[middle]) / 2;
        }
    }
    return answered;
}

} // namespace bench
