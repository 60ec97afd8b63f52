// A document of some 500 pages (three million characters: the fixed-metrics device sets them
// tightly) on the fixed-metrics device.
// Targets: FormatAll at most 1 s; one typed character and idle steps until its frame is final at
// most 2 ms; save and reload together at most 0.5 s.
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/PageFrame.h"
#include "foundation/AttributeAccess.h"
#include "foundation/AttsEntry.h"
#include "foundation/FontEntry.h"
#include "foundation/FontTable.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "platform/win32/Fonts.h"
#include "shell/DocumentList.h"
#include "shell/ViewMapping.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

#include "bench/BenchDocuments.h"

namespace {

using bench::BigDocument;

void FormatAllOf500Pages(benchmark::State& state)
{
    Document* document = BigDocument();
    for (auto _ : state)
    {
        document->ReformatAll();
        document->GetBody()->FormatAll();
    }
    const double pages = document->GetBody()->CountPages();
    state.counters["pages"] = pages;
    state.counters["pages/s"] = benchmark::Counter(pages * double(state.iterations()), benchmark::Counter::kIsRate);
    delete document;
}
BENCHMARK(FormatAllOf500Pages)->Unit(benchmark::kMillisecond);

void OneTypedCharacterUntilItsFrameIsFinal(benchmark::State& state)
{
    Document* document = BigDocument();
    DocumentBody* body = document->GetBody();
    body->FormatAll();
    TextFlow* flow = body->FirstMainFlow();
    Paragraph* middle = flow->ParagraphByNumber(6000);
    for (auto _ : state)
    {
        TextPos at(middle, 0);
        at.SetOffset(100);
        TextPos before(at);
        const CharCode code = 0x82A0;
        at.Insert(&code, 1, middle->AttrAt(0));
        MarkFramesDirtyBetween(flow, &before, &at);
        PageFrame* frame = FindFrameOfPosition(&at);
        while (frame && (frame->Flags() & PageFrame::FlagDirty) && body->FormatIdleStep())
        {
        }
        state.PauseTiming();
        body->FormatAll();
        state.ResumeTiming();
    }
    delete document;
}
BENCHMARK(OneTypedCharacterUntilItsFrameIsFinal)->Unit(benchmark::kMicrosecond);

// A folder of the benchmark's own holding "big.pn", removed with it afterwards.
class ScratchDocumentFile
{
public:
    ScratchDocumentFile()
    {
        if (!mkdtemp(folder_))
            return;
        path_ = std::string("Z:") + folder_ + "\\big.pn";
        for (char& c : path_)
            if (c == '/')
                c = '\\';
    }
    ~ScratchDocumentFile()
    {
        if (path_.empty())
            return;
        std::remove((std::string(folder_) + "/big.pn").c_str());
        std::remove((std::string(folder_) + "/big.pn$").c_str());
        rmdir(folder_);
    }
    // The program's path of the file; empty when no folder could be made.
    const std::string& Path() const { return path_; }

private:
    char folder_[32] = "/tmp/pn-bench-XXXXXX";
    std::string path_;
};

void SaveAndReload(benchmark::State& state)
{
    Document* document = BigDocument();
    ScratchDocumentFile file;
    if (file.Path().empty())
    {
        state.SkipWithError("no folder");
        return;
    }
    document->SetPath(file.Path().c_str());
    for (auto _ : state)
    {
        document->GetBody()->SetModified(true);
        document->SaveBusy();
        Document* loaded = AddDocument(Document::Open(file.Path().c_str()));
        benchmark::DoNotOptimize(loaded);
        state.PauseTiming();
        delete loaded;
        state.ResumeTiming();
    }
    delete document;
}
BENCHMARK(SaveAndReload)->Unit(benchmark::kMillisecond);

// Saving alone, the document marked changed before each save. Within the target of saving and
// reloading together.
void SaveFiveHundredPages(benchmark::State& state)
{
    Document* document = BigDocument();
    ScratchDocumentFile file;
    if (file.Path().empty())
    {
        state.SkipWithError("no folder");
        return;
    }
    document->SetPath(file.Path().c_str());
    for (auto _ : state)
    {
        document->GetBody()->SetModified(true);
        document->SaveBusy();
    }
    delete document;
}
BENCHMARK(SaveFiveHundredPages)->Unit(benchmark::kMillisecond);

} // namespace
