// Painting documents in the program's own document window (the maximised MDI child of the main
// frame, on the headless screen), driven through its message loop as a person drives it.
// Targets: repainting a document window that shows a whole A4 page at 100 % at most 10 ms; one
// typed character, from the injected key (down, char, up) through the window procedure, the
// typing handler, formatting and painting to the composited screen band, at most 3 ms median
// and 16 ms at worst over 1,000 keys in a 500-page document; Page Down through a 300-page
// document at most 10 ms a page median.
#include "bench/ProgramBench.h"

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "editing/EditController.h"
#include "editing/SelectionList.h"
#include "foundation/AttributeAccess.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "platform/testing/Headless.h"
#include "platform/win32/User.h"
#include "shell/DocumentWindow.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

using bench::NowMs;

void Report(benchmark::State& state, std::vector<double> times)
{
    if (times.empty())
    {
        state.SkipWithError("nothing was measured");
        return;
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["worst_ms"] = times.back();
    state.counters["samples"] = double(times.size());
}

int PageCount(DocumentBody* body)
{
    int count = 0;
    for (Page* page = body->FirstPage(); page; page = page->NextInDocument())
        ++count;
    return count;
}

void AppendParagraphs(TextFlow* flow, int paragraphs)
{
    std::vector<CharCode> codes;
    for (int n = 0; n < 250; ++n)
        codes.push_back(n % 25 == 24 ? CharCode(' ') : (n % 7 == 0 ? CharCode('a' + n % 26) : CharCode(0x82A0 + n % 80)));
    const WORD derivation = GetEmptyDeriv(true);
    for (int paragraph = 0; paragraph < paragraphs; ++paragraph)
    {
        TextPos end(flow->LastParagraph(), flow->LastParagraph()->EndIndex());
        if (flow->LastParagraph()->Length() > 0)
        {
            end.SplitParagraph();
            end.SetToParagraphEnd(flow->LastParagraph());
        }
        end.Insert(codes.data(), int(codes.size()), derivation);
    }
}

// Fills the window's empty document with paragraphs of 250 characters, Japanese and Latin, in
// the program's standard font, until it has at least `pages` pages, all formatted; answers the
// number of paragraphs.
int FillDocument(DocumentWindow* window, int pages)
{
    DocumentBody* body = window->GetDocument()->GetBody();
    TextFlow* flow = body->FirstMainFlow();
    const int probe = 100;
    AppendParagraphs(flow, probe);
    ReformatWholeFlow(flow);
    body->FormatAll();
    const int perPage = std::max(1, probe / std::max(1, PageCount(body)));
    int paragraphs = probe;
    while (PageCount(body) < pages)
    {
        const int more = std::max(perPage, (pages - PageCount(body)) * perPage);
        AppendParagraphs(flow, more);
        paragraphs += more;
        ReformatWholeFlow(flow);
        body->FormatAll();
    }
    window->RecomputeVisiblePages();
    window->InvalidateAll();
    return paragraphs;
}

// Puts the caret in the middle of the document and shows it, as a click there would.
void PutCaretAt(DocumentWindow* window, int paragraph, int offset)
{
    TextPos at(window->GetDocument()->GetBody()->FirstMainFlow()->ParagraphByNumber(paragraph), 0);
    at.SetOffset(offset);
    Selection* caret = new Selection();
    caret->InitAt(&at);
    SelectionList* list = new SelectionList();
    list->InitWithOne(caret);
    window->GetEditController()->SetAndShow(list);
}

// ---------------------------------------------------------------- repaint of a whole A4 page

void RepaintWholeA4PageAt100(benchmark::State& state)
{
    for (auto _ : state)
    {
        int phase = 0;
        double start = 0;
        std::vector<double> times;
        RECT client = {};
        // A portrait monitor, so that the maximised document window shows the whole A4 page
        // (794 × 1123 pixels at 100 % on 96 dpi) with the grey around it.
        bench::RunProgramWith(1200, 1600, [&](DocumentWindow* window) {
            HWND hwnd = window->GetHandle();
            if (phase == 0)
            {
                FillDocument(window, 2);
                window->ScrollOrigin(0, 0, true);
                GetClientRect(hwnd, &client);
                phase = 1;
                return true;
            }
            if (phase == 2)
                times.push_back(NowMs() - start);
            if (times.size() >= 200)
            {
                if (getenv("PN_BENCH_SCREENS"))
                    pn::testing::SaveScreen("/tmp/pn-bench-a4-page.png");
                return false;
            }
            phase = 2;
            start = NowMs();
            // As when a window that covered it goes away: the whole client area is invalid.
            InvalidateRect(hwnd, nullptr, FALSE);
            return true;
        });
        state.counters["client_width"] = double(client.right);
        state.counters["client_height"] = double(client.bottom);
        if (client.right < 794 || client.bottom < 1123)
            state.SkipWithError("the window does not show a whole A4 page");
        Report(state, times);
    }
}
BENCHMARK(RepaintWholeA4PageAt100)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---------------------------------------------------------------- one typed character

// The key being measured: the clock stops at the first paint of the window after which the
// caret's frame is final and nothing of the window is left to paint, with the screen composed.
struct KeyInFlight
{
    DocumentWindow* window = nullptr;
    WNDPROC windowProc = nullptr;
    bool waiting = false;
    double start = 0;
    std::vector<double> times;
    // From the key until the program's loop waits again, its background formatting done.
    std::vector<double> untilIdle;
};
KeyInFlight TypedKey;

bool CaretBandIsFinal()
{
    TextPos* caret = TypedKey.window->GetCaretPosition();
    PageFrame* frame = caret ? FindFrameOfPosition(caret) : nullptr;
    if (frame && (frame->Flags() & PageFrame::FlagDirty))
        return false;
    return !GetUpdateRect(TypedKey.window->GetHandle(), nullptr, FALSE);
}

void EndTypedKey()
{
    benchmark::DoNotOptimize(pn::testing::ScreenPixel(0, 0, false));
    TypedKey.times.push_back(NowMs() - TypedKey.start);
    TypedKey.waiting = false;
}

LRESULT WatchingDocumentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT result = CallWindowProcA(TypedKey.windowProc, hwnd, message, wParam, lParam);
    if (message == WM_PAINT && TypedKey.waiting && CaretBandIsFinal())
        EndTypedKey();
    return result;
}

