/*
 * Lets the user drag grid lines, pieces of them and the borders or corners of inline tables, and
 * select lines with Ctrl. A press picks a state and fills the context's moveLine record, mouse
 * moves update its position or point, and the release changes the grid and resets the record. The
 * feedback is drawn by XOR: drawing it again with an unchanged record erases it, so it must be
 * erased before the record or the grid changes. Grid changes may free lines and crossings, so
 * pointers taken before them must not be read afterwards.
 */
#include "editing/MoveLineMode.h"

#include <algorithm>
#include <cstdlib>

#include "document/AnchoredLayout.h"
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/GridLine.h"
#include "document/GridNode.h"
#include "document/InlineSection.h"
#include "document/Layout.h"
#include "document/Page.h"
#include "document/PageSetupSection.h"
#include "document/Section.h"
#include "editing/MouseModeContext.h"
#include "editing/XorFeedback.h"
#include "platform/win32/User.h"
#include "shell/Cursors.h"
#include "shell/MainFrame.h"

namespace {

constexpr char CannotMoveMessage[] = "この線は移動できません。";
constexpr char CannotExpandMessage[] = "can not Move Line and Expand Table";

int Clamp(int v, int low, int high)
{
    return v < low ? low : (v > high ? high : v);
}

// Both limits are allowed. The releases apply this to a table's new width and height.
bool InSizeRange(int v)
{
    return v >= MoveLineMode::MinExtent && v <= MoveLineMode::MaxExtent;
}

HCURSOR LineCursor(const GridLine* line)
{
    return line->IsHorizontal() ? CursorGrab : CursorGrabH;
}

// MoveLineSegment wants the ends of a piece as crossing lines, while the record holds them as
// crossings.
GridLine* PerpendicularAt(const GridLine* line, const GridNode* node)
{
    return line->IsHorizontal() ? node->VerticalLine() : node->HorizontalLine();
}

// The axis a line moves along: y for a horizontal line, x for a vertical one.
int AxisOf(const GridLine* line, Point p)
{
    return line->IsHorizontal() ? p.y : p.x;
}

// A move that lands exactly on a bound of the move range closes a cell to nothing (two lines
// on top of each other, or a perpendicular piece of no length). Such a cell holds nothing
// visible, and a grid with it cannot be built again when the file is read, so those moves are
// refused. The bounds are the ones the move range is made of, over the piece from first to end.
bool ClosesACell(const GridLine* line, const GridNode* first, const GridNode* end, int position, bool lowSide,
                 bool highSide)
{
    const int along = line->Orientation();
    // Gives the other orientation only because the two orientation values are 0 and 1.
    const int across = 1 - along;
    // The first crossing is checked through the cell beside the line, the later ones through their
    // neighbour on the perpendicular line. Testing for equality is enough because the position was
    // already clamped to the move range: with a neighbour at 200, a move to 200 is refused and one
    // to 201 passes.
    if (lowSide)
        if (GridNode* before = first->CellBeforeLine(along))
        {
            if (before->PositionOf(along) == position)
                return true;
            for (GridNode* node = first->NextOn(along); node && node != end; node = node->NextOn(along))
                if (GridNode* previous = node->PreviousOn(across))
                    if (previous->PositionOf(along) == position)
                        return true;
        }
    if (highSide)
        if (GridNode* after = first->CellAfterLine(along))
        {
            if (after->PositionOf(along) == position)
                return true;
            for (GridNode* node = first->NextOn(along); node && node != end; node = node->NextOn(along))
                if (GridNode* next = node->NextOn(across))
                    if (next->PositionOf(along) == position)
                        return true;
        }
    return false;
}

// The lines of one orientation at or beyond a position, the far border with them, moved by an
// amount.
class ShiftBeyond : public LinePlacement
{
public:
    ShiftBeyond(int orientation, int from, int amount) : orientation_(orientation), from_(from), amount_(amount) {}
    int32_t PositionOf(const GridLine* line) const override
    {
        // Answers where a line would lie without moving it, so a shift can be tested first. From
        // 300 by 40, lines at 300 and 500 answer 340 and 540; one at 200, or of the other
        // orientation, answers its present place.
        const int position = line->Position();
        return line->Orientation() == orientation_ && position >= from_ ? position + amount_ : position;
    }

private:
    int orientation_;
    int from_;
    int amount_;
};

// Carries out on the grid the shift that ShiftBeyond only tries out, with the same start and
// amount.
void ShiftLinesFrom(FrameGrid* grid, bool horizontal, int from, int amount)
{
    if (horizontal)
        grid->ShiftHorizontalLines(from, amount);
    else
        grid->ShiftVerticalLines(from, amount);
}

bool AltHeld()
{
    // A mouse message's key flags cover Ctrl and Shift but not Alt, so the key itself is asked.
    // The mask keeps the high bits, which tell that it is down now, and drops the low bit, which
    // tells of an earlier press.
    return (GetAsyncKeyState(VK_MENU) & 0xF000) != 0;
}

// The table's outline (left, top, right, bottom) as four lines.
int Outline(int left, int top, int right, int bottom, PageSegment* out)
{
    out[0] = {POINT{left, top}, POINT{right, top}};
    out[1] = {POINT{right, top}, POINT{right, bottom}};
    out[2] = {POINT{right, bottom}, POINT{left, bottom}};
    out[3] = {POINT{left, bottom}, POINT{left, top}};
    return 4;
}

AnchoredLayout* TableOf(MouseModeContext* context)
{
    // Null for anything but an inline table's page; the table releases then cancel and change
    // nothing.
    Page* page = context->GetPage();
    Layout* layout = context->GetLayout();
    if (!page || !layout || !layout->IsInline() || !page->GetSection())
        return nullptr;
    // An inline layout's page always belongs to the table's own section.
    return static_cast<InlineSection*>(page->GetSection())->GetOwnerObject();
}

} // namespace

