// pn-memory open INPUT.txt
// pn-memory save INPUT.txt OUTPUT.pn
// pn-memory reopen INPUT.pn
// One memory job of bench/run-all a process, so that each starts from the program's own start:
//   open     the text opened as the program opens a text, every page laid out;
//   save     the same, then saved as OUTPUT.pn;
//   reopen   the saved document opened, every page laid out.
// Text is measured on the standard "Pennaril PDF" printer, as the program prints. On standard
// output: "start MB", "peak MB", "end MB" (resident size before the job, its peak, after it),
// then "kind MB" lines saying where the heap's memory lies after the job. A job that fails gets
// its message on standard error and exit status 1.

#include "bench/PeakMemory.h"
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/TextLine.h"
#include "editing/UndoHistory.h"
#include "foundation/MemoryBlock.h"
#include "foundation/MemoryManager.h"
#include "foundation/Paragraph.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "shell/DocumentList.h"
#include "tests/tools/ToolPrinter.h"
#include "tests/tools/ToolSupport.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Where the memory lies, in bytes, kind by kind.
struct Breakdown
{
    double paragraphRecords = 0;
    double codes = 0;
    double attributeWords = 0;
    double gaps = 0;
    double positions = 0;
    double lines = 0;
    double framesAndPages = 0;
    double undoHistory = 0;
    double heapFree = 0;
    double heapOther = 0;
    double outsideHeap = 0;
};

// Records of their own free lists.
size_t PositionFootprint()
{
    return sizeof(TextPos);
}

size_t ParagraphFootprint()
{
    return sizeof(Paragraph);
}

void AddFrame(PageFrame* frame, Breakdown* breakdown)
{
    breakdown->framesAndPages += double(NewFootprint(sizeof(PageFrame)));
    // The frame's start, end and laid-out end.
    breakdown->positions += 3.0 * double(PositionFootprint());
    TextLine* sentinel = frame->LineRing();
    if (!sentinel)
        return;
    TextLine* line = sentinel;
    do
    {
        // A line keeps its start position in its own record.
        const double start = line->StartPos() ? double(sizeof(TextPos)) : 0;
        breakdown->lines += double(sizeof(TextLine)) - start;
        breakdown->positions += start;
        for (LineSegment* segment = line->segments.next; segment; segment = segment->next)
            breakdown->lines += double(NewFootprint(sizeof(LineSegment)));
        line = line->RingNext();
    } while (line && line != sentinel);
}

Breakdown Measure(Document* document)
{
    Breakdown breakdown;
    DocumentBody* body = document->GetBody();
    for (TextFlow* flow = body->FirstFlow(); flow; flow = flow->NextFlow())
        for (Paragraph* paragraph = flow->FirstParagraph(); paragraph; paragraph = paragraph->Next())
        {
            breakdown.paragraphRecords += double(ParagraphFootprint());
            const double length = paragraph->Length();
            breakdown.codes += 2 * length;
            if (!paragraph->HasOneAttributeWord())
                breakdown.attributeWords += 2 * length;
            // Two buffers of 2^k bytes, capacity 2^(k-1) characters each, unless the text keeps
            // only its own size.
            if (paragraph->Capacity() > 0 && !paragraph->IsCompact())
                breakdown.gaps += 4.0 * paragraph->Capacity() - 4 * length;
        }
    for (Page* page = body->FirstPage(); page; page = page->NextInDocument())
    {
        breakdown.framesAndPages += double(NewFootprint(sizeof(Page)));
        for (PageFrame* frame = page->GetFirstPageFrame(); frame; frame = frame->GetNextOnPage())
            AddFrame(frame, &breakdown);
    }
    if (UndoHistory* history = body->GetUndoHistory())
        for (int number = history->GetStart(); number < history->GetEnd(); ++number)
            if (UndoGroup* group = history->GroupAt(number))
                for (UndoChange* change = group->Newest(); change; change = change->Older())
                    if (const MemoryBlock* block = change->SnapshotBlock())
                        breakdown.undoHistory += double(block->Size());

    const HeapUsage heap = GetHeapUsage();
    breakdown.heapFree = double(heap.freeBytes);
    const double inUse = double(heap.chunkBytes + heap.largeBytes) - double(heap.freeBytes);
    breakdown.heapOther = inUse - breakdown.paragraphRecords - breakdown.codes - breakdown.attributeWords -
                          breakdown.gaps - breakdown.positions - breakdown.lines - breakdown.framesAndPages -
                          breakdown.undoHistory;
    breakdown.outsideHeap =
        bench::StatusMegabytes("VmRSS") * 1048576.0 - double(heap.chunkBytes + heap.largeBytes);
    return breakdown;
}

void Print(const char* kind, double bytes)
{
    std::printf("%s %.2f\n", kind, bytes / 1048576.0);
}

void Report(double start, const Breakdown& breakdown)
{
    Print("start", start * 1048576.0);
    Print("peak", bench::StatusMegabytes("VmHWM") * 1048576.0);
    Print("end", bench::StatusMegabytes("VmRSS") * 1048576.0);
    Print("paragraph_records", breakdown.paragraphRecords);
    Print("codes", breakdown.codes);
    Print("attribute_words", breakdown.attributeWords);
    Print("gaps", breakdown.gaps);
    Print("positions", breakdown.positions);
    Print("lines", breakdown.lines);
    Print("frames_and_pages", breakdown.framesAndPages);
    Print("undo_history", breakdown.undoHistory);
    Print("heap_free", breakdown.heapFree);
    Print("heap_other", breakdown.heapOther);
    Print("outside_heap", breakdown.outsideHeap);
}

int Usage()
{
    std::fprintf(stderr, "usage: pn-memory open INPUT.txt\n       pn-memory save INPUT.txt OUTPUT.pn\n"
                         "       pn-memory reopen INPUT.pn\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
        return Usage();
    const std::string job = argv[1];
    const bool saving = job == "save";
    if ((job != "open" && job != "reopen" && !saving) || argc != (saving ? 4 : 3))
        return Usage();

    tools::ToolPrinter printer;
    if (!printer.Open("Pennaril PDF"))
    {
        std::fprintf(stderr, "pn-memory: no printer \"Pennaril PDF\"\n");
        return 1;
    }
    const double start = bench::StatusMegabytes("VmRSS");
    bench::ResetPeakResident();
    const std::string input = tools::ProgramPath(argv[2]);
    Document* document =
        AddDocument(job == "reopen" ? Document::Open(input.c_str()) : tools::ImportText(input));
    if (!document)
    {
        std::fprintf(stderr, "pn-memory: %s cannot be read\n", argv[2]);
        return 1;
    }
    document->GetBody()->FormatAll();
    int status = 0;
    if (saving)
    {
        document->SetPath(tools::ProgramPath(argv[3]).c_str());
        document->GetBody()->SetModified(true);
        document->SaveBusy();
        if (document->GetBody()->IsModified())
        {
            std::fprintf(stderr, "pn-memory: %s was not saved\n", argv[3]);
            status = 1;
        }
    }
    Report(start, Measure(document));
    delete document;
    return status;
}
