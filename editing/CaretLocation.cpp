#include "editing/CaretLocation.h"

#include "document/AnchoredObject.h"
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/TextLine.h"
#include "foundation/CharCode.h"
#include "foundation/IntRect.h"
#include "foundation/Paragraph.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "shell/DocumentWindow.h"

namespace {

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

// A frame-local point of the line's frame as a document point, its page placed in the window.
POINT LocalToDocument(TextLine* line, POINT local, DocumentWindow* window)
{
    PageFrame* frame = line->Frame();
    const POINT onPage = frame->LocalToPage(local);
    Page* page = frame->GetPage();
    if (window)
        page->LocateInView(window);
    else
        page->LocateInView();
    return page->ToDocument(onPage);
}

// The end of the line's text along the line axis.
int LineEndAlong(TextLine* line)
{
    CharPosition* entries = line->AcquirePositions();
    if (!entries)
        return line->EndX();
    const int along = entries[line->CharCount()].position;
    line->ReleasePositions(entries);
    return along;
}

// The caret's place along the line, or -1 when the line does not hold the position.
int AlongOfPosition(TextLine* line, const TextPos* position)
{
    const TextPos* start = line->StartPos();
    if (start->Paragraph() != position->Paragraph())
        return -1;
    const int offset = position->Offset() - start->Offset();
    if (offset < 0)
        return -1;
    CharPosition* entries = line->AcquirePositions();
    if (!entries)
        return -1;
    int along = -1;
    for (int k = 0; k <= line->CharCount(); ++k)
        if (entries[k].offset >= offset)
        {
            along = entries[k].position;
            break;
        }
    line->ReleasePositions(entries);
    return along;
}

AnchoredObject* ObjectOfFlow(TextFlow* flow)
{
    if (!flow || !flow->InInlineObject())
        return nullptr;
    PageFrame* first = flow->FirstPageFrame();
    return first ? first->GetPage()->GetAnchoredObject() : nullptr;
}

AnchoredObject* ObjectOfCode(const TextLine* line, CharCode code)
{
    DocumentBody* body = line->StartPos()->Paragraph()->Body();
    return body ? body->FindObject(DocumentBody::ObjectIdOfCode(code)) : nullptr;
}

bool IsObjectEntry(const CharPosition& entry)
{
    return entry.code >= 0x1000 && entry.code <= 0x1FFF;
}

// The object's own page with page frames, the object placed on the line at its character first;
// none for objects without text frames.
Page* InlineObjectPage(TextLine* line, AnchoredObject* object, int along)
{
    Page* page = object ? object->GetPage() : nullptr;
    if (!page || !page->GetFirstPageFrame())
        return nullptr;
    line->PlaceInlineObject(object, along);
    return page;
}

// One caret step between frames: the point, the direction, and the position that moves.
class FrameStep
{
public:
    FrameStep(TextPos* position, int x, int y, int dx, int dy) : position_(position), x_(x), y_(y), dx_(dx), dy_(dy) {}

    // The frame of the page nearest in the step's direction, and the caret placed in it.
    bool EnterNearest(Page* page, const PageFrame* except);
    // The caret placed in the frame; inside the frame itself the step turns round.
    void PlaceIn(PageFrame* frame);

private:
    // The frame lies wholly in the direction; its gaps to the point on both axes.
    bool IsCandidate(const IntRect& rect, int* gx, int* gy) const;