// ---- dispatch

int MoveLineMode::Mouse(MouseModeContext* context, DocumentWindow* window, UINT message, WPARAM keys, LPARAM lParam)
{
    context->SetWindow(window);
    const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    // Read once, before any routine called below can replace the record.
    const int state = context->moveLine.state;
    switch (message)
    {
    case WM_MOUSEMOVE:
        switch (state)
        {
        case MovingLine:
        case MovingSegment:
        case Expanding: DragLine(context, point); break;
        case ResizingByCorner:
        case MovingEdgesByCorner: DragCorner(context, point); break;
        case ResizingByBorder:
        case MovingEdge: DragBorder(context, point); break;
        // At rest, and during a Ctrl selection, a move only updates cursor and readout, as nothing
        // is being dragged.
        default: Hover(context, point); break;
        }
        break;
    case WM_LBUTTONDOWN: Press(context, keys, point); break;
    case WM_LBUTTONUP:
        switch (state)
        {
        case MovingLine: ReleaseLine(context, point); break;
        case MovingSegment: ReleaseSegment(context, point); break;
        case SelectingLine: ReleaseSelect(context, point, false); break;
        case SelectingSegment: ReleaseSelect(context, point, true); break;
        case ResizingByCorner:
        case MovingEdgesByCorner: ReleaseCorner(context, point); break;
        case ResizingByBorder:
        case MovingEdge: ReleaseBorder(context, point); break;
        case Expanding: ReleaseExpand(context, point); break;
        default: break;
        }
        break;
    case WM_RBUTTONDOWN: Cancel(context, false); break;
    default: break;
    }
    return 0;
}

void MoveLineMode::Press(MouseModeContext* context, WPARAM keys, POINT point)
{
    // A drag whose release never came (the button let go while another window held the mouse)
    // ends here, its feedback erased.
    if (context->moveLine.drawn)
        Cancel(context, false);
    // Ctrl selects and plain dragging moves; Shift narrows either one to a single piece of the
    // line.
    int state = (keys & MK_CONTROL) ? ((keys & MK_SHIFT) ? SelectingSegment : SelectingLine)
                                    : ((keys & MK_SHIFT) ? MovingSegment : MovingLine);
    // A selection kept at rest (after a refused or cancelled Ctrl gesture) goes too: the move
    // may free the crossings it names.
    if (state == MovingLine || state == MovingSegment)
        ClearLineSelection(context);
    // Alt overrides what Ctrl and Shift chose. It is read after the selection check, so an Alt
    // press without Ctrl has cleared the selection too.
    if (AltHeld())
        state = Expanding;
    // Nothing an earlier gesture left behind carries over.
    context->moveLine = MoveLineState();
    context->moveLine.state = state;
    // Has to follow the reset of the record, which would wipe it; PointerPage compares later
    // pointer positions with it.
    context->moveLine.pressPoint.Set(point.x, point.y);
    context->grabOffset = Point();
    switch (state)
    {
    case MovingLine: PressLine(context, point); break;
    case MovingSegment: PressSegment(context, point); break;
    case SelectingLine: PressSelect(context, point, false); break;
    case SelectingSegment: PressSelect(context, point, true); break;
    default: PressExpand(context, point); break;
    }
}

// ---- finding and limits

Page* MoveLineMode::FindPage(MouseModeContext* context, POINT point)
{
    // Finding the page also points the context at it, and the line searches that follow depend on
    // that. So this runs before FindMovableLine.
    Page* page = context->FindPageAt(point);
    if (!page)
    {
        // Just beside a sheet's edge: the page-setup layout's lines run there.
        const int t = context->DocToDeviceX(context->GetTolerance()) - context->DocToDeviceX(0);
        // The tolerance was turned into pixels as the difference of two mapped values, which
        // removes the view's origin: if 0 maps to 40 and the tolerance to 46, t is 6. The same t
        // serves both axes.
        const POINT probes[] = {{point.x, point.y - t}, {point.x, point.y + t}, {point.x - t, point.y},
                                {point.x + t, point.y}};
        for (const POINT& probe : probes)
        {
            if (Page* near = context->FindPageAt(probe))
            {
                if (near->GetLayout()->Kind() == LayoutOrdinary)
                    context->TargetMarginArea(near);
                // The first probe that meets a sheet decides, even if others would meet one too.
                return context->GetPage();
            }
        }
        return nullptr;
    }
    if (page->GetLayout()->Kind() == LayoutOrdinary)
    {
        GridLine* line = context->FindLineNear(point);
        // The body's own edge moves as the lines around the body frame of the page setup.
        if (line && context->IsBorderLine(line))
            context->TargetMarginArea(page);
    }
    // The context is asked again because TargetMarginArea may have switched it to another page.
    return context->GetPage();
}

