// Work on many places at once in long manual-page texts of 0.3 to 10 MB, through the editor's own
// commands: find all, typing over every match (the way a person replaces all), select all with an
// attribute change, delete all, and the undo and redo of each. Each reports its cost per unit of
// work (per match or per MB) for bench/run-all's growth table; typing over every match and its
// undo should cost per match at 3 MB within 1.5 times of that at 0.3 MB.
//
// Where the peer word processor (soffice with its Python bridge) is installed, the typing and its
// undo also run its replace-all and undo on the same file and print the ratio.
#include "bench/BenchDocuments.h"
#include "bench/ManualPageText.h"

#include "document/PageFrame.h"
#include "editing/EditController.h"
#include "editing/SelectionList.h"
#include "foundation/BufferedStream.h"
#include "foundation/FileStream.h"
#include "platform/win32/User.h"
#include "shell/DocumentWindow.h"
#include "shell/MainFrame.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <time.h>

namespace {

constexpr int CommandBold = 0x1301;
constexpr int CommandUndo = 0x2101;
constexpr int CommandRedo = 0x2103;
constexpr int CommandDelete = 0x2107;
constexpr int CommandSelectAll = 0x2211;

// "の", and "が" typed over it as its two Shift-JIS bytes.
const char MatchText[] = "\x82\xCC";
constexpr BYTE TypedLead = 0x82;
constexpr BYTE TypedTrail = 0xAA;

// The manual-page text of a size opened as a new document, formatted, in a window of its own
// that is the current one.
class ManualPageDocument
{
public:
    explicit ManualPageDocument(int kb)
    {
        bench::UseFixedMetrics();
        document_ = AddDocument(Document::CreateNew());
        if (FILE* file = std::fopen(bench::ManualPageFile(kb).c_str(), "rb"))
        {
            FileStream bytes(file);
            BufferedStream stream(&bytes);
            document_->GetBody()->InsertTextFile(&stream, Document::LineBreakEveryParagraph);
            std::fclose(file);
        }
        document_->GetBody()->FormatAll();
        window_ = std::make_unique<DocumentWindow>(document_);
        CurrentDocumentWindow = window_.get();
        CurrentDocument = document_;
    }
    ~ManualPageDocument()
    {
        CurrentDocumentWindow = nullptr;
        CurrentDocument = nullptr;
        window_.reset();
        delete document_;
    }
    ManualPageDocument(const ManualPageDocument&) = delete;
    ManualPageDocument& operator=(const ManualPageDocument&) = delete;

    Document* GetDocument() const { return document_; }
    EditController* Editor() const { return window_->GetEditController(); }
    int SelectionCount() const { return Editor()->GetSelectionList()->Count(); }

    void FindAll() { document_->Search(MatchText, false, true); }
    void TypeOneCharacter()
    {
        window_->WndProc(WM_CHAR, TypedLead, 0);
        window_->WndProc(WM_CHAR, TypedTrail, 0);
    }
    void Route(int command) { TheMainFrame()->RouteCommand(command, 0, 0); }

    // Formats until the frame of the first selection's caret is final, as the idle loop does
    // before the caret shows.
    void FormatCaretFrame()
    {
        DocumentBody* body = document_->GetBody();
        PageFrame* frame = FindFrameOfPosition(Editor()->GetFirstSelection()->GetEnd());
        while (frame && (frame->Flags() & PageFrame::FlagDirty) && body->FormatIdleStep())
        {
        }
    }