    TextPos* position_;
    int x_;
    int y_;
    int dx_;
    int dy_;
};

int Gap(int value, int low, int high)
{
    if (value < low)
        return low - value;
    if (value >= high)
        return value - high + 1;
    return 0;
}

bool FrameStep::IsCandidate(const IntRect& rect, int* gx, int* gy) const
{
    const bool inDirection = dx_ < 0 ? x_ >= rect.right
                             : dx_ > 0 ? rect.left >= x_
                             : dy_ < 0 ? y_ >= rect.bottom
                                       : rect.top >= y_;
    if (!inDirection)
        return false;
    *gx = Gap(x_, rect.left, rect.right);
    *gy = Gap(y_, rect.top, rect.bottom);
    return *gx != 0 || *gy != 0;
}

bool FrameStep::EnterNearest(Page* page, const PageFrame* except)
{
    if (!page)
        return false;
    PageFrame* best = nullptr;
    int bestFirst = 0;
    int bestSecond = 0;
    for (PageFrame* frame = page->GetFirstPageFrame(); frame; frame = frame->GetNextOnPage())
    {
        int gx = 0;
        int gy = 0;
        if (frame == except || !IsCandidate(frame->GetRectInDocument(), &gx, &gy))
            continue;
        // Sideways the nearest row counts first, up and down the nearest column.
        const int first = dx_ != 0 ? gy : gx;
        const int second = dx_ != 0 ? gx : gy;
        if (!best || first < bestFirst || (first == bestFirst && second < bestSecond))
        {
            best = frame;
            bestFirst = first;
            bestSecond = second;
        }
    }
    if (!best)
        return false;
    PlaceIn(best);
    return true;
}

void FrameStep::PlaceIn(PageFrame* frame)
{
    const IntRect rect = frame->GetRectInDocument();
    int dx = dx_;
    int dy = dy_;
    if (x_ >= rect.left && x_ < rect.right && y_ >= rect.top && y_ < rect.bottom)
    {
        dx = -dx;
        dy = -dy;
    }
    TextLine* line = dy < 0 ? frame->LastLine() : dy > 0 ? frame->FirstLine() : NearestLine(frame, y_);
    if (!line)
    {
        if (frame->StartPos())
            position_->Assign(*frame->StartPos());
        return;
    }
    if (dy != 0)
    {
        line->HitTest(POINT{x_, y_}, position_);
        return;
    }
    position_->Assign(*line->StartPos());
    if (dx > 0)
        return;
    // The end of a line that does not end its paragraph is the next line's start.
    const int count = line->CharCount();
    position_->Advance(line->EndsParagraph() || count == 0 ? count : count - 1);
}

// Up or down out of an inline object: to the line above or below the object's line in the outer
// flow, at the caret's place along it.
void LeaveObjectVertically(AnchoredObject* object, TextPos* position, int x, int y, int dy)
{
    TextPos* character = object->NewPositionBeforeAnchor();
    POINT point = {0, 0};
    TextLine* line = CaretPoint(character, &point);
    if (line)
        line->MoveInlineObject(object, point);
    TextLine* target = line ? (dy < 0 ? line->PrevAcrossFrames() : line->NextAcrossFrames()) : nullptr;
    if (!target || target->IsSentinel())
    {
        // No line beyond the object's own: the caret stands beside the object.
        position->Assign(dy < 0 ? *character : *object->Anchor());
        delete character;
        return;
    }
    delete character;
    TextPos found(*target->StartPos());
    target->HitTest(POINT{x, y}, &found);
    const int offset = found.Offset() - target->StartPos()->Offset();
    const int count = target->CharCount();
    // The end of a line that does not end its paragraph shows on the next line.
    if (!target->EndsParagraph() && count > 0 && offset >= count)
        found.Advance(-1);
    position->Assign(found);
}

} // namespace

TextLine* CaretPoint(TextPos* position, POINT* point, DocumentWindow* window)
{
    if (!position || !position->Paragraph())
        return nullptr;
    TextLine* line = LineOfPosition(position);
    if (!line || line->IsSentinel())
        return nullptr;
    const int along = AlongOfPosition(line, position);
    if (along < 0)
        return nullptr;
    *point = LocalToDocument(line, POINT{along, line->Baseline()}, window);
    return line;
}

TextLine* CaretPoint(TextPos* position, POINT* point)
{
    return CaretPoint(position, point, nullptr);
}

TextLine* FindCaretPoint(TextPos* position, POINT* point, DocumentWindow* window)
{
    if (TextLine* line = CaretPoint(position, point, window))
        return line;
    if (!position || !position->Paragraph())
        return nullptr;
    TextLine* line = nullptr;
    for (PageFrame* frame = FrameOfPosition(position); frame && !line; frame = frame->PreviousInFlow())
        line = frame->LastLine();
    if (!line)
        return nullptr;
    *point = LocalToDocument(line, POINT{LineEndAlong(line), line->Baseline()}, window);
    return line;
}