// Every section's layout is scaled to the body: a layout of many rows (columns) needs a unit for
// each of them, or its cells would close. The least distance of the body's lines, from the least
// extent up to the span they have now, at which every layout keeps its cells open.
int MoveLineMode::LeastBodySpan(MouseModeContext* context, bool heights, int span)
{
    DocumentBody* body = context->GetDocument()->GetBody();
    Frame* frame = body->GetPageBodyFrame();
    // Without a body frame, or with a span already at or below the minimum, there is nothing to
    // search.
    if (!frame || span <= PageBodyMinExtent)
        return PageBodyMinExtent;
    // The frame's inner extent lies a fixed amount inside the lines' distance.
    const int inside = span - (heights ? frame->CellHeight() : frame->CellWidth());
    // Tries one distance of the two lines while the other dimension keeps its present size. With a
    // span of 500 and a cell height of 480, the inside amount is 20, so a distance of 300 is
    // tested as height 280.
    auto fits = [&](int distance) {
        const int width = heights ? frame->CellWidth() : distance - inside;
        const int height = heights ? distance - inside : frame->CellHeight();
        for (int n = 1; n <= body->SectionCount(); ++n)
            if (FrameGrid* grid = body->SectionAt(n)->GetLayout()->Grid())
                if (!grid->ScaleLeavesCellsOpen(width, height))
                    return false;
        return true;
    };
    int low = PageBodyMinExtent, high = span;
    // If the minimum fits, it is the answer. If not even the present span fits, the span itself is
    // returned, so the body cannot shrink further.
    if (fits(low) || !fits(high))
        return fits(low) ? low : span;
    // Low is a distance that fails and high one that fits, and each halving keeps it so until they
    // are neighbours. Between 10 and 18 the middle 14 is tried and replaces high if it fits, low
    // if not. The search relies on every larger distance fitting once one does.
    while (high - low > 1)
    {
        const int middle = low + (high - low) / 2;
        (fits(middle) ? high : low) = middle;
    }
    return high;
}

void MoveLineMode::MoveLimits(MouseModeContext* context, GridLine* line)
{
    MoveLineState& s = context->moveLine;
    context->GetGrid()->LineMoveRange(line, &s.low, &s.high);
    // The grid's own range is kept for the readout; low and high may be narrowed further and are
    // what the drag is clamped to.
    s.rawLow = s.low;
    s.rawHigh = s.high;
    GridLine *top, *bottom, *left, *right;
    if (!context->IsBodyCellLine(line) || !context->GetBodyCellLines(&top, &bottom, &left, &right))
        return;
    // The body keeps its least height and width whichever line bounds the move nearest.
    const bool across = line == top || line == bottom;
    // Top and bottom bound the body's height, left and right its width, so the dragged line
    // decides which span is searched.
    const int least = LeastBodySpan(context, across, across ? bottom->Position() - top->Position()
                                                           : right->Position() - left->Position());
    // The min and max only ever narrow the range, so a nearer grid line still wins. With the
    // bottom line at 800 and a least height of 300, the top line may go down to 500 at most.
    if (line == top)
        s.high = std::min(s.high, bottom->Position() - least);
    else if (line == bottom)
        s.low = std::max(s.low, top->Position() + least);
    else if (line == left)
        s.high = std::min(s.high, right->Position() - least);
    else if (line == right)
        s.low = std::max(s.low, left->Position() + least);
    // A body already narrower than that stays where it is.
    const int position = line->Position();
    // The range always includes the present position; otherwise the clamp would make the line jump
    // as soon as the pointer moved.
    s.low = std::min(s.low, position);
    s.high = std::max(s.high, position);
}

// A press may hit a few pixels beside the line. The distance is kept in device units along the
// moving axis only, and PointerPage takes it off again, so the line does not jump under the
// pointer.
void MoveLineMode::SetLineGrabOffset(MouseModeContext* context, GridLine* line, POINT point)
{
    context->grabOffset = Point();
    if (line->IsHorizontal())
        context->grabOffset.y = point.y - context->PageToDeviceY(line->Position());
    else
        context->grabOffset.x = point.x - context->PageToDeviceX(line->Position());
}

Point MoveLineMode::PointerPage(MouseModeContext* context, POINT point)
{
    Point device;
    device.Set(point.x, point.y);
    const Point shifted = context->RemoveGrabOffset(device);
    Point page = context->ToPagePoint(POINT{shifted.x, shifted.y});
    const MoveLineState& s = context->moveLine;
    // Mapping to pixels and back can lose a few units. Without this case, a pointer brought back
    // to the press would seem to have moved the line slightly, and the releases' exact comparison
    // with the old position would fail.
    if (point.x != s.pressPoint.x || point.y != s.pressPoint.y)
        return page;
    // Back at the press: what was grabbed lies where it was.
    if (s.corner)
        page.Set(s.corner->X(), s.corner->Y());
    else if (s.line)
        (s.line->IsHorizontal() ? page.y : page.x) = s.line->Position();
    return page;
}

int MoveLineMode::Snap(MouseModeContext* context, POINT point, int position)
{
    MoveLineState& s = context->moveLine;
    GridLine* dragged = s.line;
    HCURSOR cursor = LineCursor(dragged);
    // Lines are caught only while the pointer is over the page of the gesture; elsewhere the
    // position is just clamped.
    if (context->PageAt(point) == context->GetPage() && context->GetGrid())
    {
        SetLineHitTolerance(2 * context->GetTolerance());
        const Point p = PointerPage(context, point);
        GridLine* near = context->GetGrid()->LineNear(GridPoint{p.x, p.y});
        // Border lines are caught only in an inline table.
        const bool movable = near && (context->GetLayout()->IsInline() || !context->IsBorderLine(near));
        // Only another line of the same direction can be caught, such as one at 500 with the
        // pointer at 497; the dragged line itself would hold the drag at its old place.
        if (movable && near != dragged && near->Orientation() == dragged->Orientation())
        {
            position = near->Position();
            cursor = dragged->IsHorizontal() ? CursorGrabA : CursorGrabHA;
        }
    }
    SetCurrentCursor(cursor);
    // Clamped after catching, so a caught line outside the range is not reached: one at 500 with
    // high at 450 gives 450.
    return Clamp(position, s.low, s.high);
}