    // Megabytes of the text file.
    static double Megabytes(int kb) { return kb / 1000.0; }

private:
    Document* document_;
    std::unique_ptr<DocumentWindow> window_;
};

// ---------------------------------------------------------------- the peer

struct PeerTimes
{
    double replaceAll = 0;
    double undo = 0;
    bool measured = false;
};

// Runs the peer's replace-all of the match and its undo on the same file, once a size; nothing
// measured when the peer or its Python bridge is missing.
const PeerTimes& PeerReplaceAll(int kb)
{
    static std::map<int, PeerTimes> measured;
    auto found = measured.find(kb);
    if (found != measured.end())
        return found->second;
    PeerTimes& times = measured[kb];
    static const bool installed =
        std::system("command -v soffice >/dev/null 2>&1 && python3 -c 'import uno' >/dev/null 2>&1") == 0;
    if (!installed)
    {
        static bool told = false;
        if (!told)
            std::fprintf(stderr, "peer: soffice with its Python bridge is not installed; its replace-all and "
                                 "undo are not measured\n");
        told = true;
        return times;
    }
    // The script starts the peer headless on a port of its own, opens the Shift-JIS file as
    // text, replaces every match once and undoes it, and prints the two times in seconds.
    static const char script[] = R"PY(
import os, subprocess, sys, time, uno
from com.sun.star.beans import PropertyValue
path, port = sys.argv[1], sys.argv[2]
profile = "file:///tmp/pn-bench-peer-profile-" + port
peer = subprocess.Popen(["soffice", "--headless", "--invisible", "--norestore", "--nologo",
                         "-env:UserInstallation=" + profile,
                         "--accept=socket,host=127.0.0.1,port=" + port + ";urp;"],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
def prop(name, value):
    p = PropertyValue(); p.Name = name; p.Value = value; return p
try:
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    for attempt in range(600):
        try:
            context = resolver.resolve("uno:socket,host=127.0.0.1,port=" + port + ";urp;StarOffice.ComponentContext")
            break
        except Exception:
            time.sleep(0.1)
    desktop = context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
    document = desktop.loadComponentFromURL(uno.systemPathToFileUrl(path), "_blank", 0,
        (prop("Hidden", True), prop("FilterName", "Text (encoded)"), prop("FilterOptions", "SJIS,CRLF,,")))
    replace = document.createReplaceDescriptor()
    replace.setSearchString(chr(0x306E))
    replace.setReplaceString(chr(0x304C))
    start = time.perf_counter()
    count = document.replaceAll(replace)
    replaced = time.perf_counter() - start
    start = time.perf_counter()
    document.getUndoManager().undo()
    undone = time.perf_counter() - start
    print(replaced, undone, count)
    document.close(True)
    try:
        desktop.terminate()
    except Exception:
        pass
finally:
    try:
        peer.wait(timeout=30)
    except Exception:
        peer.kill()
)PY";
    const std::string scriptPath = "/tmp/pn-bench-peer-" + std::to_string(getpid()) + ".py";
    if (FILE* file = std::fopen(scriptPath.c_str(), "w"))
    {
        std::fputs(script, file);
        std::fclose(file);
    }
    const std::string command = "python3 " + scriptPath + " " + bench::ManualPageFile(kb) + " " +
                                std::to_string(20000 + getpid() % 20000) + " 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        long count = 0;
        times.measured = std::fscanf(pipe, "%lf %lf %ld", &times.replaceAll, &times.undo, &count) == 3;
        pclose(pipe);
    }
    unlink(scriptPath.c_str());
    if (!times.measured)
        std::fprintf(stderr, "peer: its replace-all at %d kB could not be measured\n", kb);
    return times;
}

// Prints our seconds against the peer's for the same job, and keeps both as counters.
void ComparePeer(benchmark::State& state, double ours, double peer, const char* job)
{
    if (peer <= 0)
        return;
    state.counters["peer_seconds"] = peer;
    state.counters["ratio_to_peer"] = ours / peer;
    std::fprintf(stderr, "peer: %s at %lld kB: %.3f s here, %.3f s the peer, ratio %.2f\n", job,
                 static_cast<long long>(state.range(0)), ours, peer, ours / peer);
}

double Now()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// ---------------------------------------------------------------- find all and typing over it

void GrowthFindAll(benchmark::State& state)
{
    ManualPageDocument text(int(state.range(0)));
    for (auto _ : state)
        text.FindAll();
    bench::ReportPerUnit(state, text.SelectionCount(), "match");
}
BENCHMARK(GrowthFindAll)->Apply(bench::GrowthSizes);

void GrowthTypeOverEveryMatch(benchmark::State& state)
{
    ManualPageDocument text(int(state.range(0)));
    text.FindAll();
    const int matches = text.SelectionCount();
    double seconds = 0;
    for (auto _ : state)
    {
        const double start = Now();
        text.TypeOneCharacter();
        text.FormatCaretFrame();
        seconds = Now() - start;
    }
    bench::ReportPerUnit(state, matches, "match");
    ComparePeer(state, seconds, PeerReplaceAll(int(state.range(0))).replaceAll, "typing over every match");
}
BENCHMARK(GrowthTypeOverEveryMatch)->Apply(bench::GrowthSizes);

