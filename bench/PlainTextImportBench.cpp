// Importing a 10 MB Shift-JIS text file into a new body. Target: at least 50 MB/s.
#include "document/DocumentBody.h"
#include "document/PlainTextImport.h"
#include "foundation/AttributeAccess.h"
#include "foundation/BufferedStream.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "tests/foundation/StreamTestSupport.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Lines of mixed double-byte text, ASCII and half-width katakana of 20 to 100 bytes.
ByteList TenMegabytesOfText()
{
    const std::string pieces[] = {"\x93\xFA\x96\x7B\x8C\xEA", "text ", "\xB1\xB2\xB3", "\x82\xA0\x82\xA2"};
    ByteList bytes;
    uint32_t seed = 7;
    while (bytes.size() < 10u * 1024 * 1024)
    {
        seed = seed * 1103515245u + 12345u;
        size_t lineLength = 20 + (seed >> 16) % 80;
        size_t lineStart = bytes.size();
        for (int k = 0; bytes.size() - lineStart < lineLength; ++k)
        {
            const std::string& piece = pieces[(seed >> (8 + k % 4)) & 3];
            bytes.insert(bytes.end(), piece.begin(), piece.end());
        }
        bytes.push_back('\r');
        bytes.push_back('\n');
    }
    return bytes;
}

void ImportTenMegabytesIntoANewBody(benchmark::State& state)
{
    static bool standardEntries = (CreateStandardEntries(), true);
    (void)standardEntries;
    const ByteList bytes = TenMegabytesOfText();
    for (auto _ : state)
    {
        DocumentBody body;
        TextFlow* flow = new TextFlow(&body);
        flow->CreateFirstParagraph();
        {
            BytesSource source(bytes);
            BufferedStream stream(&source);
            TextPos pos(flow->FirstParagraph(), 0);
            ImportTextAt(&pos, &stream, LineBreaksToParagraphs, false);
            benchmark::DoNotOptimize(flow->LastParagraph());
        }
        // Taking the text down again is not part of the import.
        state.PauseTiming();
        delete flow;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(ImportTenMegabytesIntoANewBody)->Unit(benchmark::kMillisecond);

} // namespace