// Drag and release both come through here, so a release applies the position that the feedback
// would show at that point.
int MoveLineMode::DraggedPosition(MouseModeContext* context, POINT point)
{
    const GridLine* line = context->moveLine.line;
    return Snap(context, point, AxisOf(line, PointerPage(context, point)));
}

// Answers 1 near the start, 2 near the end and 0 near neither; the start wins on a line so short
// that both are in reach.
int MoveLineMode::NearLineEnd(POINT point, const GridNode* start, const GridNode* end, int tolerance)
{
    auto squared = [&](const GridNode* node) {
        const int64_t dx = point.x - node->X();
        const int64_t dy = point.y - node->Y();
        return dx * dx + dy * dy;
    };
    // Squares are compared, which needs no root, and in 64 bits so that long distances do not
    // overflow. With tolerance 5 the limit is 100, so a point 6 across and 8 down from the end
    // still counts.
    const int64_t reach = int64_t(2 * tolerance) * (2 * tolerance);
    if (squared(start) <= reach)
        return 1;
    if (squared(end) > reach)
        return 0;
    return 2;
}

// ---- hover

void MoveLineMode::Hover(MouseModeContext* context, POINT point)
{
    // FindPage comes first because it sets the page and layout in which FindMovableLine looks.
    GridLine* line = FindPage(context, point) ? context->FindMovableLine(point) : nullptr;
    if (!line)
    {
        SetCurrentCursor(CursorGrabOff);
        context->RefreshPageBox();
        return;
    }
    // The border of an inline table resizes the table when dragged, so it gets the size readout,
    // and near its ends the diagonal cursor; other lines show their position.
    const bool tableBorder = context->GetLayout()->IsInline() && context->IsBorderLine(line);
    const Point p = context->ToPagePoint(point);
    if (tableBorder && NearLineEnd(POINT{p.x, p.y}, line->First(), line->Last(), context->GetTolerance()) != 0)
        SetCurrentCursor(CursorGrabDiag);
    else
        SetCurrentCursor(LineCursor(line));
    if (tableBorder)
        context->ShowFrameSize();
    else
    {
        int low = 0, high = 0;
        // The range goes into local variables and not through MoveLimits, so that hovering leaves
        // the record idle.
        context->GetGrid()->LineMoveRange(line, &low, &high);
        context->ShowLinePosition(line->Orientation(), line->Position(), low, high);
    }
}

// ---- presses

bool MoveLineMode::PressTableBorder(MouseModeContext* context, GridLine* line, POINT point, int cornerState,
                                    int sideState)
{
    // False means that the line is no table border and the record is untouched, so the caller goes
    // on with its own kind of drag.
    if (!context->GetLayout()->IsInline() || !context->IsBorderLine(line))
        return false;
    MoveLineState& s = context->moveLine;
    const Point p = context->ToPagePoint(point);
    const int end = NearLineEnd(POINT{p.x, p.y}, line->First(), line->Last(), context->GetTolerance());
    if (end != 0)
    {
        // The caller supplies the states: a plain press scales the table, a press with Alt moves
        // its edges.
        s.state = cornerState;
        s.corner = end == 1 ? line->First() : line->Last();
        // The drag starts at the corner itself and not at the pointer, and the grab offset below
        // holds the difference on both axes.
        s.point.Set(s.corner->X(), s.corner->Y());
        context->grabOffset.Set(point.x - context->PageToDeviceX(s.point.x), point.y - context->PageToDeviceY(s.point.y));
        context->ShowFrameSizeWhileMovingEnd(s.point);
        SetCurrentCursor(CursorGrabDiag);
    }
    else
    {
        s.state = sideState;
        s.line = line;
        s.position = line->Position();
        SetLineGrabOffset(context, line, point);
        context->ShowFrameSizeWhileMovingLine(s.position);
    }
    // Must be set before the drawing, since a border's outline is drawn only while it is set;
    // Cancel also relies on it to know that something has to be erased.
    s.drawn = true;
    DrawFeedback(context, nullptr);
    return true;
}

// The movable line under a press; without one the gesture is refused with a beep.
GridLine* MoveLineMode::PressedLine(MouseModeContext* context, POINT point)
{
    GridLine* line = FindPage(context, point) ? context->FindMovableLine(point) : nullptr;
    // Cancel also puts the record back to rest, so callers only have to return on null.
    if (!line)
        Cancel(context, true);
    return line;
}

void MoveLineMode::PressLine(MouseModeContext* context, POINT point)
{
    GridLine* line = PressedLine(context, point);
    if (!line)
        return;
    SetCurrentCursor(LineCursor(line));
    // A release without any movement then cancels instead of changing the grid.
    context->moved = false;
    if (PressTableBorder(context, line, point, ResizingByCorner, ResizingByBorder))
        return;
    MoveLineState& s = context->moveLine;
    // Reached only for lines that are not table borders. Those are not held to a range while
    // dragged; their size is checked on release.
    MoveLimits(context, line);
    s.line = line;
    s.position = line->Position();
    SetLineGrabOffset(context, line, point);
    // Set before drawing, because DrawFeedback shows a moving line only while this is set.
    s.drawn = true;
    context->ShowSelectedLinePosition();
    DrawFeedback(context, nullptr);
}

