// Work on many places at once in long manual-page texts of 0.3 to 10 MB, through the editor's own
// commands: find all, typing over every match (the way a person replaces all), select all with an
// attribute change, delete all, and the undo and redo of each. Each reports the cost of its
// fastest pass (bench::TimeFastestPass) per unit of work (per match or per MB) for bench/run-all's
// growth table; typing over every match and its undo should cost per match at 3 MB within 1.5 times of that at 0.3 MB.
// bench/side-by-side sets the typing and its undo beside the peer word processor's replace-all.
#include "bench/BenchDocuments.h"
#include "bench/EditorBench.h"
#include "bench/ManualPageText.h"

#include "editing/EditController.h"
#include "editing/SelectionList.h"
#include "foundation/BufferedStream.h"
#include "foundation/FileStream.h"
#include "platform/win32/User.h"
#include "shell/DocumentWindow.h"
#include "shell/MainFrame.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int CommandBold = 0x1301;
constexpr int CommandUndo = 0x2101;
constexpr int CommandRedo = 0x2103;
constexpr int CommandDelete = 0x2107;
constexpr int CommandSelectAll = 0x2211;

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

    int SelectionCount() const { return Editor()->GetSelectionList()->Count(); }

    void FindAll() { document_->Search(bench::ManualPageMatch, false, true); }
    void TypeOneCharacter()
    {
        window_->WndProc(WM_CHAR, bench::TypedOverMatch[0], 0);
        window_->WndProc(WM_CHAR, bench::TypedOverMatch[1], 0);
    }
    void Route(int command) { TheMainFrame()->RouteCommand(command, 0, 0); }
    // As the idle loop does before the caret shows.
    void FormatCaretFrame() { bench::FormatCaretFrame(Editor()); }

private:
    EditController* Editor() const { return window_->GetEditController(); }

    Document* document_;
    std::unique_ptr<DocumentWindow> window_;
};

// ---------------------------------------------------------------- find all

// Each pass on the text opened afresh.
void GrowthFindAll(benchmark::State& state)
{
    std::unique_ptr<ManualPageDocument> text;
    const auto open = [&](int kb) {
        text.reset();
        text = std::make_unique<ManualPageDocument>(kb);
    };
    const double matches = bench::TimeFastestPass(
        state, bench::GrowthSizesKb[0], open, [&] { text->FindAll(); }, [&] { return text->SelectionCount(); });
    bench::ReportPerUnit(state, matches, "match");
}
BENCHMARK(GrowthFindAll)->Apply(bench::GrowthSizesTimedByHand);

// ---------------------------------------------------------------- the edits, their undo and redo

// An edit on every place, timed itself, or its undo, or its redo after the undo.
enum class Timed
{
    Edit,
    Undo,
    Redo,
};

struct ManyPlacesEdit
{
    const char* name;
    Timed timed;
    // Untimed before the edit: what it works on.
    void (*prepare)(ManualPageDocument&);
    void (*edit)(ManualPageDocument&);
    // Its cost per match of the preparation, else per MB of text.
    bool perMatch;
};

void Nothing(ManualPageDocument&) {}
void FindAll(ManualPageDocument& text) { text.FindAll(); }
void TypeOver(ManualPageDocument& text) { text.TypeOneCharacter(); }
void SelectAllBold(ManualPageDocument& text)
{
    text.Route(CommandSelectAll);
    text.Route(CommandBold);
}
void SelectAllDelete(ManualPageDocument& text)
{
    text.Route(CommandSelectAll);
    text.Route(CommandDelete);
}

const ManyPlacesEdit Edits[] = {
    {"GrowthTypeOverEveryMatch", Timed::Edit, FindAll, TypeOver, true},
    {"GrowthUndoTypeOverEveryMatch", Timed::Undo, FindAll, TypeOver, true},
    {"GrowthRedoTypeOverEveryMatch", Timed::Redo, FindAll, TypeOver, true},
    {"GrowthSelectAllBold", Timed::Edit, Nothing, SelectAllBold, false},
    {"GrowthUndoSelectAllBold", Timed::Undo, Nothing, SelectAllBold, false},
    {"GrowthRedoSelectAllBold", Timed::Redo, Nothing, SelectAllBold, false},
    {"GrowthDeleteAll", Timed::Edit, Nothing, SelectAllDelete, false},
    {"GrowthUndoDeleteAll", Timed::Undo, Nothing, SelectAllDelete, false},
    {"GrowthRedoDeleteAll", Timed::Redo, Nothing, SelectAllDelete, false},
};

// Each pass works on the text opened afresh, prepared and edited untimed as far as the timed
// step, which runs up to the caret's frame laid out.
void GrowthManyPlacesEdit(benchmark::State& state, const ManyPlacesEdit* job)
{
    std::unique_ptr<ManualPageDocument> text;
    double units = 0;
    const auto setUp = [&](int kb) {
        text.reset();
        text = std::make_unique<ManualPageDocument>(kb);
        job->prepare(*text);
        units = job->perMatch ? double(text->SelectionCount()) : kb / 1000.0;
        if (job->timed != Timed::Edit)
            job->edit(*text);
        if (job->timed == Timed::Redo)
            text->Route(CommandUndo);
    };
    const auto step = [&] {
        if (job->timed == Timed::Edit)
            job->edit(*text);
        else
            text->Route(job->timed == Timed::Undo ? CommandUndo : CommandRedo);
        text->FormatCaretFrame();
    };
    bench::ReportPerUnit(state, bench::TimeFastestPass(state, bench::GrowthSizesKb[0], setUp, step, [&] { return units; }),
                         job->perMatch ? "match" : "MB");
}

const bool Registered = [] {
    for (const ManyPlacesEdit& edit : Edits)
        benchmark::RegisterBenchmark(edit.name, GrowthManyPlacesEdit, &edit)->Apply(bench::GrowthSizesTimedByHand);
    return true;
}();

} // namespace
