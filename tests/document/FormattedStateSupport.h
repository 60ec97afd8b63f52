#pragma once
// Everything formatting decides, as text that names no pointer, so that the layout one road left
// can be compared with a fresh format's, in the same body or in the same file opened again.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "document/AnchoredLayout.h"
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/InlineSection.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/PageSetupSection.h"
#include "document/Section.h"
#include "document/TextLine.h"
#include "foundation/BaseTableCore.h"
#include "foundation/ContentStream.h"
#include "foundation/MemoryBlock.h"
#include "foundation/MemoryStream.h"
#include "foundation/Paragraph.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "shell/WindowList.h"

// The body's pages and their places, and each section's kept page count against its pages.
inline std::string PagesState(DocumentBody* body, std::map<const Page*, int>* pages)
{
    std::ostringstream out;
    int pageIndex = 0;
    for (Page* page = body->FirstPage(); page; page = page->NextInDocument())
    {
        (*pages)[page] = ++pageIndex;
        out << "page " << pageIndex << " at " << page->GetOrigin().x << "," << page->GetOrigin().y << "\n";
    }
    for (Section* section = body->FirstSection(); section; section = body->NextSection(section))
    {
        int walked = 0;
        for (Page* page = section->GetFirstPage(); page; page = page->GetNext())
            ++walked;
        out << "section pages " << section->GetPageCount() << " of " << walked << "\n";
    }
    out << "document height " << body->GetDocumentHeight() << "\n";
    return out.str();
}

// Each frame of the flow with its page, flags, positions and visible lines, and with `holders`
// each paragraph's frame holder.
inline std::string FlowState(TextFlow* text, const std::map<const Page*, int>& pages, bool holders = true)
{
    std::map<const Paragraph*, int> paragraphs;
    int number = 0;
    for (Paragraph* p = text->FirstParagraph(); p; p = p->Next())
        paragraphs[p] = ++number;
    std::map<const PageFrame*, int> frames;
    std::ostringstream out;
    auto position = [&](const TextPos* pos) {
        std::ostringstream text;
        if (pos)
            text << paragraphs[pos->Paragraph()] << ":" << pos->Offset();
        return text.str();
    };
    auto pageOf = [&](const PageFrame* frame) {
        auto found = pages.find(frame->GetPage());
        return found == pages.end() ? 0 : found->second;
    };
    const uint32_t shown = PageFrame::FlagDirty | PageFrame::FlagPreviousEnded | PageFrame::FlagFlowEnds |
                           PageFrame::FlagHasPageNumber;
    int frameIndex = 0;
    for (PageFrame* frame = text->FirstPageFrame(); frame; frame = frame->NextInFlow())
    {
        frames[frame] = ++frameIndex;
        out << "frame " << frameIndex << " page " << pageOf(frame) << " flags " << (frame->Flags() & shown)
            << " from " << position(frame->StartPos()) << " to " << position(frame->EndPos()) << " laid out to "
            << position(frame->LaidOutEnd()) << "\n";
        if (!frame->LineRing())
            continue;
        for (TextLine* line = frame->LineRing()->RingNext(); !line->IsSentinel() && !line->IsOverflow();
             line = line->RingNext())
            out << "  line " << position(line->StartPos()) << " +" << line->length << " top " << line->top
                << " height " << line->GetHeight() << "\n";
    }
    for (Paragraph* p = text->FirstParagraph(); p && holders; p = p->Next())
        out << "paragraph " << paragraphs[p] << " holder " << (p->StartFrame() ? frames[p->StartFrame()] : 0)
            << "\n";
    TextPos end(text->LastParagraph(), text->LastParagraph()->EndIndex());
    out << "end formatted " << IsPositionInFormattedPart(&end) << " pending "
        << (text->Flags() & TextFlow::FlagNeedsFormatting) << "\n";
    return out.str();
}

inline std::string FormattedState(DocumentBody* body, TextFlow* text)
{
    std::map<const Page*, int> pages;
    const std::string state = PagesState(body, &pages);
    return state + FlowState(text, pages);
}