void MoveLineMode::PressSegment(MouseModeContext* context, POINT point)
{
    GridLine* line = PressedLine(context, point);
    if (!line)
        return;
    GridNode* first = nullptr;
    GridNode* end = nullptr;
    context->FindSegmentAt(line, point, &first, &end);
    // Checked before anything is drawn, so the cancel finds no feedback to erase.
    if (!context->CanCutSegment(line, first, end))
    {
        MessageBarPrintf("%s", CannotMoveMessage);
        Cancel(context, true);
        return;
    }
    MoveLineState& s = context->moveLine;
    MoveLimits(context, line);
    s.position = line->Position();
    SetLineGrabOffset(context, line, point);
    s.line = line;
    s.firstCrossing = first;
    s.endCrossing = end;
    s.drawn = true;
    context->moved = false;
    DrawFeedback(context, nullptr);
    context->ShowSelectedLinePosition();
}

void MoveLineMode::PressSelect(MouseModeContext* context, POINT point, bool segment)
{
    GridLine* line = PressedLine(context, point);
    if (!line)
        return;
    SetCurrentCursor(LineCursor(line));
    MoveLineState& s = context->moveLine;
    // A Ctrl press draws nothing and only remembers the line, its page and perhaps the piece; the
    // selection changes when the button is released over the same place.
    s.pressedLine = line;
    s.page = context->GetPage();
    if (segment)
        context->FindSegmentAt(line, point, &s.firstCrossing, &s.endCrossing);
}

void MoveLineMode::PressExpand(MouseModeContext* context, POINT point)
{
    GridLine* line = PressedLine(context, point);
    if (!line)
        return;
    SetCurrentCursor(LineCursor(line));
    context->moved = false;
    if (context->GetLayout()->IsInline())
    {
        if (PressTableBorder(context, line, point, MovingEdgesByCorner, MovingEdge))
            return;
        // The line has to run from border to border, since everything beyond it moves along with
        // the table's edge.
        if (context->IsBorderLine(line->StartLine()) && context->IsBorderLine(line->EndLine()))
        {
            MoveLineState& s = context->moveLine;
            MoveLimits(context, line);
            // The lines beyond move too, so the next one no longer stops the drag and only the
            // largest table extent does. The low bound stays as MoveLimits set it.
            s.high = MaxExtent;
            s.line = line;
            s.position = line->Position();
            SetLineGrabOffset(context, line, point);
            s.drawn = true;
            context->ShowSelectedLinePosition();
            DrawFeedback(context, nullptr);
            return;
        }
    }
    // Reached for lines outside inline tables and for those that do not cross the whole table.
    Cancel(context, true);
    MessageBarPrintf("%s", CannotExpandMessage);
}

// ---- drags

void MoveLineMode::DragLine(MouseModeContext* context, POINT point)
{
    MoveLineState& s = context->moveLine;
    const int position = DraggedPosition(context, point);
    // No redrawing while the position stays the same, and the moved flag is not raised either.
    if (position == s.position)
        return;
    // Erases the line at its old place, so it must come before the position changes; the second
    // call draws it at the new one.
    DrawFeedback(context, nullptr);
    s.position = position;
    DrawFeedback(context, nullptr);
    context->ShowSelectedLinePosition();
    context->moved = true;
}

void MoveLineMode::DragCorner(MouseModeContext* context, POINT point)
{
    MoveLineState& s = context->moveLine;
    const Point p = PointerPage(context, point);
    if (p.x == s.point.x && p.y == s.point.y)
        return;
    DrawFeedback(context, nullptr);
    // The corner follows the pointer without catching lines or clamping; the size is judged on
    // release.
    s.point = p;
    context->ShowFrameSizeWhileMovingEnd(p);
    DrawFeedback(context, nullptr);
    context->moved = true;
}

void MoveLineMode::DragBorder(MouseModeContext* context, POINT point)
{
    MoveLineState& s = context->moveLine;
    // Like a corner, a border neither catches lines nor is clamped during the drag.
    const int position = AxisOf(s.line, PointerPage(context, point));
    if (position == s.position)
        return;
    DrawFeedback(context, nullptr);
    s.position = position;
    context->ShowFrameSizeWhileMovingLine(position);
    DrawFeedback(context, nullptr);
    context->moved = true;
}

// ---- releases

// The feedback is already erased: the cancel must not draw it again.
void MoveLineMode::RefuseMove(MouseModeContext* context)
{
    MessageBarPrintf("%s", CannotMoveMessage);
    context->moveLine.drawn = false;
    Cancel(context, true);
}

// Ends a gesture that changed the grid. Callers have erased the feedback by then, and the record
// is dropped first so that nothing is drawn from it when the windows repaint.
void MoveLineMode::Finish(MouseModeContext* context)
{
    context->moveLine = MoveLineState();
    context->grabOffset = Point();
    context->ShowCaret();
    context->InvalidateWindows();
    context->SetModified();
}

void MoveLineMode::ReleaseLine(MouseModeContext* context, POINT point)
{
    MoveLineState& s = context->moveLine;
    // A mere click changes nothing. The feedback is still on the screen here, so the drawn flag
    // stays set for Cancel to erase it.
    if (!s.drawn || !context->moved)
    {
        Cancel(context, true);
        return;
    }
    // Erased while position and grid are still those it was drawn with; the next line takes the
    // position from the release point, which may differ from the last move.
    DrawFeedback(context, nullptr);
    s.position = DraggedPosition(context, point);
    if (s.position == s.line->Position())
    {
        // Back where it began: nothing moves.
        s.drawn = false;
        Cancel(context, true);
        return;
    }
    // The whole line is tested on both sides, as it may be moved either way.
    if (ClosesACell(s.line, s.line->First(), s.line->Last(), s.position, true, true))
    {
        RefuseMove(context);
        return;
    }
    // Asked before the move, because the line may not exist afterwards.
    const bool bodyLine = context->IsBodyCellLine(s.line);
    // The move may join the line into a collinear one and free it.
    s.line = context->GetGrid()->MoveLine(s.line, s.position);
    context->ShowSelectedLinePosition();
    // Moving a line of the body cell changes the page margins, so the page setup takes them over
    // from the body frame.
    if (bodyLine)
        if (PageSetupSection* pageSetup = context->GetDocument()->GetBody()->GetPageSetupSection())
            pageSetup->MarginsFromBodyFrame();
    Finish(context);
}