TextLine* FindCaretPoint(TextPos* position, POINT* point)
{
    return FindCaretPoint(position, point, nullptr);
}

Page* GetPageOfPosition(TextPos* position)
{
    TextPos where(*position);
    // Each step climbs one nesting level out, to the object's own character.
    while (AnchoredObject* object = ObjectOfFlow(where.Flow()))
    {
        TextPos* character = object->NewPositionBeforeAnchor();
        where.Assign(*character);
        delete character;
    }
    return PageOfPosition(&where);
}

bool MoveToNeighbourCell(TextPos* position, int columnStep, int rowStep)
{
    POINT point = {0, 0};
    // Text that overflowed its last frame has no line to step from.
    TextLine* line = CaretPoint(position, &point);
    if (!line)
        return false;
    return MoveToNearFrame(position, line, point.x, point.y, columnStep, rowStep);
}

bool MoveToNearFrame(TextPos* position, TextLine* line, int x, int y, int dx, int dy)
{
    if (!line || line->IsSentinel() || (dx == 0) == (dy == 0))
        return false;
    TextPos before(*position);
    PageFrame* own = line->Frame();
    const IntRect rect = own->GetRectInDocument();
    x = Clamp(x, rect.left, rect.right - 1);
    y = Clamp(y, rect.top, rect.bottom - 1);
    Page* page = own->GetPage();
    FrameStep step(position, x, y, dx, dy);
    // The caret's place along the lines, in either writing direction.
    const POINT local = own->PageToLocal(page->FromDocument(POINT{x, y}));

    bool done = false;
    if (dx != 0 && line->HasObject())
    {
        const int caret = position->Offset() - line->StartPos()->Offset();
        const bool samePara = position->Paragraph() == line->StartPos()->Paragraph();
        CharPosition* entries = line->AcquirePositions();
        if (entries)
        {
            const int count = line->CharCount();
            for (int n = 0; n < count && !done; ++n)
            {
                const int k = dx > 0 ? n : count - 1 - n;
                if (!IsObjectEntry(entries[k]))
                    continue;
                const bool inDirection = !samePara || (dx > 0 ? entries[k].offset >= caret : entries[k].offset < caret);
                if (!inDirection)
                    continue;
                AnchoredObject* object = ObjectOfCode(line, entries[k].code);
                done = step.EnterNearest(InlineObjectPage(line, object, entries[k].position), nullptr);
            }
            line->ReleasePositions(entries);
        }
    }
    if (!done && dy != 0)
    {
        for (TextLine* other = dy < 0 ? line->Prev() : line->Next(); other; other = dy < 0 ? other->Prev() : other->Next())
        {
            if (!other->HasObject())
                continue;
            CharPosition* entries = other->AcquirePositions();
            if (!entries)
                break;
            int chosen = -1;
            int best = 0;
            for (int k = 0; k < other->CharCount(); ++k)
            {
                if (!IsObjectEntry(entries[k]))
                    continue;
                const int low = entries[k].position;
                const int high = entries[k + 1].position;
                const int distance = local.x < low ? low - local.x : local.x > high ? local.x - high : 0;
                if (chosen < 0 || distance < best)
                {
                    chosen = k;
                    best = distance;
                }
            }
            if (chosen >= 0)
            {
                AnchoredObject* object = ObjectOfCode(other, entries[chosen].code);
                Page* objectPage = InlineObjectPage(other, object, entries[chosen].position);
                other->ReleasePositions(entries);
                done = step.EnterNearest(objectPage, nullptr);
                break;
            }
            other->ReleasePositions(entries);
        }
    }
    if (!done)
        done = step.EnterNearest(page, own);
    if (!done)
        if (AnchoredObject* object = page->GetAnchoredObject())
        {
            if (dy != 0)
                LeaveObjectVertically(object, position, x, y, dy);
            else
            {
                TextPos* character = object->NewPositionBeforeAnchor();
                position->Assign(dx > 0 ? *object->Anchor() : *character);
                delete character;
            }
            done = true;
        }
    if (!done && dy != 0)
        done = step.EnterNearest(dy < 0 ? page->PreviousInDocument() : page->NextInDocument(), nullptr);
    if (!done)
        step.PlaceIn(own);
    return !SameTextPos(&before, position);
}
