/*
 * Turns mouse messages into a live drag of one indent edge and, on release, into a paragraph
 * change. Press finds the edge with HitTest, stores it with its limits in the context's indentDrag
 * and draws the guides; Move shifts them; Release converts the final position to indent values for
 * ParagraphCommands. A non-null indentDrag.paragraph marks a running drag. Guides are drawn by
 * XOR, so the same record must be drawn a second time to erase it before its fields change.
 */
#include "editing/ParaMarginMode.h"

#include <cstdlib>

#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/TextLine.h"
#include "editing/EditController.h"
#include "editing/MouseModeContext.h"
#include "editing/ParagraphCommands.h"
#include "editing/XorFeedback.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "platform/win32/User.h"
#include "shell/Cursors.h"
#include "shell/DocumentWindow.h"

namespace {

int Clamp(int v, int low, int high)
{
    return v < low ? low : (v > high ? high : v);
}

int Max(int a, int b)
{
    return a > b ? a : b;
}

bool IsFirstLineOfParagraph(const TextLine* line)
{
    return line->StartPos() && line->StartPos()->Offset() == 0;
}

Paragraph* ParagraphOf(const TextLine* line)
{
    return line->StartPos() ? line->StartPos()->Paragraph() : nullptr;
}

bool IsVerticalFrame(PageFrame* frame)
{
    TextFlow* flow = frame->Flow();
    return flow && flow->IsVertical();
}

// The across-lines page coordinates of a line's band; in vertical writing they run leftward
// from the frame's right edge.
void AcrossSpan(const TextLine* line, bool vertical, int* from, int* to)
{
    // With the frame's right edge at 500, a vertical line with top 20 and height 12 spans 480 to
    // 468, so from is the larger number there.
    const IntRect rect = line->Frame()->GetFrameRect();
    if (vertical)
    {
        *from = rect.right - line->top;
        *to = rect.right - (line->top + line->GetHeight());
    }
    else
    {
        *from = rect.top + line->top;
        *to = rect.top + line->top + line->GetHeight();
    }
}

Point GuidePoint(bool vertical, int along, int across)
{
    Point p;
    if (vertical)
        p.Set(across, along);
    else
        p.Set(along, across);
    return p;
}

// The across-lines extent of the paragraph's lines in the frame: from its first line there, or
// from its second line when only later lines are meant, to the far side of its last line there.
bool ParagraphExtent(PageFrame* frame, Paragraph* paragraph, bool laterLinesOnly, bool vertical, int* from, int* to)
{
    // When no line qualifies the result is false and from and to stay unset, so a caller must test
    // it or know that a line matches.
    bool found = false;
    for (TextLine* line = frame->FirstLine(); line && !line->IsSentinel(); line = line->Next())
    {
        if (ParagraphOf(line) != paragraph || (laterLinesOnly && IsFirstLineOfParagraph(line)))
            continue;
        int a, b;
        AcrossSpan(line, vertical, &a, &b);
        if (!found)
            *from = a;
        *to = b;
        found = true;
    }
    return found;
}

PageSegment SegmentOf(Point a, Point b)
{
    return PageSegment{POINT{a.x, a.y}, POINT{b.x, b.y}};
}

int GuideAxis(const IndentDrag& drag)
{
    return drag.vertical ? drag.guideStart.y : drag.guideStart.x;
}

// Fills out with the dragged guide and up to two linked ones, so out needs room for three. The
// linked positions are worked out afresh each time; an unchanged record gives the same segments
// again, which the XOR erase relies on.
int DrawnGuides(MouseModeContext* context, PageSegment* out)
{
    const IndentDrag& drag = context->indentDrag;
    int count = 0;
    out[count++] = SegmentOf(drag.guideStart, drag.guideEnd);
    if (!drag.startLinked && !drag.firstLineLinked && !drag.symmetric)
        return count;
    int L = 0, R = 0;
    const EffectiveIndentValues o = ParaMarginMode::EffectiveIndents(drag.line, &L, &R);
    const int F = L + o.start + o.firstLine, S = L + o.start, E = R - o.end;
    const int at = GuideAxis(drag);
    // How far the edge has moved from its present place, counted inward for the end edge. With E =
    // 470 and the guide at 450, d is 20 and the start edges move 20 the other way.
    const int d = drag.kind == ParaMarginMode::FirstLineEdge ? at - F
                  : drag.kind == ParaMarginMode::StartEdge   ? at - S
                                                             : E - at;
    // The first line's part only where the paragraph begins.
    TextLine* first = nullptr;
    for (TextLine* line = drag.pageFrame->FirstLine(); line && !line->IsSentinel(); line = line->Next())
        if (ParagraphOf(line) == drag.paragraph && IsFirstLineOfParagraph(line))
            first = line;
    auto add = [&](int along, bool firstLine) {
        along = Max(along, L);
        int from = 0, to = 0;
        if (firstLine)
        {
            if (!first)
                return;
            AcrossSpan(first, drag.vertical, &from, &to);
        }
        else if (!ParagraphExtent(drag.pageFrame, drag.paragraph, true, drag.vertical, &from, &to))
            return;
        out[count++] = SegmentOf(GuidePoint(drag.vertical, along, from), GuidePoint(drag.vertical, along, to));
    };
    if (drag.kind == ParaMarginMode::FirstLineEdge && drag.firstLineLinked)
        add(S + d, false);
    else if (drag.kind == ParaMarginMode::StartEdge && drag.startLinked)
        add(F + d, true);
    else if (drag.kind == ParaMarginMode::EndEdge && drag.symmetric)
    {
        // Moving inward, the start guides stop at drag.low, where the two sides meet;
        // ReleaseValues applies the same bound.
        add(F + d < drag.low ? F + d : drag.low, true);
        add(S + d < drag.low ? S + d : drag.low, false);
    }
    return count;
}

void DrawRecord(MouseModeContext* context, PageDrawContext* paint)
{
    if (!context->indentDrag.paragraph)
        return;
    PageSegment guides[3];
    const int count = DrawnGuides(context, guides);
    DrawXorSegments(context, guides, count, paint);
}

} // namespace

