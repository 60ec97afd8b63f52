// The record stream against a plain memcpy of the same bytes: a 10 MB mix of items and chunks
// written into a memory stream, then read back.

#include "foundation/MemoryBlock.h"
#include "foundation/MemoryManager.h"
#include "foundation/MemoryStream.h"
#include "foundation/RecordStream.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t MixBytes = 10 * 1024 * 1024;
constexpr uint16_t RecordTag = ChunkTag('p', 'a');
constexpr uint16_t NestedTag = ChunkTag('b', 'u');

const uint8_t blob[24] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};

// One record: small and wide numbers of both signs, a byte string, sometimes a string, and a
// nested chunk at the end.
void WriteRecord(RecordStream& stream, uint32_t i)
{
    stream.BeginChunk(RecordTag, 1);
    stream.WriteUnsigned(i & 15);
    stream.WriteUnsigned(i * 2654435761u);
    stream.WriteSigned(-(int32_t)(i & 0x7FFF));
    stream.WriteUInt16(i);
    stream.WriteBlob(blob, (uint16_t)(8 + (i & 15)));
    if ((i & 7) == 0)
        stream.WriteString("paragraph style");
    stream.BeginChunkTagged(NestedTag);
    stream.WriteSigned((int32_t)(i % 200) - 100);
    stream.WriteUnsigned(i % 70000);
    stream.EndChunk();
    stream.EndChunk();
}

// Reads the record's fields like a reader of this version would, leaving the nested chunk unread.
uint64_t ReadRecord(RecordStream& stream)
{
    uint64_t sum = 0;
    uint16_t version;
    stream.EnterChunk(RecordTag, &version);
    uint8_t small = stream.ReadUInt8();
    sum += small;
    sum += stream.ReadUInt32();
    sum += (uint32_t)stream.ReadInt16();
    sum += stream.ReadUInt16();
    uint8_t bytes[24];
    stream.ReadBlob(bytes, 8 + small);
    sum += bytes[0];
    if ((small & 7) == 0)
    {
        char* text = stream.ReadString();
        sum += text != nullptr ? (uint8_t)text[0] : 0;
        FreeBlock(text);
    }
    stream.LeaveChunk();
    return sum;
}

struct Mix
{
    uint32_t records = 0;
    uint32_t bytes = 0;
};

// Writes records until the stream holds 10 MB; returns how many and how long.
Mix WriteMix(MemoryBlock** block, uint32_t records)
{
    MemoryStream memory(block);
    RecordStream stream(&memory);
    stream.WriteStreamHeader();
    uint32_t i = 0;
    for (; records != 0 ? i < records : (uint64_t)memory.Position() < MixBytes; ++i)
        WriteRecord(stream, i);
    stream.FinishWriting();
    return Mix{i, memory.Position()};
}

const Mix& TheMix()
{
    static Mix mix = [] {
        MemoryBlock* block = CreateMemoryBlock(4096);
        Mix measured = WriteMix(&block, 0);
        delete block;
        return measured;
    }();
    return mix;
}

void BM_RecordStreamWrite(benchmark::State& state)
{
    const Mix& mix = TheMix();
    for (auto _ : state)
    {
        MemoryBlock* block = CreateMemoryBlock(4096);
        WriteMix(&block, mix.records);
        benchmark::DoNotOptimize(block->Data());
        delete block;
    }
    state.SetBytesProcessed((int64_t)state.iterations() * mix.bytes);
}
BENCHMARK(BM_RecordStreamWrite)->Unit(benchmark::kMillisecond);

// The same, into a block that has already grown: the stream's own cost, without the fresh pages
// that every doubling of a new block costs.
void BM_RecordStreamWriteIntoGrownBlock(benchmark::State& state)
{
    const Mix& mix = TheMix();
    MemoryBlock* block = CreateMemoryBlock(mix.bytes);
    for (auto _ : state)
    {
        WriteMix(&block, mix.records);
        benchmark::DoNotOptimize(block->Data());
    }
    state.SetBytesProcessed((int64_t)state.iterations() * mix.bytes);
    delete block;
}
BENCHMARK(BM_RecordStreamWriteIntoGrownBlock)->Unit(benchmark::kMillisecond);

void BM_RecordStreamRead(benchmark::State& state)
{
    const Mix& mix = TheMix();
    MemoryBlock* block = CreateMemoryBlock(4096);
    WriteMix(&block, mix.records);
    for (auto _ : state)
    {
        MemoryStream memory(&block);
        RecordStream stream(&memory);
        stream.ReadStreamHeader();
        uint64_t sum = 0;
        for (uint32_t i = 0; i < mix.records; ++i)
            sum += ReadRecord(stream);
        stream.FinishReading();
        if (stream.Error() != StreamOk)
            state.SkipWithError("the mix did not read back");
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * mix.bytes);
    delete block;
}
BENCHMARK(BM_RecordStreamRead)->Unit(benchmark::kMillisecond);

// The same bytes, copied once.
void BM_MemcpyOfTheMix(benchmark::State& state)
{
    const Mix& mix = TheMix();
    std::vector<uint8_t> source(mix.bytes, 0x61), target(mix.bytes);
    for (auto _ : state)
    {
        memcpy(target.data(), source.data(), mix.bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * mix.bytes);
}
BENCHMARK(BM_MemcpyOfTheMix)->Unit(benchmark::kMillisecond);

// The same copy into memory fresh from the system, as a growing block gets it.
void BM_MemcpyOfTheMixIntoFreshMemory(benchmark::State& state)
{
    const Mix& mix = TheMix();
    std::vector<uint8_t> source(mix.bytes, 0x61);
    for (auto _ : state)
    {
        uint8_t* target = static_cast<uint8_t*>(malloc(mix.bytes));
        memcpy(target, source.data(), mix.bytes);
        benchmark::DoNotOptimize(target);
        benchmark::ClobberMemory();
        free(target);
    }
    state.SetBytesProcessed((int64_t)state.iterations() * mix.bytes);
}
BENCHMARK(BM_MemcpyOfTheMixIntoFreshMemory)->Unit(benchmark::kMillisecond);

}  // namespace
