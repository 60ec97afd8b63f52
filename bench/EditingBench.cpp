// The editor on the fixed-metrics device.
// Targets: one typed character (WM_CHAR through the document window's procedure and the editor,
// its undo record, and formatting until the caret's frame is final) in the middle of a 500-page
// document at most 1 ms median; pasting 1 MB of Shift-JIS text, with the formatting of the pages
// it shows, at most 300 ms; copying a 1 MB selection in the private format and as text at most
// 100 ms.
#include "bench/BenchDocuments.h"
#include "bench/EditorBench.h"

#include "document/PageFrame.h"
#include "editing/CommandRouter.h"
#include "editing/EditController.h"
#include "editing/SelectionList.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/User.h"
#include "shell/DocumentWindow.h"
#include "shell/MainFrame.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using bench::BigDocument;
using bench::FormatCaretFrame;
using bench::PlaceCaret;
using bench::PutTextOnClipboard;

constexpr int CommandCopy = 0x2105;
constexpr int CommandPaste = 0x2106;
constexpr int CommandSelectAll = 0x2211;

// About 1 MB of Shift-JIS text: lines of Japanese and Latin ended by CR LF.
std::string MegabyteOfText()
{
    std::string line;
    for (int n = 0; n < 40; ++n)
        line += n % 5 == 4 ? "word " : "日本語";
    line += "\r\n";
    std::string text;
    while (text.size() + line.size() <= 1000000)
        text += line;
    return text;
}

void OneTypedCharacterThroughTheEditor(benchmark::State& state)
{
    Document* document = BigDocument();
    DocumentBody* body = document->GetBody();
    body->FormatAll();
    DocumentWindow window(document);
    CurrentDocumentWindow = &window;
    CurrentDocument = document;
    EditController* editor = window.GetEditController();
    TextPos at(body->FirstMainFlow()->ParagraphByNumber(6000), 0);
    at.SetOffset(100);
    PlaceCaret(editor, &at);
    for (auto _ : state)
    {
        window.WndProc(WM_CHAR, 'a', 0);
        FormatCaretFrame(editor);
        state.PauseTiming();
        body->FormatAll();
        state.ResumeTiming();
    }
    CurrentDocumentWindow = nullptr;
    CurrentDocument = nullptr;
    delete document;
}
BENCHMARK(OneTypedCharacterThroughTheEditor)->Unit(benchmark::kMicrosecond);

void PasteAMegabyteOfText(benchmark::State& state)
{
    BigDocument();
    const std::string text = MegabyteOfText();
    PutTextOnClipboard(text);
    for (auto _ : state)
    {
        state.PauseTiming();
        Document* document = AddDocument(Document::CreateNew());
        document->GetBody()->FormatAll();
        DocumentWindow window(document);
        CurrentDocumentWindow = &window;
        CurrentDocument = document;
        state.ResumeTiming();
        TheMainFrame()->RouteCommand(CommandPaste, 0, 0);
        FormatCaretFrame(window.GetEditController());
        state.PauseTiming();
        CurrentDocumentWindow = nullptr;
        CurrentDocument = nullptr;
        delete document;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(text.size()) * int64_t(state.iterations()));
}
BENCHMARK(PasteAMegabyteOfText)->Unit(benchmark::kMillisecond);

void CopyAMegabyteSelection(benchmark::State& state)
{
    BigDocument();
    PutTextOnClipboard(MegabyteOfText());
    Document* document = AddDocument(Document::CreateNew());
    DocumentWindow window(document);
    CurrentDocumentWindow = &window;
    CurrentDocument = document;
    TheMainFrame()->RouteCommand(CommandPaste, 0, 0);
    TheMainFrame()->RouteCommand(CommandSelectAll, 0, 0);
    for (auto _ : state)
        TheMainFrame()->RouteCommand(CommandCopy, 0, 0);
    CurrentDocumentWindow = nullptr;
    CurrentDocument = nullptr;
    delete document;
}
BENCHMARK(CopyAMegabyteSelection)->Unit(benchmark::kMillisecond);

} // namespace