int ParaMarginMode::Mouse(MouseModeContext* context, DocumentWindow* window, UINT message, WPARAM keys, LPARAM lParam)
{
    context->SetWindow(window);
    const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message)
    {
    case WM_MOUSEMOVE: Move(context, point); break;
    case WM_LBUTTONDOWN: Press(context, keys, point); break;
    case WM_LBUTTONUP: Release(context, point); break;
    case WM_RBUTTONDOWN: Cancel(context, false); break;
    default: break;
    }
    return 0;
}

// Turns the edge positions from IndentLimits into distances. With L = 100, R = 500 and edges F =
// 130, S = 120, E = 470 the result is firstLine 10, start 20, end 30. A hanging first line has F
// before S and gives a negative firstLine.
EffectiveIndentValues ParaMarginMode::EffectiveIndents(const TextLine* line, int* low, int* high)
{
    const IntRect inner = line->Frame()->InnerRect();
    const bool vertical = IsVerticalFrame(line->Frame());
    const int L = vertical ? inner.top : inner.left;
    const int R = vertical ? inner.bottom : inner.right;
    int F = 0, S = 0, E = 0;
    line->IndentLimits(L, R, &F, &S, &E);
    *low = L;
    *high = R;
    EffectiveIndentValues o;
    o.firstLine = F - S;
    o.start = S - L;
    o.end = R - E;
    return o;
}

bool ParaMarginMode::HitTest(MouseModeContext* context, POINT point, IndentHit* hit)
{
    DocumentWindow* window = context->GetWindow();
    if (!window)
        return false;
    Page* page = context->GetPage();
    if (!page)
        return false;
    const POINT doc = context->DeviceToDoc(point);
    PageFrame* frame = page->GetPageFrameAt(page->FromDocument(doc));
    TextLine* line = frame ? frame->GetLineAt(doc) : nullptr;
    if (!line || !ParagraphOf(line))
        return false;
    hit->paragraph = ParagraphOf(line);
    hit->pageFrame = frame;
    hit->line = line;
    hit->vertical = IsVerticalFrame(frame);
    const Point p = context->ToPagePoint(point);
    int start = 0, end = 0;
    line->IndentSpan(&start, &end);
    const int t = context->GetTolerance();
    const int q = hit->vertical ? p.y : p.x;
    bool atStart;
    // Edges further apart than the tolerance are tested one by one. Closer ones can both match, so
    // the pointer's side decides: with tolerance 4 and edges at 100 and 103, 98 takes the start
    // and 104 the end. Between them the nearer edge wins, 101 the start and 102 the end.
    if (std::abs(start - end) > t)
    {
        if (std::abs(q - start) <= t)
            atStart = true;
        else if (std::abs(q - end) <= t)
            atStart = false;
        else
            return false;
    }
    else if (q <= start)
    {
        if (std::abs(start - q) > t)
            return false;
        atStart = true;
    }
    else if (q >= end)
    {
        if (std::abs(q - end) > t)
            return false;
        atStart = false;
    }
    else
        atStart = q - start <= end - q;
    const bool firstLine = IsFirstLineOfParagraph(line);
    hit->kind = atStart ? (firstLine ? FirstLineEdge : StartEdge) : EndEdge;
    const int edge = atStart ? start : end;
    int from = 0, to = 0;
    if (hit->kind == FirstLineEdge)
        AcrossSpan(line, hit->vertical, &from, &to);
    else
    {
        // Kind 2 spans the later lines, unless the paragraph began in an earlier frame.
        bool beginsHere = false;
        for (TextLine* each = frame->FirstLine(); each && !each->IsSentinel(); each = each->Next())
            if (ParagraphOf(each) == hit->paragraph && IsFirstLineOfParagraph(each))
                beginsHere = true;
        ParagraphExtent(frame, hit->paragraph, hit->kind == StartEdge && beginsHere, hit->vertical, &from, &to);
    }
    hit->guideStart = GuidePoint(hit->vertical, edge, from);
    hit->guideEnd = GuidePoint(hit->vertical, edge, to);
    // The pointer's distance from the edge in device units. ClampedAxis takes it out again, so the
    // edge does not jump to the pointer at the first move.
    hit->grabOffset = hit->vertical ? point.y - context->PageToDeviceY(edge) : point.x - context->PageToDeviceX(edge);
    return true;
}

