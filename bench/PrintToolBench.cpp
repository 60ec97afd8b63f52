// A one-megabyte Shift-JIS text (about 300 pages) opened, formatted and printed to PDF by
// pn-print, as a whole process: its time and peak memory. Target: at most 1 s and 100 MB.
#include "bench/ScratchFolder.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

// The run's own folder for the text, the PDF and the tool's settings, removed at the run's end.
const std::string& Folder()
{
    static const bench::ScratchFolder folder("pnbench-printtool-");
    return folder.Path();
}

// Japanese paragraphs of some 60 characters with a Latin word, CR LF ends, one megabyte.
std::string MegabyteText()
{
    const std::string path = Folder() + "/novel.txt";
    std::ifstream existing(path);
    if (existing.good())
        return path;
    const std::string sentence = "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で Latin ";
    std::string text;
    while (text.size() < 1024 * 1024)
        text += sentence + "ニャーニャー泣いていた事だけは記憶している。\r\n";
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

double Now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Runs `program` (with its arguments and redirections) in the folder with the environment
// settings before it, in a child; its wall time and peak resident megabytes. The peak is the
// program's own through time(1): a child forked from this process and then exec'd reports this
// process's peak as its own, which after the other benchmarks of a run is far above it.
bool Measure(const std::string& folder, const std::string& environment, const std::string& program, double* seconds,
             double* megabytes)
{
    const std::string peakFile = folder + "/peak-kb";
    std::remove(peakFile.c_str());
    const bool timeTool = access("/usr/bin/time", X_OK) == 0;
    const std::string command = "cd " + folder + " && " + environment + " " +
                                (timeTool ? "/usr/bin/time -f %M -o " + peakFile + " " : std::string()) + program;
    const double start = Now();
    const pid_t child = fork();
    if (child == 0)
    {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage = {};
    if (child < 0 || wait4(child, &status, 0, &usage) < 0)
        return false;
    *seconds = Now() - start;
    *megabytes = double(usage.ru_maxrss) / 1024.0;
    std::ifstream peak(peakFile);
    long kilobytes = 0;
    if (timeTool && peak >> kilobytes)
        *megabytes = double(kilobytes) / 1024.0;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void MegabyteTextToPdf(benchmark::State& state)
{
    MegabyteText();
    const std::string folder = Folder();
    double seconds = 0, megabytes = 0;
    for (auto _ : state)
    {
        if (!Measure(folder, "PENNARIL_HOME=" + folder, PN_PRINT_PATH " novel.txt novel-pn.pdf", &seconds, &megabytes))
        {
            state.SkipWithError("pn-print failed");
            return;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["pn_s"] = seconds;
    state.counters["pn_peak_mb"] = megabytes;
}
BENCHMARK(MegabyteTextToPdf)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

}  // namespace