void GrowthUndoTypeOverEveryMatch(benchmark::State& state)
{
    ManualPageDocument text(int(state.range(0)));
    text.FindAll();
    const int matches = text.SelectionCount();
    text.TypeOneCharacter();
    double seconds = 0;
    for (auto _ : state)
    {
        const double start = Now();
        text.Route(CommandUndo);
        text.FormatCaretFrame();
        seconds = Now() - start;
    }
    bench::ReportPerUnit(state, matches, "match");
    ComparePeer(state, seconds, PeerReplaceAll(int(state.range(0))).undo, "its undo");
}
BENCHMARK(GrowthUndoTypeOverEveryMatch)->Apply(bench::GrowthSizes);

void GrowthRedoTypeOverEveryMatch(benchmark::State& state)
{
    ManualPageDocument text(int(state.range(0)));
    text.FindAll();
    const int matches = text.SelectionCount();
    text.TypeOneCharacter();
    text.Route(CommandUndo);
    for (auto _ : state)
    {
        text.Route(CommandRedo);
        text.FormatCaretFrame();
    }
    bench::ReportPerUnit(state, matches, "match");
}
BENCHMARK(GrowthRedoTypeOverEveryMatch)->Apply(bench::GrowthSizes);

// ---------------------------------------------------------------- select all and bold

void GrowthSelectAllBold(benchmark::State& state)
{
    ManualPageDocument text(int(state.range(0)));
    for (auto _ : state)
    {
        text.Route(CommandSelectAll);
        text.Route(CommandBold);
        text.FormatCaretFrame();
    }
    bench::ReportPerUnit(state, ManualPageDocument::Megabytes(int(state.range(0))), "MB");
}
BENCHMARK(GrowthSelectAllBold)->Apply(bench::GrowthSizes);

void GrowthUndoSelectAllBold(benchmark::State& state)
{
    ManualPageDocument text(int(state.range(0)));
    text.Route(CommandSelectAll);
    text.Route(CommandBold);
    for (auto _ : state)
    {
        text.Route(CommandUndo);
        text.FormatCaretFrame();
    }
    bench::ReportPerUnit(state, ManualPageDocument::Megabytes(int(state.range(0))), "MB");
}
BENCHMARK(GrowthUndoSelectAllBold)->Apply(bench::GrowthSizes);

void GrowthRedoSelectAllBold(benchmark::State& state)
{
    ManualPageDocument text(int(state.range(0)));
    text.Route(CommandSelectAll);
    text.Route(CommandBold);
    text.Route(CommandUndo);
    for (auto _ : state)
    {
        text.Route(CommandRedo);
        text.FormatCaretFrame();
    }
    bench::ReportPerUnit(state, ManualPageDocument::Megabytes(int(state.range(0))), "MB");
}
BENCHMARK(GrowthRedoSelectAllBold)->Apply(bench::GrowthSizes);

// ---------------------------------------------------------------- delete all

void GrowthDeleteAll(benchmark::State& state)
{
    ManualPageDocument text(int(state.range(0)));
    for (auto _ : state)
    {
        text.Route(CommandSelectAll);
        text.Route(CommandDelete);
        text.FormatCaretFrame();
    }
    bench::ReportPerUnit(state, ManualPageDocument::Megabytes(int(state.range(0))), "MB");
}
BENCHMARK(GrowthDeleteAll)->Apply(bench::GrowthSizes);

void GrowthUndoDeleteAll(benchmark::State& state)
{
    ManualPageDocument text(int(state.range(0)));
    text.Route(CommandSelectAll);
    text.Route(CommandDelete);
    for (auto _ : state)
    {
        text.Route(CommandUndo);
        text.FormatCaretFrame();
    }
    bench::ReportPerUnit(state, ManualPageDocument::Megabytes(int(state.range(0))), "MB");
}
BENCHMARK(GrowthUndoDeleteAll)->Apply(bench::GrowthSizes);

void GrowthRedoDeleteAll(benchmark::State& state)
{
    ManualPageDocument text(int(state.range(0)));
    text.Route(CommandSelectAll);
    text.Route(CommandDelete);
    text.Route(CommandUndo);
    for (auto _ : state)
    {
        text.Route(CommandRedo);
        text.FormatCaretFrame();
    }
    bench::ReportPerUnit(state, ManualPageDocument::Megabytes(int(state.range(0))), "MB");
}
BENCHMARK(GrowthRedoDeleteAll)->Apply(bench::GrowthSizes);

} // namespace