void TypedCharacterToTheScreenIn500Pages(benchmark::State& state)
{
    for (auto _ : state)
    {
        TypedKey = KeyInFlight();
        int phase = 0;
        int pages = 0;
        Paragraph* paragraph = nullptr;
        int lengthBefore = 0;
        int lengthAfter = 0;
        bench::RunProgramWith(1024, 768, [&](DocumentWindow* window) {
            HWND hwnd = window->GetHandle();
            if (phase == 0)
            {
                const int paragraphs = FillDocument(window, 500);
                pages = PageCount(window->GetDocument()->GetBody());
                paragraph = window->GetDocument()->GetBody()->FirstMainFlow()->ParagraphByNumber(paragraphs / 2);
                lengthBefore = paragraph->Length();
                PutCaretAt(window, paragraphs / 2, 100);
                TypedKey.window = window;
                TypedKey.windowProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(hwnd, GWLP_WNDPROC));
                SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&WatchingDocumentProc));
                phase = 1;
                return true;
            }
            if (phase == 2)
                TypedKey.untilIdle.push_back(NowMs() - TypedKey.start);
            // A key whose band never painted ends here, when all is done.
            if (TypedKey.waiting)
                EndTypedKey();
            if (TypedKey.times.size() >= 1000)
            {
                if (getenv("PN_BENCH_SCREENS"))
                    pn::testing::SaveScreen("/tmp/pn-bench-typed.png");
                SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(TypedKey.windowProc));
                lengthAfter = paragraph->Length();
                return false;
            }
            phase = 2;
            TypedKey.waiting = true;
            TypedKey.start = NowMs();
            pn::testing::PressKey('A');
            return true;
        });
        state.counters["pages"] = double(pages);
        // Every key must have reached the document.
        if (!paragraph || lengthAfter != lengthBefore + 1000)
            state.SkipWithError("the keys did not all reach the document");
        Report(state, TypedKey.times);
        std::sort(TypedKey.untilIdle.begin(), TypedKey.untilIdle.end());
        if (!TypedKey.untilIdle.empty())
            state.counters["until_idle_median_ms"] = TypedKey.untilIdle[TypedKey.untilIdle.size() / 2];
    }
}
BENCHMARK(TypedCharacterToTheScreenIn500Pages)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---------------------------------------------------------------- Page Down

void PageDownThrough300Pages(benchmark::State& state)
{
    for (auto _ : state)
    {
        int phase = 0;
        int pages = 0;
        int lastOrigin = -1;
        double start = 0;
        std::vector<double> times;
        bench::RunProgramWith(1024, 768, [&](DocumentWindow* window) {
            if (phase == 0)
            {
                FillDocument(window, 300);
                pages = PageCount(window->GetDocument()->GetBody());
                window->ScrollOrigin(0, 0, true);
                phase = 1;
                return true;
            }
            if (phase == 2)
            {
                benchmark::DoNotOptimize(pn::testing::ScreenPixel(0, 0, false));
                const int origin = window->GetView()->originY;
                // At the end of the document Page Down moves nothing more.
                if (origin == lastOrigin)
                    return false;
                times.push_back(NowMs() - start);
                lastOrigin = origin;
            }
            phase = 2;
            lastOrigin = window->GetView()->originY;
            start = NowMs();
            pn::testing::PressKey(VK_NEXT);
            return true;
        });
        state.counters["pages"] = double(pages);
        state.counters["pages_a_key"] = times.empty() ? 0.0 : double(pages) / double(times.size());
        Report(state, times);
    }
}
BENCHMARK(PageDownThrough300Pages)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