// Gives the position along the line axis at which the edge may stand, between drag.low and
// drag.high; page receives the whole point with that axis clamped. The grab offset is in device
// units, so it comes off before the conversion to page units.
int ParaMarginMode::ClampedAxis(MouseModeContext* context, POINT point, Point* page)
{
    const IndentDrag& drag = context->indentDrag;
    Point device;
    device.Set(point.x, point.y);
    const Point shifted = context->RemoveGrabOffset(device);
    *page = context->ToPagePoint(POINT{shifted.x, shifted.y});
    int& axis = drag.vertical ? page->y : page->x;
    axis = Clamp(axis, drag.low, drag.high);
    return axis;
}

void ParaMarginMode::Press(MouseModeContext* context, WPARAM keys, POINT point)
{
    context->indentDrag = IndentDrag();
    context->grabOffset = Point();
    IndentHit hit;
    if (!context->FindPageAt(point) || !HitTest(context, point, &hit))
    {
        Cancel(context, true);
        return;
    }
    IndentDrag& drag = context->indentDrag;
    drag.kind = hit.kind;
    drag.paragraph = hit.paragraph;
    drag.pageFrame = hit.pageFrame;
    drag.line = hit.line;
    drag.guideStart = hit.guideStart;
    drag.guideEnd = hit.guideEnd;
    drag.vertical = hit.vertical;
    (hit.vertical ? context->grabOffset.y : context->grabOffset.x) = hit.grabOffset;
    // A click that never moves the edge leaves this false, and Release then cancels without an
    // edit.
    context->moved = false;
    const bool linked = (keys & MK_SHIFT) == 0;
    drag.firstLineLinked = linked && hit.kind == FirstLineEdge;
    drag.startLinked = linked && hit.kind == StartEdge;
    drag.symmetric = linked && hit.kind == EndEdge;
    int L = 0, R = 0;
    const EffectiveIndentValues o = EffectiveIndents(hit.line, &L, &R);
    switch (hit.kind)
    {
    case FirstLineEdge:
        drag.low = L;
        // A hanging first line dragged with the paragraph keeps the later lines' start inside
        // the text: the start edge may go no further than the end edge.
        drag.high = R - o.end - 1 + (drag.firstLineLinked && o.firstLine < 0 ? o.firstLine : 0);
        // With an offset of 0 or more the start edge lies at or before the first line, so the
        // first line must stay that far from L: with L = 100 and offset 10, low is 110 and the
        // start can reach 0.
        if (drag.firstLineLinked && o.firstLine >= 0)
            drag.low = L + o.firstLine;
        break;
    case StartEdge:
        drag.low = L;
        drag.high = R - o.end - 1;
        if (drag.startLinked)
        {
            // The linked first line must stay inside the text too. An offset of -30 raises low by
            // 30; an offset of 10 lowers high by 10, so the first line still begins before the end
            // edge.
            if (o.firstLine < 0)
                drag.low = L - o.firstLine;
            else
                drag.high = R - o.end - 1 - o.firstLine;
        }
        break;
    default:
        // With symmetric indents low is where both edges meet: L = 100, R = 500, start 20 and end
        // 30 give 295, at which each edge has moved 175 inward. Otherwise the end edge stops at
        // the further in of the two start edges.
        drag.low = drag.symmetric ? (L + R + o.start - o.end) / 2 : L + o.start + Max(o.firstLine, 0);
        drag.high = R - 1;
        break;
    }
    DrawRecord(context, nullptr);
    SetCurrentCursor(CursorMargin);
    Point page;
    ClampedAxis(context, point, &page);
    context->ShowIndentDrag(page);
}

