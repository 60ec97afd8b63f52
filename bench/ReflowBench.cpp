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

namespace {

int InternFont(const char* face, BYTE charset)
{
    LOGFONTA font = {};
    font.lfHeight = -60;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = charset;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return TheFontTable.Intern(FontEntry::FromLogFont(font, TRUETYPE_FONTTYPE));
}

// One new document whose main flow holds 12000 paragraphs of 250 characters, Japanese and Latin: some 500 pages.
Document* BigDocument()
{
    static bool ready = false;
    if (!ready)
    {
        CreateStandardEntries();
        MeasuringMapping.AttachDC(PnCreateFixedMetricsIC());
        ready = true;
    }
    std::vector<AttrPair> pairs = {{CharAttr::LatinFont, InternFont("Fixed Latin", ANSI_CHARSET)},
                                   {CharAttr::JapaneseFont, InternFont("Fixed Mincho", SHIFTJIS_CHARSET)},
                                   {CharAttr::Size, 12},
                                   {0, 0}};
    const WORD plain = SetDerivValues(GetEmptyDeriv(true), pairs.data());

    Document* document = AddDocument(Document::CreateNew());
    TextFlow* flow = document->GetBody()->FirstMainFlow();
    std::vector<CharCode> codes;
    for (int n = 0; n < 250; ++n)
        codes.push_back(n % 25 == 24 ? CharCode(' ') : (n % 7 == 0 ? CharCode('a' + n % 26) : CharCode(0x82A0 + n % 80)));
    for (int paragraph = 0; paragraph < 12000; ++paragraph)
    {
        TextPos end(flow->LastParagraph(), flow->LastParagraph()->EndIndex());
        if (paragraph > 0)
        {
            end.SplitParagraph();
            end.SetToParagraphEnd(flow->LastParagraph());
        }
        end.Insert(codes.data(), int(codes.size()), plain);
    }
    ReformatWholeFlow(flow);
    return document;
}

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

void SaveAndReload(benchmark::State& state)
{
    Document* document = BigDocument();
    char folder[] = "/tmp/pn-bench-XXXXXX";
    if (!mkdtemp(folder))
    {
        state.SkipWithError("no folder");
        return;
    }
    std::string path = std::string("Z:") + folder + "\\big.pn";
    for (char& c : path)
        if (c == '/')
            c = '\\';
    document->SetPath(path.c_str());
    for (auto _ : state)
    {
        document->GetBody()->SetModified(true);
        document->SaveBusy();
        Document* loaded = AddDocument(Document::Open(path.c_str()));
        benchmark::DoNotOptimize(loaded);
        state.PauseTiming();
        delete loaded;
        state.ResumeTiming();
    }
    delete document;
    std::remove((std::string(folder) + "/big.pn").c_str());
    std::remove((std::string(folder) + "/big.pn$").c_str());
    rmdir(folder);
}
BENCHMARK(SaveAndReload)->Unit(benchmark::kMillisecond);

} // namespace