void MoveLineMode::ReleaseSegment(MouseModeContext* context, POINT point)
{
    MoveLineState& s = context->moveLine;
    if (!s.drawn || !context->moved)
    {
        Cancel(context, true);
        return;
    }
    DrawFeedback(context, nullptr);
    s.position = DraggedPosition(context, point);
    if (s.position == s.line->Position())
    {
        s.drawn = false;
        Cancel(context, true);
        return;
    }
    // Stays null both when the move would close a cell and when the grid refuses it, so one
    // refusal below serves both.
    GridLine* moved = nullptr;
    if (!ClosesACell(s.line, s.firstCrossing, s.endCrossing, s.position, true, true))
        moved = context->GetGrid()->MoveLineSegment(s.line, PerpendicularAt(s.line, s.firstCrossing),
                                                    PerpendicularAt(s.line, s.endCrossing), s.position);
    // The old line and the crossings may be gone now: only what the move answers is read.
    s.firstCrossing = s.endCrossing = nullptr;
    s.line = moved;
    if (!moved)
    {
        RefuseMove(context);
        return;
    }
    context->ShowSelectedLinePosition();
    Finish(context);
}

void MoveLineMode::ReleaseSelect(MouseModeContext* context, POINT point, bool segment)
{
    MoveLineState& s = context->moveLine;
    // The release must lie on a page and follow a press that found a line.
    GridLine* line = s.pressedLine && context->PageAt(point) ? context->FindMovableLine(point) : nullptr;
    GridNode* first = nullptr;
    GridNode* end = nullptr;
    if (line && segment)
        context->FindSegmentAt(line, point, &first, &end);
    // Letting go over another line, or over another piece when selecting pieces, cancels with a
    // beep, so the user can back out by moving away.
    if (!line || line != s.pressedLine || (segment && (first != s.firstCrossing || end != s.endCrossing)))
    {
        Cancel(context, true);
        return;
    }
    // A click toggles. For a piece only an exactly equal selection is removed; for a whole line
    // any selected piece on it is enough to remove them all, and only a line with none is added.
    if (segment)
    {
        if (SelectedSegment* selected = FindSegment(context, line, first, end))
            RemoveSegment(context, selected);
        else
            AddSegment(context, line, first, end);
    }
    else if (LineHasSegments(context, line))
        RemoveLineSegments(context, line);
    else
        AddSegment(context, line, nullptr, nullptr);
    // The state stays: the next Ctrl click goes on selecting.
    s.pressedLine = nullptr;
    s.firstCrossing = s.endCrossing = nullptr;
    s.page = nullptr;
}

void MoveLineMode::ReleaseCorner(MouseModeContext* context, POINT point)
{
    MoveLineState& s = context->moveLine;
    AnchoredLayout* table = TableOf(context);
    if (!s.drawn || !context->moved || !table)
    {
        Cancel(context, true);
        return;
    }
    DrawFeedback(context, nullptr);
    const Point p = PointerPage(context, point);
    FrameGrid* grid = context->GetGrid();
    // The table starts at 0, so its last crossing gives the old width and height.
    const GridPoint extent = grid->BottomBorder()->Last()->Point();
    const int W = extent.x, H = extent.y;
    const bool top = s.corner->HorizontalLine() == grid->TopBorder();
    const bool left = s.corner->VerticalLine() == grid->LeftBorder();
    // A left corner is measured from the right side, a right corner from 0. With W 400, the left
    // corner dragged to -50 gives 450, and the left edge grows by 50.
    const int w = std::abs(left ? W - p.x : p.x);
    const int h = std::abs(top ? H - p.y : p.y);
    if (!InSizeRange(w) || !InSizeRange(h))
    {
        // The feedback was erased above; with the flag still set, Cancel would draw it once more
        // and leave it on the screen.
        s.drawn = false;
        Cancel(context, true);
        return;
    }
    // Amounts are growth, positive when the table gets larger whichever side moves; the two sides
    // that stay get 0.
    const Edges edges = {top ? h - H : 0, top ? 0 : h - H, left ? w - W : 0, left ? 0 : w - W};
    // On failure ResizeTable has already refused the move and reset the record, so nothing is left
    // to finish.
    if (!ResizeTable(context, table, w, h, edges))
        return;
    Finish(context);
}

void MoveLineMode::ReleaseBorder(MouseModeContext* context, POINT point)
{
    MoveLineState& s = context->moveLine;
    AnchoredLayout* table = TableOf(context);
    // The press draws already, so a click re-applies the unchanged size.
    if ((!s.drawn && !context->moved) || !table)
    {
        Cancel(context, true);
        return;
    }
    DrawFeedback(context, nullptr);
    const int position = AxisOf(s.line, PointerPage(context, point));
    FrameGrid* grid = context->GetGrid();
    const GridPoint extent = grid->Extent();
    const int W = extent.x, H = extent.y;
    int w = W, h = H;
    // The far border is the fixed point for top and left. Bottom and right are measured from 0, so
    // their position is itself the size.
    if (s.line == grid->TopBorder())
        h = std::abs(grid->BottomBorder()->Position() - position);
    else if (s.line == grid->BottomBorder())
        h = std::abs(position);
    else if (s.line == grid->LeftBorder())
        w = std::abs(grid->RightBorder()->Position() - position);
    else
        w = std::abs(position);
    if (!InSizeRange(w) || !InSizeRange(h))
    {
        s.drawn = false;
        Cancel(context, true);
        return;
    }
    // Exactly one edge gets the change in size; the other three stay 0.
    Edges edges = {};
    if (s.line == grid->TopBorder())
        edges.top = h - H;
    else if (s.line == grid->BottomBorder())
        edges.bottom = h - H;
    else if (s.line == grid->LeftBorder())
        edges.left = w - W;
    else
        edges.right = w - W;
    if (!ResizeTable(context, table, w, h, edges))
        return;
    Finish(context);
}

