#include "editing/CaretLocation.h"

#include "document/FlowFormatting.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/TextLine.h"
#include "foundation/TextPos.h"

namespace {

// The document point of a line-axis place on the line's baseline.
void PointOnLine(TextLine* line, int along, POINT* point)
{
    PageFrame* frame = line->Frame();
    Page* page = frame->GetPage();
    page->LocateInView();
    *point = page->ToDocument(frame->LocalToPage(POINT{along, line->Baseline()}));
}

TextLine* LastLineWithText(PageFrame* frame)
{
    TextLine* last = nullptr;
    for (TextLine* line = frame->FirstLine(); line && !line->IsSentinel() && !line->IsOverflow(); line = line->RingNext())
        last = line;
    return last;
}

} // namespace

TextLine* FindCaretPoint(TextPos* position, POINT* point)
{
    TextLine* line = LineOfPosition(position);
    if (line && !line->IsSentinel())
    {
        CharPosition* entries = line->AcquirePositions();
        if (!entries)
            return nullptr;
        const int offset = position->Offset() - line->StartPos()->Offset();
        int k = 0;
        while (k < line->CharCount() && entries[k].offset < offset)
            ++k;
        const int along = entries[k].position;
        line->ReleasePositions(entries);
        PointOnLine(line, along, point);
        return line;
    }
    // Text that got no line: the end of the last line before it.
    PageFrame* frame = FrameOfPosition(position);
    while (frame && !LastLineWithText(frame))
        frame = frame->PreviousInFlow();
    TextLine* last = frame ? LastLineWithText(frame) : nullptr;
    if (!last)
        return nullptr;
    CharPosition* entries = last->AcquirePositions();
    if (!entries)
        return nullptr;
    const int along = entries[last->CharCount()].position;
    last->ReleasePositions(entries);
    PointOnLine(last, along, point);
    return last;
}

bool MoveToNeighbourCell(TextPos*, int, int) { return false; }