void ParaMarginMode::Move(MouseModeContext* context, POINT point)
{
    IndentDrag& drag = context->indentDrag;
    // With no drag running, the cursor alone shows whether a press here would catch an edge.
    if (!drag.paragraph)
    {
        context->grabOffset = Point();
        IndentHit hit;
        const bool found = context->FindPageAt(point) && HitTest(context, point, &hit);
        SetCurrentCursor(found ? CursorMargin : CursorMarginOff);
        return;
    }
    Point page;
    const int axis = ClampedAxis(context, point, &page);
    if (axis == GuideAxis(drag))
        return;
    // The old guides are erased while the record still holds their position; changing guideStart
    // first would leave them on the page.
    DrawRecord(context, nullptr);
    (drag.vertical ? drag.guideStart.y : drag.guideStart.x) = axis;
    (drag.vertical ? drag.guideEnd.y : drag.guideEnd.x) = axis;
    DrawRecord(context, nullptr);
    context->ShowIndentDrag(page);
    context->moved = true;
}

void ParaMarginMode::ReleaseValues(int kind, bool linked, int low, int p, int L, int R, EffectiveIndentValues o,
                                   int32_t* values)
{
    for (int n = 0; n < 6; ++n)
        values[n] = 0;
    auto set = [&](int slot, int value) {
        values[2 * slot] = 1;
        values[2 * slot + 1] = value;
    };
    switch (kind)
    {
    case FirstLineEdge:
        // Both edges move, so the start changes and the offset stays. With L = 100, offset 10 and
        // a drop at 150 the start becomes 40.
        if (linked)
            set(1, Max(0, p - L - o.firstLine));
        else
            set(0, p - L - o.start);
        break;
    case StartEdge:
    {
        const int start = Max(0, p - L);
        set(1, start);
        // The first line stays where it is on the page, so its offset takes up the difference.
        // With L = 100, start 20 and offset 10, a drop at 140 gives start 40 and offset -10: the
        // first line is still at 130.
        if (!linked)
            set(0, o.start + o.firstLine - start);
        break;
    }
    default:
        if (linked)
        {
            // The inward shift of the end edge goes to the start as well: with E = 470 and p =
            // 450, d is 20 and a start of 20 becomes 40. Each start edge is clamped by itself, so
            // the offset can shrink near the middle.
            const int d = (R - o.end) - p;
            const int start = Clamp(o.start + d, 0, low - L);
            const int first = Clamp(o.start + o.firstLine + d, 0, low - L);
            set(0, first - start);
            set(1, start);
        }
        set(2, R - p);
        break;
    }
}

void ParaMarginMode::Release(MouseModeContext* context, POINT point)
{
    IndentDrag& drag = context->indentDrag;
    if (!drag.paragraph || !context->moved)
    {
        Cancel(context, false);
        return;
    }
    DrawRecord(context, nullptr);
    Point page;
    const int p = ClampedAxis(context, point, &page);
    context->ShowIndentDrag(page);
    int L = 0, R = 0;
    const EffectiveIndentValues o = EffectiveIndents(drag.line, &L, &R);
    const bool linked = drag.firstLineLinked || drag.startLinked || drag.symmetric;
    int32_t values[6];
    ReleaseValues(drag.kind, linked, drag.low, p, L, R, o, values);
    // Copied out because the reset below clears it. The record is reset before the edit, so a
    // DrawGuides call during the edit draws nothing.
    Paragraph* paragraph = drag.paragraph;
    drag = IndentDrag();
    context->grabOffset = Point();
    DocumentWindow* window = context->GetWindow();
    if (EditController* editor = window ? window->GetEditController() : nullptr)
        editor->GetParagraphCommands()->SetIndents(paragraph, values);
    // The paragraph reflows with its new indents; the windows show it at once.
    context->InvalidateWindows();
    context->ShowCaret();
    context->SetModified();
}

// Also called when no drag is running; then there is nothing to erase. The erase must come before
// the record is cleared.
void ParaMarginMode::Cancel(MouseModeContext* context, bool beep)
{
    if (context->indentDrag.paragraph)
        DrawRecord(context, nullptr);
    SetCurrentCursor(CursorMarginOff);
    context->indentDrag = IndentDrag();
    context->grabOffset = Point();
    if (beep)
        MessageBeep(MB_OK);
}

void ParaMarginMode::DrawGuides(MouseModeContext* context, PageDrawContext* paint)
{
    DrawRecord(context, paint);
}