// States 5 and 6 scale the table to the size, states 7 and 8 move its edges; a change that would
// close a cell is refused.
bool MoveLineMode::ResizeTable(MouseModeContext* context, AnchoredLayout* table, int width, int height,
                               const Edges& edges)
{
    FrameGrid* grid = context->GetGrid();
    // The state decides between the two ways, so the record must not be reset before this. Scaling
    // uses only width and height, moving the edges only the four amounts.
    const bool scale = context->moveLine.state == ResizingByCorner || context->moveLine.state == ResizingByBorder;
    // Tested before anything changes, so a refused resize leaves the table as it was.
    if (scale ? !grid->ScaleKeepsCellsOpen(width, height)
              : !grid->MoveEdgesKeepsCellsOpen(edges.top, edges.bottom, edges.left, edges.right))
    {
        RefuseMove(context);
        return false;
    }
    if (scale)
        table->SetSize(width, height);
    else
        table->MoveEdges(edges.top, edges.bottom, edges.left, edges.right);
    return true;
}

void MoveLineMode::ReleaseExpand(MouseModeContext* context, POINT point)
{
    MoveLineState& s = context->moveLine;
    AnchoredLayout* table = TableOf(context);
    if (!s.drawn || !context->moved || !table)
    {
        Cancel(context, true);
        return;
    }
    DrawFeedback(context, nullptr);
    // Kept apart because the shifts below start from the place where the line was before the drag.
    const int old = s.line->Position();
    const int position = DraggedPosition(context, point);
    if (position == old)
    {
        s.drawn = false;
        Cancel(context, true);
        return;
    }
    FrameGrid* grid = context->GetGrid();
    const GridPoint extent = grid->Extent();
    const bool horizontal = s.line->IsHorizontal();
    // The table's extent along the move. With 600 and a line dragged from 200 to 250, the change
    // is 50; if 650 is more than MaxExtent allows, it is cut to what still fits, and the line then
    // moves less than it was dragged.
    const int size = horizontal ? extent.y : extent.x;
    // The lines beyond move by exactly what the border moves, so they stay inside the table.
    const int delta = Clamp(size + position - old, MinExtent, MaxExtent) - size;
    // The shift is tried out on paper first, as a refusal after moving lines would need them put
    // back.
    if (!grid->CellsStayOpen(ShiftBeyond(s.line->Orientation(), old, delta)))
    {
        RefuseMove(context);
        return;
    }
    // A shrinking border would press the lines beyond together at its new place: they go first.
    if (delta < 0)
        ShiftLinesFrom(grid, horizontal, old, delta);
    // The table always grows or shrinks at its bottom or right edge; top and left stay.
    table->MoveEdges(0, horizontal ? delta : 0, 0, horizontal ? 0 : delta);
    // A growing table gets its room first, then the lines move into it.
    if (delta >= 0)
        ShiftLinesFrom(grid, horizontal, old, delta);
    Finish(context);
}

// ---- cancel and feedback

void MoveLineMode::Cancel(MouseModeContext* context, bool beep)
{
    MoveLineState& s = context->moveLine;
    // Only dragging states draw feedback; the Ctrl selections and rest do not. The comparison
    // relies on the resizing, edge and expanding states being numbered from ResizingByCorner
    // upwards.
    const bool dragging = s.state == MovingLine || s.state == MovingSegment || s.state >= ResizingByCorner;
    // Has to run while the record still holds the values the feedback was drawn with, so before
    // the reset below. The line selection is not touched.
    if (dragging && s.drawn)
        DrawFeedback(context, nullptr);
    SetCurrentCursor(CursorGrabOff);
    context->RefreshPageBox();
    s = MoveLineState();
    context->grabOffset = Point();
    if (beep)
        MessageBeep(MB_OK);
}

