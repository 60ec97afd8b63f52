// Painting documents in a document window on the headless screen, text measured on the
// fixed-metrics device.
// Targets: repainting a window that shows a whole A4 page at 100 % at most 10 ms; one typed
// character until its band is painted and the screen composed at most 3 ms median and 16 ms at
// worst over 1,000 characters in a 500-page document; paging down through a 300-page document at
// most 10 ms a page median.
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "foundation/AttributeAccess.h"
#include "foundation/AttsEntry.h"
#include "foundation/FontEntry.h"
#include "foundation/FontTable.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "platform/testing/Headless.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/User.h"
#include "shell/DocumentWindow.h"
#include "shell/SharedGdiResources.h"
#include "shell/ViewMapping.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

namespace {

double NowMs()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

int InternFont(const char* face, BYTE charset)
{
    LOGFONTA font = {};
    font.lfHeight = -60;
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = charset;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return TheFontTable.Intern(FontEntry::FromLogFont(font, TRUETYPE_FONTTYPE));
}

LRESULT ViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* window = reinterpret_cast<DocumentWindow*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (message == WM_PAINT && window)
    {
        window->Paint();
        return 0;
    }
    if (message == WM_ERASEBKGND)
        return 1;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

WORD PlainDerivation()
{
    static WORD plain = 0;
    if (plain == 0)
    {
        pn::testing::ResetWindowSystem();
        CreateStandardEntries();
        CreateSharedGdiResources();
        MeasuringMapping.AttachDC(PnCreateFixedMetricsIC());
        std::vector<AttrPair> pairs = {{CharAttr::LatinFont, InternFont("Fixed Latin", ANSI_CHARSET)},
                                       {CharAttr::JapaneseFont, InternFont("Fixed Mincho", SHIFTJIS_CHARSET)},
                                       {CharAttr::Size, 12},
                                       {0, 0}};
        plain = SetDerivValues(GetEmptyDeriv(true), pairs.data());
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = ViewProc;
        windowClass.lpszClassName = "PnBenchDocumentView";
        RegisterClassA(&windowClass);
    }
    return plain;
}

// Paragraphs of 250 characters, Japanese and Latin: 24 of them fill some one page.
Document* DocumentOf(int paragraphs)
{
    const WORD plain = PlainDerivation();
    Document* document = Document::CreateNew();
    TextFlow* flow = document->GetBody()->FirstMainFlow();
    std::vector<CharCode> codes;
    for (int n = 0; n < 250; ++n)
        codes.push_back(n % 25 == 24 ? CharCode(' ') : (n % 7 == 0 ? CharCode('a' + n % 26) : CharCode(0x82A0 + n % 80)));
    for (int paragraph = 0; paragraph < paragraphs; ++paragraph)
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
    document->GetBody()->FormatAll();
    return document;
}

struct ShownWindow
{
    DocumentWindow* window;
    HWND hwnd;
};

ShownWindow Show(Document* document, int width, int height)
{
    DocumentWindow* window = new DocumentWindow(document);
    HWND hwnd = CreateWindowExA(0, "PnBenchDocumentView", "", WS_POPUP | WS_VISIBLE, 0, 0, width, height, nullptr,
                                nullptr, nullptr, nullptr);
    SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(window));
    window->AttachWindow(hwnd);
    CurrentDocumentWindow = window;
    const IntRect sheet = document->GetBody()->FirstPage()->GetSheetRect();
    window->SetOrigin(sheet.left, sheet.top);
    pn::testing::RunUntilIdle();
    return ShownWindow{window, hwnd};
}

void Close(ShownWindow shown, Document* document)
{
    CurrentDocumentWindow = nullptr;
    DestroyWindow(shown.hwnd);
    delete shown.window;
    delete document;
}

void Report(benchmark::State& state, std::vector<double>& times)
{
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["worst_ms"] = times.back();
}

void RepaintWholeA4PageAt100(benchmark::State& state)
{
    Document* document = DocumentOf(30);
    // A4 at 100 % on 96 dpi: 794 × 1123 pixels, with the grey around it.
    ShownWindow shown = Show(document, 820, 1150);
    for (auto _ : state)
    {
        InvalidateRect(shown.hwnd, nullptr, FALSE);
        pn::testing::RunUntilIdle();
    }
    Close(shown, document);
}
BENCHMARK(RepaintWholeA4PageAt100)->Unit(benchmark::kMillisecond);

void TypedCharacterToTheScreenIn500Pages(benchmark::State& state)
{
    Document* document = DocumentOf(12000);
    DocumentBody* body = document->GetBody();
    TextFlow* flow = body->FirstMainFlow();
    Paragraph* middle = flow->ParagraphByNumber(6000);
    ShownWindow shown = Show(document, 820, 700);
    Page* page = FindPageOfPosition(new TextPos(middle, 0));
    const IntRect sheet = page->GetSheetRect();
    shown.window->SetOrigin(sheet.left, sheet.top);
    pn::testing::RunUntilIdle();
    for (auto _ : state)
    {
        std::vector<double> times;
        for (int n = 0; n < 1000; ++n)
        {
            const double start = NowMs();
            TextPos at(middle, 0);
            at.SetOffset(100 + n % 50);
            TextPos before(at);
            const CharCode code = 0x82A0;
            at.Insert(&code, 1, middle->AttrAt(0));
            MarkFramesDirtyBetween(flow, &before, &at);
            PageFrame* frame = FindFrameOfPosition(&at);
            while (frame && (frame->Flags() & PageFrame::FlagDirty) && body->FormatIdleStep())
            {
            }
            pn::testing::RunUntilIdle();
            benchmark::DoNotOptimize(pn::testing::ScreenPixel(10, 10, false));
            times.push_back(NowMs() - start);
        }
        Report(state, times);
    }
    Close(shown, document);
}
BENCHMARK(TypedCharacterToTheScreenIn500Pages)->Unit(benchmark::kMillisecond)->Iterations(1);

void PageDownThrough300Pages(benchmark::State& state)
{
    Document* document = DocumentOf(300 * 24);
    ShownWindow shown = Show(document, 820, 700);
    for (auto _ : state)
    {
        std::vector<double> times;
        for (Page* page = document->GetBody()->FirstPage(); page; page = page->NextInDocument())
        {
            const double start = NowMs();
            const IntRect sheet = page->GetSheetRect();
            shown.window->SetOrigin(sheet.left, sheet.top);
            InvalidateRect(shown.hwnd, nullptr, FALSE);
            pn::testing::RunUntilIdle();
            times.push_back(NowMs() - start);
        }
        state.counters["pages"] = double(times.size());
        Report(state, times);
    }
    Close(shown, document);
}
BENCHMARK(PageDownThrough300Pages)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
