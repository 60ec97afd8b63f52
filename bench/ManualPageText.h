#pragma once
// The long documents the growth benchmarks share: Shift-JIS text in the manner of a program's
// manual pages (headings, option lines, paragraphs of Japanese prose with Latin names), CR LF,
// made the same for every run, at 0.3, 1, 3 and 10 MB. Each growth benchmark reports its cost
// per unit of work, so that bench/run-all can set the sizes side by side.
#include "platform/text/Codepage.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace bench {

// Kilobytes of text (1,000 bytes each) the growth benchmarks run at.
constexpr int GrowthSizesKb[] = {300, 1000, 3000, 10000};

// Registers the sizes on a growth benchmark; one timed pass each, as the largest take seconds.
inline void GrowthSizes(benchmark::internal::Benchmark* b)
{
    for (int kb : GrowthSizesKb)
        b->Arg(kb);
    b->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
}

// The cost of one unit of work ("match", "key", "MB"): counter "seconds_per_unit" and the unit as
// the label, read by bench/run-all's growth table.
inline void ReportPerUnit(benchmark::State& state, double units, const char* unit)
{
    state.counters["units"] = units;
    state.counters["seconds_per_unit"] =
        benchmark::Counter(units, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetLabel(unit);
}

inline std::string ToShiftJis(const char* utf8)
{
    std::string out;
    pn::text::Utf8ToCp932(utf8, out);
    return out;
}

// About `bytes` bytes of text; every line ends in CR LF.
inline std::string ManualPageText(size_t bytes)
{
    static const char* const nouns[] = {"ファイル", "オプション", "ディレクトリ", "プログラム", "出力", "入力",
                                        "設定", "環境変数", "引数", "値", "名前", "標準エラー", "行", "文字列",
                                        "プロセス", "シグナル", "端末", "ユーザー", "権限", "形式"};
    static const char* const verbs[] = {"を指定する。", "が読み込まれる。", "を表示する。", "は無視される。",
                                        "が使われる。", "を書き出す。", "として扱われる。", "を変更しない。"};
    static const char* const latin[] = {"--verbose", "-f", "stdin", "PATH", "LANG", "-n NUM", "--help", "EOF"};
    static const char* const headings[] = {"名前", "書式", "説明", "オプション", "終了ステータス", "環境", "関連項目"};
    std::vector<std::string> noun, verb, heading;
    for (const char* n : nouns) noun.push_back(ToShiftJis(n));
    for (const char* v : verbs) verb.push_back(ToShiftJis(v));
    for (const char* h : headings) heading.push_back(ToShiftJis(h));
    const std::string no = ToShiftJis("の"), ha = ToShiftJis("は"), de = ToShiftJis("で"), comma = ToShiftJis("、");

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

} // namespace bench