void MoveLineMode::DrawFeedback(MouseModeContext* context, PageDrawContext* paint)
{
    const MoveLineState& s = context->moveLine;
    FrameGrid* grid = context->GetGrid();
    if (!grid)
        return;
    // Five is the most that is needed: four for an outline and one for the line dragged while
    // expanding.
    PageSegment lines[5];
    int count = 0;
    const int left = grid->LeftBorder()->Position();
    const int top = grid->TopBorder()->Position();
    const int right = grid->RightBorder()->Position();
    const int bottom = grid->BottomBorder()->Position();
    // The line is shown at the dragged position but runs between the old ends. Missing ends draw
    // nothing.
    auto lineAt = [&](GridNode* from, GridNode* to) {
        if (!s.line || !from || !to)
            return;
        if (s.line->IsHorizontal())
            lines[count++] = {POINT{from->X(), s.position}, POINT{to->X(), s.position}};
        else
            lines[count++] = {POINT{s.position, from->Y()}, POINT{s.position, to->Y()}};
    };
    switch (s.state)
    {
    case MovingLine:
        if (s.drawn && s.line)
            lineAt(s.line->First(), s.line->Last());
        break;
    case MovingSegment:
        if (s.drawn)
            lineAt(s.firstCrossing, s.endCrossing);
        break;
    case ResizingByCorner:
    case MovingEdgesByCorner:
    {
        if (!s.corner)
            break;
        // The corner opposite the dragged one stays put: for the top-left corner, left and top
        // come from the point while right and bottom remain the grid's.
        const bool atTop = s.corner->HorizontalLine() == grid->TopBorder();
        const bool atLeft = s.corner->VerticalLine() == grid->LeftBorder();
        count = Outline(atLeft ? s.point.x : left, atTop ? s.point.y : top, atLeft ? right : s.point.x,
                        atTop ? bottom : s.point.y, lines);
        break;
    }
    case ResizingByBorder:
    case MovingEdge:
        if (!s.drawn || !s.line)
            break;
        // Only the dragged border takes the new position; the other three sides are the grid's
        // own.
        count = Outline(s.line == grid->LeftBorder() ? s.position : left, s.line == grid->TopBorder() ? s.position : top,
                        s.line == grid->RightBorder() ? s.position : right,
                        s.line == grid->BottomBorder() ? s.position : bottom, lines);
        break;
    case Expanding:
    {
        if (!s.line)
            break;
        // The far side of the outline moves by as much as the line does, to show the table's new
        // size.
        const int delta = s.position - s.line->Position();
        count = Outline(left, top, s.line->IsHorizontal() ? right : right + delta,
                        s.line->IsHorizontal() ? bottom + delta : bottom, lines);
        // Must follow the outline, which fills the array from its start and sets the count to 4;
        // the line is added after it.
        lineAt(s.line->First(), s.line->Last());
        break;
    }
    default: break;
    }
    if (count > 0)
        DrawXorSegments(context, lines, count, paint);
}

// ---- the line selection

bool MoveLineMode::HasLineSelection(MouseModeContext* context)
{
    // The selection counts only while move-line mode is in force, even if the list still holds
    // segments.
    return context->GetMode() == 6 && context->LineSelection()->Count() > 0;
}

// Speaks for the newest segment, since AddSegment puts new ones in front; 0 when nothing is
// selected.
uint16_t MoveLineMode::SelectionLineKind(MouseModeContext* context)
{
    PointerList* list = context->LineSelection();
    return list->Count() > 0 ? static_cast<SelectedSegment*>(list->First())->LineKind() : 0;
}

void MoveLineMode::SetSelectionLineKind(MouseModeContext* context, uint16_t kind)
{
    PointerList* list = context->LineSelection();
    for (int n = 1; n <= list->Count(); ++n)
        static_cast<SelectedSegment*>(list->ItemAt(n))->SetLineKind(kind);
}

void MoveLineMode::AddSegment(MouseModeContext* context, GridLine* line, GridNode* first, GridNode* end)
{
    // Creating the segment marks its crossings. The list holds bare pointers, so whoever takes a
    // segment out must delete it.
    context->LineSelection()->PushFront(new SelectedSegment(context->GetLayout(), line, first, end));
    context->GetDocument()->GetBody()->InvalidateAllPages();
}

void MoveLineMode::RemoveSegment(MouseModeContext* context, SelectedSegment* segment)
{
    context->GetDocument()->GetBody()->InvalidateAllPages();
    // The marks lie on the grid and would outlive the segment, so they are cleared before it is
    // deleted.
    segment->Unmark();
    context->LineSelection()->Remove(segment);
    delete segment;
}

void MoveLineMode::RemoveLineSegments(MouseModeContext* context, GridLine* line)
{
    PointerList* list = context->LineSelection();
    // Runs backwards because each removal moves the later items down by one, and a forward loop
    // would skip the next.
    for (int n = list->Count(); n >= 1; --n)
    {
        SelectedSegment* segment = static_cast<SelectedSegment*>(list->ItemAt(n));
        if (segment->line == line)
            RemoveSegment(context, segment);
    }
}

void MoveLineMode::ClearLineSelection(MouseModeContext* context)
{
    context->ClearLineSelection();
    context->GetDocument()->GetBody()->InvalidateAllPages();
}

void MoveLineMode::ForgetLayout(MouseModeContext* context, Layout* layout)
{
    PointerList* list = context->LineSelection();
    for (int n = list->Count(); n >= 1; --n)
    {
        SelectedSegment* segment = static_cast<SelectedSegment*>(list->ItemAt(n));
        // Only the owner is compared and the marks are left alone, unlike in RemoveSegment, so no
        // line or crossing of the layout is read here.
        if (segment->owner == layout)
        {
            list->RemoveAt(n);
            delete segment;
        }
    }
}

SelectedSegment* MoveLineMode::FindSegment(MouseModeContext* context, GridLine* line, GridNode* first, GridNode* end)
{
    PointerList* list = context->LineSelection();
    for (int n = 1; n <= list->Count(); ++n)
    {
        SelectedSegment* segment = static_cast<SelectedSegment*>(list->ItemAt(n));
        // All three must match. A whole line is stored with its real first and last crossings, so
        // a piece with the same ends finds it as well.
        if (segment->line == line && segment->first == first && segment->end == end)
            return segment;
    }
    return nullptr;
}

// True for a selected piece as well as for the whole line, which is why a Ctrl click on the line
// clears either.
bool MoveLineMode::LineHasSegments(MouseModeContext* context, GridLine* line)
{
    PointerList* list = context->LineSelection();
    for (int n = 1; n <= list->Count(); ++n)
        if (static_cast<SelectedSegment*>(list->ItemAt(n))->line == line)
            return true;
    return false;
}