// Every flow of the paper, the sections and the tables, each once: in the order of the slots
// that show it, a table's cells after the flow that holds the table, in the order of the anchors.
inline std::vector<TextFlow*> EveryFlow(DocumentBody* body)
{
    std::vector<TextFlow*> flows;
    auto add = [&flows](Section* section) {
        for (int slot = 1; section && slot <= section->SlotCount(); ++slot)
            if (TextFlow* flow = section->FlowAt(slot))
                if (std::find(flows.begin(), flows.end(), flow) == flows.end())
                    flows.push_back(flow);
    };
    add(body->GetPageSetupSection());
    for (Section* section = body->FirstSection(); section; section = body->NextSection(section))
        add(section);
    for (size_t n = 0; n < flows.size(); ++n)
        for (Paragraph* p = flows[n]->FirstParagraph(); p; p = p->Next())
            for (int i = 0; i < p->Length(); ++i)
                if (IsObjectCode(p->CodeAt(i)))
                    if (AnchoredObject* object = body->FindObject(ObjectIdFromCode(p->CodeAt(i))))
                        if (object->Kind() == AnchoredLayout::KindLayout)
                            add(static_cast<AnchoredLayout*>(object)->GetInlineSection());
    return flows;
}

// What undo and redo must give back of every flow (the paper's, the sections', the tables' cells):
// its characters with their character attributes and each paragraph's attributes, an object as its
// kind, whose id a redo may choose anew.
inline std::string EveryFlowText(DocumentBody* body)
{
    std::string text;
    for (TextFlow* flow : EveryFlow(body))
    {
        text += flow->IsVertical() ? "-- vertical flow\n" : "-- flow\n";
        for (Paragraph* p = flow->FirstParagraph(); p; p = p->Next())
        {
            for (int n = 0; n < p->Length(); ++n)
            {
                const CharCode code = p->CodeAt(n);
                AnchoredObject* object = IsObjectCode(code) ? body->FindObject(ObjectIdFromCode(code)) : nullptr;
                text += object ? "object" + std::to_string(object->Kind()) : std::to_string(code);
                text += "." + std::to_string(p->RawAttr(p->RawIndexOf(n)) & AttrDerivMask) + " ";
            }
            text += "/" + std::to_string(p->Attribute() & AttrDerivMask) + "\n";
        }
    }
    return text;
}

// What the body writes into a file, formatted to the end.
inline std::string BodyBytes(DocumentBody* body)
{
    body->FormatAll();
    MemoryBlock* block = nullptr;
    std::string bytes;
    {
        MemoryStream memory(&block);
        ContentStream stream(&memory, 15);
        ResetTableMarks();
        body->Write(&stream);
        ResetTableMarks();
        stream.Flush();
        if (block != nullptr)
            bytes.assign(reinterpret_cast<const char*>(block->Data()), memory.Position());
    }
    delete block;
    return bytes;
}

// The pages and every flow's frames and lines.
inline std::string FormattedStateOfEveryFlow(DocumentBody* body)
{
    const std::vector<TextFlow*> flows = EveryFlow(body);
    std::map<const Page*, int> pages;
    std::string state = PagesState(body, &pages);
    for (TextFlow* flow : flows)
        state += "-- flow\n" + FlowState(flow, pages, false);
    return state;
}

// Each paragraph's frame holder by the frame's place in the flow, 0 for none.
inline std::vector<int> HolderPlaces(TextFlow* text)
{
    std::map<const PageFrame*, int> frames;
    int index = 0;
    for (PageFrame* frame = text->FirstPageFrame(); frame; frame = frame->NextInFlow())
        frames[frame] = ++index;
    std::vector<int> places;
    for (Paragraph* p = text->FirstParagraph(); p; p = p->Next())
        places.push_back(p->StartFrame() ? frames[p->StartFrame()] : 0);
    return places;
}

