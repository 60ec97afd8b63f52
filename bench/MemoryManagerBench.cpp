// AllocBlock/FreeBlock against malloc/free over the same mix of small sizes. The mix keeps
// a window of live blocks so that both allocators work on reused memory, as a program does.
#include <benchmark/benchmark.h>

#include <ctime>
#include <cstdlib>
#include <vector>

#include "foundation/MemoryManager.h"

namespace {

constexpr int WindowSize = 256;
constexpr int MixLength = 4096;

// Sizes of small program objects: mostly below 100 bytes, some up to a few kilobytes.
std::vector<int> SizeMix() {
    std::vector<int> sizes;
    unsigned state = 12345;
    for (int i = 0; i < MixLength; ++i) {
        state = state * 1103515245u + 12345u;
        unsigned r = (state >> 16) & 0x7FFF;
        int size = r % 100 < 80 ? int(8 + r % 96) : r % 100 < 97 ? int(100 + r % 900) : int(1000 + r % 7000);
        sizes.push_back(size);
    }
    return sizes;
}

template <typename Alloc, typename Free>
void OnePass(const std::vector<int>& sizes, std::vector<void*>& window, size_t step, Alloc alloc, Free release) {
    for (int i = 0; i < MixLength; ++i) {
        void*& slot = window[(step * 7 + i) % WindowSize];
        release(slot);
        slot = alloc(sizes[i]);
        static_cast<char*>(slot)[0] = char(i);
    }
    benchmark::ClobberMemory();
}

template <typename Alloc, typename Free>
void RunMix(benchmark::State& state, Alloc alloc, Free release) {
    std::vector<int> sizes = SizeMix();
    std::vector<void*> window(WindowSize, nullptr);
    size_t step = 0;
    for (auto _ : state) OnePass(sizes, window, step++, alloc, release);
    for (void* p : window) release(p);
    state.SetItemsProcessed(state.iterations() * MixLength);
}

auto ProgramAlloc = [](int n) { return AllocBlock(n); };
auto ProgramFree = [](void* p) { FreeBlock(p); };
auto SystemAlloc = [](int n) { return std::malloc(size_t(n)); };
auto SystemFree = [](void* p) { std::free(p); };

// <chrono> cannot be compiled with the Shift-JIS execution character set.
double Seconds() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// Both allocators in alternating passes of one run; "ratio" is AllocBlock's time over
// malloc's (the target is at most 1).
void BM_AllocBlockOverMallocRatio(benchmark::State& state) {
    std::vector<int> sizes = SizeMix();
    std::vector<void*> programWindow(WindowSize, nullptr);
    std::vector<void*> systemWindow(WindowSize, nullptr);
    double programTime = 0, systemTime = 0;
    size_t step = 0;
    for (auto _ : state) {
        double start = Seconds();
        OnePass(sizes, programWindow, step, ProgramAlloc, ProgramFree);
        double middle = Seconds();
        OnePass(sizes, systemWindow, step, SystemAlloc, SystemFree);
        systemTime += Seconds() - middle;
        programTime += middle - start;
        ++step;
    }
    for (void* p : programWindow) FreeBlock(p);
    for (void* p : systemWindow) std::free(p);
    state.counters["ratio"] = programTime / systemTime;
}

void BM_AllocBlockFreeBlock(benchmark::State& state) {
    RunMix(state, ProgramAlloc, ProgramFree);
}

void BM_MallocFree(benchmark::State& state) {
    RunMix(state, SystemAlloc, SystemFree);
}

}  // namespace

BENCHMARK(BM_AllocBlockFreeBlock);
BENCHMARK(BM_MallocFree);
BENCHMARK(BM_AllocBlockOverMallocRatio);
