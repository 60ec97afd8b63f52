// Peak resident memory of the jobs on a long text, each run by pn-memory as a process of its own
// (a child of this process would start with this process's memory): the manual-page text opened
// with every page laid out, the same saved, and the saved document opened and laid out again, at
// 10 and 100 MB. Counters: the text's size ("text_mib"), each job's peak ("open_peak_mib", ...),
// the resident size before it ("start_mib"), and where the heap's memory lies after it
// ("open_paragraph_records", ...), all in MiB. bench/run-all prints them beside the text's size
// and checks each peak against four times the text and a fixed start.
#include "bench/ManualPageText.h"
#include "bench/ScratchFolder.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs one job; false when it failed. Every "name MiB" line it writes becomes counter
// job_name, its start counter start_mib.
bool RunJob(benchmark::State& state, const std::string& job, const std::string& arguments, const std::string& home)
{
    const std::string command =
        "PENNARIL_HOME=" + home + " " PN_MEMORY_PATH " " + job + " " + arguments + " 2>/dev/null";
    FILE* output = popen(command.c_str(), "r");
    if (!output)
        return false;
    char name[64];
    double mebibytes = 0;
    bool peak = false;
    while (std::fscanf(output, "%63s %lf", name, &mebibytes) == 2)
    {
        const std::string kind = name;
        if (kind == "start")
            state.counters["start_mib"] = mebibytes;
        else if (kind != "end")
            state.counters[job + "_" + kind + (kind == "peak" ? "_mib" : "")] = mebibytes;
        peak = peak || kind == "peak";
    }
    return pclose(output) == 0 && peak;
}

void MemoryOfLongText(benchmark::State& state)
{
    const int kb = int(state.range(0));
    const bench::ScratchFolder scratch("pn-bench-memory-");
    if (!scratch.Made())
    {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string& folder = scratch.Path();
    const std::string text = folder + "/manual.txt";
    const std::string saved = folder + "/manual.pn";
    {
        const std::string content = bench::ManualPageText(size_t(kb) * 1000);
        FILE* file = std::fopen(text.c_str(), "wb");
        const bool written = file && std::fwrite(content.data(), 1, content.size(), file) == content.size();
        if (file)
            std::fclose(file);
        if (!written)
        {
            state.SkipWithError("the text cannot be written");
            return;
        }
        state.counters["text_mib"] = double(content.size()) / 1048576.0;
    }
    bool done = true;
    for (auto _ : state)
        done = RunJob(state, "open", text, folder) && RunJob(state, "save", text + " " + saved, folder) &&
               RunJob(state, "reopen", saved, folder);
    if (!done)
        state.SkipWithError("pn-memory failed");
}
BENCHMARK(MemoryOfLongText)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