// The paragraphs of the kept body whose record of the frame that holds their start is not the one
// a fresh format of the same layout makes: missing, naming another frame, or naming one where
// the fresh format records none (a paragraph past the last frame of a table's cell or the paper).
inline std::string HoldersUnlikeAFreshFormat(DocumentBody* kept, DocumentBody* fresh)
{
    const std::vector<TextFlow*> keptFlows = EveryFlow(kept);
    const std::vector<TextFlow*> freshFlows = EveryFlow(fresh);
    std::string faults;
    for (size_t n = 0; n < keptFlows.size() && n < freshFlows.size(); ++n)
    {
        const std::vector<int> keptPlaces = HolderPlaces(keptFlows[n]);
        const std::vector<int> freshPlaces = HolderPlaces(freshFlows[n]);
        for (size_t p = 0; p < keptPlaces.size() && p < freshPlaces.size(); ++p)
            if (keptPlaces[p] != freshPlaces[p])
                faults += "flow " + std::to_string(n + 1) + " paragraph " + std::to_string(p + 1) + " is held by frame " +
                          std::to_string(keptPlaces[p]) + ", by frame " + std::to_string(freshPlaces[p]) +
                          " in a fresh format\n";
    }
    return faults;
}

// A flow's frames the body takes to hold no line to the flow's end (its lineless tail) that hold
// one: such lines would be taken up unmarked.
inline std::string LinelessTailFaults(DocumentBody* body)
{
    std::string faults;
    const std::vector<TextFlow*> flows = EveryFlow(body);
    for (size_t n = 0; n < flows.size(); ++n)
    {
        int place = 0;
        for (PageFrame* frame = body->GetLinelessTail()->StartFor(flows[n]); frame; frame = frame->NextInFlow())
        {
            ++place;
            if (frame->LineRing() && !frame->RingIsEmpty())
                faults += "flow " + std::to_string(n + 1) + ": frame " + std::to_string(place) +
                          " of its lineless tail holds lines\n";
        }
    }
    return faults;
}

// Where two byte strings part, for a failure message that does not print them whole.
inline std::string BytesDifference(const std::string& a, const std::string& b)
{
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    return std::to_string(a.size()) + " and " + std::to_string(b.size()) + " bytes, first difference at " +
           std::to_string(at);
}

// A document file without its window records, which a file saved with no window open lacks: all
// up to the chunk of the window list, the last the file holds.
inline std::string WithoutWindowRecords(const std::string& file)
{
    const char head[] = {'\x24', char(WindowList::WindowsTag & 0xFF), char(WindowList::WindowsTag >> 8)};
    const size_t at = file.rfind(std::string(head, sizeof head));
    return at == std::string::npos ? file : file.substr(0, at);
}

#ifdef PN_DUMP_PATH
// What processes that never saw the documents before save of the files at the host paths, all in
// one folder, in their order: pn-dump opens each in a process of its own, formats it and saves it
// beside it, with settings of its own. Empty for a file that failed.
// Table indices and all else a process numbers as it meets them differ there from this one's.
inline std::vector<std::string> SavedByFreshProcesses(const std::vector<std::string>& hostPaths)
{
    std::vector<std::string> saved(hostPaths.size());
    if (hostPaths.empty())
        return saved;
    const std::string folder = hostPaths.front().substr(0, hostPaths.front().rfind('/'));
    std::string command = "cd '" + folder + "' && PENNARIL_HOME='" + folder + "' '" PN_DUMP_PATH "' --save-each";
    for (const std::string& path : hostPaths)
    {
        std::remove((path + ".fresh.pn").c_str());
        command += " '" + path + "'";
    }
    command += " > /dev/null";
    // A failure leaves that file's output missing, which tells it from the others.
    [[maybe_unused]] const int status = std::system(command.c_str());
    for (size_t n = 0; n < hostPaths.size(); ++n)
    {
        const std::string out = hostPaths[n] + ".fresh.pn";
        std::ifstream in(out, std::ios::binary);
        saved[n].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        std::remove(out.c_str());
    }
    return saved;
}

inline std::string SavedByAFreshProcess(const std::string& hostPath)
{
    return SavedByFreshProcesses({hostPath}).front();
}
#endif
