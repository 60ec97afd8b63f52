/*
 * Keeps track of the page the mouse works on and finds which cell, margin edge or ruled line of it
 * a device point touches. SetPage or TargetMarginArea sets page_, layout_, grid_ and marginPage_
 * together, and the conversions and hit tests then read them without looking the page up again.
 * The page-setup layout is shared between sheets, so GetPage moves it to the target sheet before
 * its origin is relied on. Pages, grids and crossings are borrowed, so the On... methods must run
 * while the object they name can still be read. The cut tests walk a line's crossings and the
 * lines that hang from it.
 */
#include "editing/MouseModeContext.h"

#include <cstdlib>
#include <initializer_list>

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/GridLine.h"
#include "document/Layout.h"
#include "document/Page.h"
#include "document/PageSetupSection.h"
#include "editing/MouseModeTable.h"
#include "editing/MoveLineMode.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/User.h"
#include "shell/DocumentWindow.h"
#include "shell/PageDrawContext.h"
#include "shell/PagePainting.h"
#include "shell/Settings.h"
#include "shell/ViewMapping.h"
#include "shell/WindowList.h"

namespace {

// These two modes keep a selection that outlasts a single gesture, so leaving them takes more than
// cancelling the gesture.
constexpr int SelectFrameModeNumber = 2;
constexpr int MoveLineModeNumber = 6;

// The crossing's perpendicular line ends there.
bool HasHangingArm(const GridLine* line, const GridNode* node)
{
    const int32_t arms = node->Arms();
    return line->IsHorizontal() ? (arms & (GridNode::kVerticalStart | GridNode::kVerticalEnd)) != 0
                                : (arms & (GridNode::kHorizontalStart | GridNode::kHorizontalEnd)) != 0;
}

GridLine* PerpendicularAt(const GridLine* line, const GridNode* node)
{
    return line->IsHorizontal() ? node->VerticalLine() : node->HorizontalLine();
}

GridNode* NextAlong(const GridLine* line, const GridNode* node)
{
    return line->IsHorizontal() ? node->Right() : node->Down();
}

GridNode* PreviousAlong(const GridLine* line, const GridNode* node)
{
    return line->IsHorizontal() ? node->Left() : node->Up();
}

int32_t Along(const GridLine* line, const GridNode* node)
{
    return line->IsHorizontal() ? node->X() : node->Y();
}

// Lines already examined by one question, so that lines hanging from each other in a ring (a
// pinwheel of four lines is a valid grid) end the walk.
class VisitedLines
{
public:
    // True only the first time a line is offered. The list counts from 1, so an index above 0
    // means the line is already in it.
    bool Visit(const GridLine* line)
    {
        if (lines_.IndexOf(const_cast<GridLine*>(line)) > 0)
            return false;
        lines_.Append(const_cast<GridLine*>(line));
        return true;
    }

private:
    PointerList lines_;
};

// A line hanging from one of x's inner crossings is a or b, or leads on to one of them.
bool LeadsToLine(const GridLine* x, const GridLine* a, const GridLine* b, VisitedLines* visited)
{
    // The set is shared by the whole recursion, so a line is walked at most once. Meeting it again
    // adds nothing, since a hit on its first walk would already have ended the search.
    if (!visited->Visit(x))
        return false;
    GridNode* first = x->First();
    GridNode* last = x->Last();
    // With fewer than two distinct crossings there are no inner ones. The end crossings are left
    // out on purpose: there x rests on other lines, while the question is what rests on x.
    if (!first || first == last)
        return false;
    for (GridNode* node = NextAlong(x, first); node && node != last; node = NextAlong(x, node))
    {
        if (!HasHangingArm(x, node))
            continue;
        const GridLine* y = PerpendicularAt(x, node);
        if (y == a || y == b || LeadsToLine(y, a, b, visited))
            return true;
    }
    return false;
}

} // namespace

MouseModeContext::MouseModeContext(Document* document)
    : document_(document), mode_(GetMouseMode()), lineSelection_(new PointerList()), frameSelection_(new PointerList())
{
    // A starting value only; FindLineNear replaces it with the tolerance for the window's zoom at
    // each query.
    SetLineHitTolerance(5);
}

MouseModeContext::~MouseModeContext()
{
    // The grids may be gone already: the segments are dropped without touching their nodes.
    while (lineSelection_->Count() > 0)
        delete static_cast<SelectedSegment*>(lineSelection_->PopFront());
    delete lineSelection_;
    // Only the list goes: its cells belong to their grids, unlike the segments above, which the
    // line selection owns.
    delete frameSelection_;
}

// ---- modes

void MouseModeContext::ChangeMode(int mode)
{
    // Choosing the current mode again leaves a running gesture and both selections as they are.
    if (mode == mode_)
        return;
    const int old = mode_;
    // The old mode's feedback (a hover highlight holds line pointers) goes before the switch.
    CancelPending();
    mode_ = mode;
    // The first call ran the old mode's cancel routine; with mode_ switched, this one runs the new
    // mode's, so no leftover state is carried into it.
    CancelPending();
    if (old == SelectFrameModeNumber)
        ClearFrameSelection();
    if (old == MoveLineModeNumber && lineSelection_->Count() > 0)
    {
        // Unmarking changes the crossings but paints nothing, so the windows are redrawn here, and
        // only if something was selected.
        ClearLineSelection();
        InvalidateWindows();
    }
}

void MouseModeContext::EnterMode(int mode)
{
    // Only the select-frame mode has work to do on entry; for other modes this does nothing.
    if (mode == SelectFrameModeNumber)
        EnterSelectFrameMode(this);
}

void MouseModeContext::CancelPending()
{
    CancelModeGesture(mode_, this);
    // Cleared last, so the cancel routine still sees whether the pointer had moved.
    moved = false;
}

void MouseModeContext::OnGridChanging(Layout* layout)
{
    // One segment in this layout is enough to drop the whole selection, segments of other layouts
    // included.
    for (int n = 1; n <= lineSelection_->Count(); ++n)
        if (static_cast<SelectedSegment*>(lineSelection_->ItemAt(n))->owner == layout)
        {
            MoveLineMode::ClearLineSelection(this);
            return;
        }
}

void MouseModeContext::OnLayoutDeleted(Layout* layout)
{
    // Runs backwards because a removal shifts the later entries down: going forward, removing
    // entry 2 would turn entry 3 into 2 and skip it. Segments are deleted without Unmark, since
    // their crossings go with the layout, and segments of other layouts stay selected.
    for (int n = lineSelection_->Count(); n >= 1; --n)
    {
        SelectedSegment* segment = static_cast<SelectedSegment*>(lineSelection_->ItemAt(n));
        if (segment->owner == layout)
        {
            lineSelection_->RemoveAt(n);
            delete segment;
        }
    }
    // Reads each selected cell and the layout's grid, so this must be called before either is
    // freed. One cell of the grid clears the whole frame selection.
    for (int n = 1; n <= frameSelection_->Count(); ++n)
        if (static_cast<GridNode*>(frameSelection_->ItemAt(n))->Grid() == layout->Grid())
        {
            ClearFrameSelection();
            break;
        }
    // A gesture on the layout's page would keep pointers into its grid.
    if (layout == layout_)
    {
        // Cancel comes before the pointers are cleared, so the mode's routine can still reach the
        // page and grid its feedback belongs to.
        CancelPending();
        page_ = nullptr;
        layout_ = nullptr;
        grid_ = nullptr;
        marginPage_ = nullptr;
    }
}

void MouseModeContext::OnPageDeleted(Page* page)
{
    // A page can matter in two ways: as the target itself, or as the sheet the page-setup layout
    // is placed at. In the second case the target stays and only the sheet is forgotten.
    if (page == page_)
    {
        CancelPending();
        page_ = nullptr;
        layout_ = nullptr;
        grid_ = nullptr;
        marginPage_ = nullptr;
    }
    // The shared page-setup layout is never placed at a page that is gone.
    if (page == marginPage_)
        marginPage_ = nullptr;
}

void MouseModeContext::ClearFrameSelection()
{
    frameSelection_->Clear();
    // These point at single cells of the grid and must go together with the list, or they would
    // outlive the selection they describe.
    topLeftCell = bottomRightCell = nullptr;
    leftmostCell = rightmostCell = topmostCell = bottommostCell = nullptr;
    frameDrag = FrameDrag();
}

void MouseModeContext::ClearLineSelection()
{
    // Unmark touches the crossings, so the grid must still exist here; the destructor, which
    // cannot count on that, skips it. Repainting is left to the caller.
    while (lineSelection_->Count() > 0)
    {
        SelectedSegment* segment = static_cast<SelectedSegment*>(lineSelection_->PopFront());
        segment->Unmark();
        delete segment;
    }
}

// ---- the page under the mouse

void MouseModeContext::SetPage(Page* page)
{
    page_ = page;
    layout_ = page ? page->GetLayout() : nullptr;
    grid_ = layout_ ? layout_->Grid() : nullptr;
    // The page-setup layout lies on the sheet of the body page it was last placed at.
    marginPage_ = layout_ && layout_->IsPageSetup() ? PaperPagePlacedAt : nullptr;
    // Called for its effect: a shared page-setup layout is placed at its sheet at once, so
    // conversions are right from here on.
    GetPage();
}

Page* MouseModeContext::PageUnder(POINT device) const
{
    return window_ ? window_->GetInnermostPageAt(View()->DeviceToDocPoint(device)) : nullptr;
}

Page* MouseModeContext::FindPageAt(POINT device)
{
    // Makes the page under the point the new target, even when there is none; PageAt below answers
    // the same question but keeps the target.
    Page* page = PageUnder(device);
    SetPage(page);
    return page;
}

Page* MouseModeContext::PageAt(POINT device)
{
    Page* page = PageUnder(device);
    // The shared layout may have been placed at another sheet since the target was set, so it is
    // put back before the caller converts points.
    if (page && page == page_ && marginPage_)
        GetPage();
    return page;
}

void MouseModeContext::TargetMarginArea(Page* page)
{
    // Here the caller names the sheet, where SetPage takes the one of the last placing. Nothing is
    // placed yet; the next GetPage does that.
    PageSetupSection* pageSetup = document_->GetBody()->GetPageSetupSection();
    page_ = pageSetup ? pageSetup->GetPaperPage() : nullptr;
    layout_ = page_ ? page_->GetLayout() : nullptr;
    grid_ = layout_ ? layout_->Grid() : nullptr;
    marginPage_ = page;
}

Page* MouseModeContext::GetPage()
{
    // Without a sheet or a page-setup section the page is returned where it lies. Call this before
    // converting points if another sheet may have been painted in between, because the conversions
    // read the page's current origin.
    if (page_ && marginPage_)
        if (PageSetupSection* pageSetup = document_->GetBody()->GetPageSetupSection())
        {
            const POINT origin = marginPage_->GetOrigin();
            pageSetup->PlaceAt(origin.x, origin.y);
        }
    return page_;
}

// ---- coordinates

ViewMapping* MouseModeContext::View() const
{
    // With no window set, points go through the screen mapping instead, so the conversions still
    // give an answer.
    return window_ ? window_->GetView() : &ScreenMapping;
}

Point MouseModeContext::ToPagePoint(POINT device) const
{
    Point point;
    point.Set(DeviceToPageX(device.x), DeviceToPageY(device.y));
    return point;
}

int MouseModeContext::DeviceToPageX(int x) const
{
    // Maps to document units first and then takes off the origin: document x 700 on a page
    // starting at 500 is page x 200. PageToDeviceX undoes this in reverse order, adding 500 before
    // mapping. Without a page the origin counts as 0 and document coordinates result.
    return View()->DeviceToDocX(x) - (page_ ? page_->GetOrigin().x : 0);
}

int MouseModeContext::DeviceToPageY(int y) const
{
    return View()->DeviceToDocY(y) - (page_ ? page_->GetOrigin().y : 0);
}

int MouseModeContext::PageToDeviceX(int x) const
{
    return View()->DocToDeviceX(x + (page_ ? page_->GetOrigin().x : 0));
}

int MouseModeContext::PageToDeviceY(int y) const
{
    return View()->DocToDeviceY(y + (page_ ? page_->GetOrigin().y : 0));
}

POINT MouseModeContext::PageToDevice(int x, int y) const
{
    return POINT{PageToDeviceX(x), PageToDeviceY(y)};
}

POINT MouseModeContext::PageToDeviceOn(int x, int y, Page* page) const
{
    // Uses the origin of the page passed in, not of the target page, so a point can be shown on
    // another page.
    const POINT origin = page ? page->GetOrigin() : POINT{0, 0};
    return POINT{View()->DocToDeviceX(x + origin.x), View()->DocToDeviceY(y + origin.y)};
}

POINT MouseModeContext::DeviceToDoc(POINT device) const
{
    return View()->DeviceToDocPoint(device);
}

int MouseModeContext::DocToDeviceX(int x) const
{
    return View()->DocToDeviceX(x);
}

int MouseModeContext::DocToDeviceY(int y) const
{
    return View()->DocToDeviceY(y);
}

// ---- under the pointer

GridNode* MouseModeContext::CellAt(POINT device) const
{
    if (!grid_)
        return nullptr;
    const Point p = ToPagePoint(device);
    return grid_->CellAt(GridPoint{p.x, p.y});
}

Frame* MouseModeContext::FrameAt(POINT device) const
{
    GridNode* cell = CellAt(device);
    return cell ? cell->GetFrame() : nullptr;
}

int MouseModeContext::GetTolerance() const
{
    // A setting of -1 stands for the width of the system's window frame. Converting pixels to
    // document units keeps the reach on screen the same at any zoom; the horizontal scale serves
    // for both directions.
    const int pixels = MouseTolerance == -1 ? GetSystemMetrics(SM_CXFRAME) : MouseTolerance;
    return View()->DeviceToDocLengthX(pixels);
}

GridLine* MouseModeContext::FindLineNear(POINT device) const
{
    if (!grid_)
        return nullptr;
    // The tolerance is program-wide: every mode sets it before asking the grid.
    SetLineHitTolerance(GetTolerance());
    const Point p = ToPagePoint(device);
    return grid_->LineNear(GridPoint{p.x, p.y});
}

FrameMargins MouseModeContext::EffectiveMargins(const Frame* frame)
{
    const IntRect& rect = frame->GetRect();
    const FrameMargins& stored = frame->GetMargins();
    int32_t t = stored.top, b = stored.bottom, l = stored.left, r = stored.right;
    // Margins that fit together are kept as stored; otherwise both give up the same amount. In a
    // height of 100, margins 80 and 60 exceed it by 40, so each loses 20 and they become 60 and
    // 40.
    auto fit = [](int32_t* nearSide, int32_t* farSide, int32_t extent) {
        if (*nearSide + *farSide <= extent)
            return;
        // Each side is first cut to the extent, so that one huge margin cannot push the other
        // below zero. With 300 and 50 in 100, the cut gives 100 and 50, then 75 and 25; without it
        // the second would end at -75.
        const int32_t nearFit = *nearSide < extent ? *nearSide : extent;
        const int32_t farFit = *farSide < extent ? *farSide : extent;
        const int32_t excess = (nearFit + farFit - extent) / 2;
        *nearSide = nearFit - excess;
        *farSide = farFit - excess;
    };
    fit(&t, &b, rect.bottom - rect.top);
    fit(&l, &r, rect.right - rect.left);
    return FrameMargins(t, b, l, r);
}

int MouseModeContext::FindMarginEdge(POINT device, GridNode* cell, int* offset) const
{
    *offset = 0;
    Frame* frame = cell ? cell->GetFrame() : nullptr;
    // Only frames of content type 0 offer margin edges; for others, and for no cell, the offset
    // stays 0.
    if (!frame || frame->ContentType() != 0)
        return MarginNone;
    const Point p = ToPagePoint(device);
    const FrameMargins m = EffectiveMargins(frame);
    const int32_t t = m.top, b = m.bottom, l = m.left, r = m.right;
    const IntRect& rect = frame->GetRect();
    const int32_t dTop = std::abs(p.y - (rect.top + t));
    const int32_t dBottom = std::abs(p.y - (rect.bottom - b));
    const int32_t dLeft = std::abs(p.x - (rect.left + l));
    const int32_t dRight = std::abs(p.x - (rect.right - r));
    int32_t least = dTop;
    for (int32_t d : {dBottom, dLeft, dRight})
        if (d < least)
            least = d;
    if (least > GetTolerance())
        return MarginNone;
    // On equal distances top and bottom win over left and right, because they are tested first.
    int side;
    // When the margins meet, both edges lie on one line and the pointer's side decides. With edges
    // at 60, a pointer at 62 takes the bottom edge and one at 58 the top, so either can be picked.
    // A bottom margin filling the whole cell also gives the bottom edge.
    if (least == dTop)
        side = (least == dBottom && p.y - (rect.top + t) > 0) || rect.bottom - b <= rect.top ? MarginBottom : MarginTop;
    else if (least == dBottom)
        side = rect.top + t >= rect.bottom ? MarginTop : MarginBottom;
    else if (least == dLeft)
        side = (least == dRight && p.x - (rect.left + l) > 0) || rect.right - r <= rect.left ? MarginRight : MarginLeft;
    else
        side = rect.left + l >= rect.right ? MarginLeft : MarginRight;
    // The offset is in device pixels and signed: positive when the pointer is below or right of
    // the edge, so an edge at 120 and a pointer at 123 give 3.
    switch (side)
    {
    case MarginTop: *offset = device.y - PageToDeviceY(rect.top + t); break;
    case MarginBottom: *offset = device.y - PageToDeviceY(rect.bottom - b); break;
    case MarginLeft: *offset = device.x - PageToDeviceX(rect.left + l); break;
    default: *offset = device.x - PageToDeviceX(rect.right - r); break;
    }
    return side;
}

void MouseModeContext::FindSegmentAt(GridLine* line, POINT device, GridNode** before, GridNode** after) const
{
    const Point p = ToPagePoint(device);
    const int32_t along = line->IsHorizontal() ? p.x : p.y;
    *before = line->First();
    *after = line->Last();
    // A line of a single segment answers with that segment wherever the pointer is; the range is
    // not checked.
    if (!*before || NextAlong(line, *before) == *after)
        return;
    // With crossings at 0, 50 and 120, position 70 gives 50 and 120, and position 50 gives 0 and
    // 50, because a crossing counts to the segment ending there. A position before the first
    // crossing gives the first segment. If the crossings run out before the position is reached,
    // both results are null, so callers must test them.
    for (;;)
    {
        GridNode* next = NextAlong(line, *before);
        *after = next;
        if (!next)
        {
            *before = nullptr;
            return;
        }
        if (Along(line, next) >= along)
            return;
        *before = next;
    }
}

// ---- ruled lines

bool MouseModeContext::IsBorderLine(const GridLine* line) const
{
    return grid_ && (line == grid_->TopBorder() || line == grid_->BottomBorder() || line == grid_->LeftBorder() ||
                     line == grid_->RightBorder());
}

bool MouseModeContext::GetBodyCellLines(GridLine** top, GridLine** bottom, GridLine** left, GridLine** right) const
{
    if (!layout_ || !layout_->IsPageSetup())
        return false;
    return layout_->PageBodyLines(top, bottom, left, right);
}

bool MouseModeContext::IsBodyCellLine(const GridLine* line) const
{
    GridLine* lines[4] = {};
    if (!GetBodyCellLines(&lines[0], &lines[1], &lines[2], &lines[3]))
        return false;
    for (GridLine* each : lines)
        if (each == line)
            return true;
    return false;
}

bool MouseModeContext::IsFixedLine(const GridLine* line) const
{
    // Without a layout the kind is -1 and no line is fixed; an inline layout has no fixed lines
    // either.
    switch (layout_ ? layout_->Kind() : -1)
    {
    case LayoutOrdinary: return IsBorderLine(line);
    case LayoutPageSetup: return IsBodyCellLine(line);
    default: return false;
    }
}

GridLine* MouseModeContext::FindMovableLine(POINT device) const
{
    GridLine* line = FindLineNear(device);
    if (!line || !layout_)
        return nullptr;
    // Wider than FindCuttableLine: an inline layout's outer borders and the body cell's lines on
    // the page setup may be moved, though neither may be cut.
    switch (layout_->Kind())
    {
    case LayoutOrdinary:
    case LayoutPageSetup: return IsBorderLine(line) ? nullptr : line;
    case LayoutInline: return line;
    default: return nullptr;
    }
}

GridLine* MouseModeContext::FindCuttableLine(POINT device) const
{
    GridLine* line = FindLineNear(device);
    if (!line || !layout_)
        return nullptr;
    switch (layout_->Kind())
    {
    case LayoutOrdinary:
    case LayoutInline: return IsBorderLine(line) ? nullptr : line;
    case LayoutPageSetup: return IsBorderLine(line) || IsBodyCellLine(line) ? nullptr : line;
    default: return nullptr;
    }
}

bool MouseModeContext::IsSheetCrossing(Page* page) const
{
    if (!layout_ || !page)
        return false;
    Layout* other = page->GetLayout();
    // From an ordinary page a move onto any page-setup layout counts, whatever the sheet. The way
    // back counts only to the sheet the page-setup layout is placed at.
    if (layout_->Kind() == LayoutOrdinary)
        return other->IsPageSetup();
    return layout_->Kind() == LayoutPageSetup && other->Kind() == LayoutOrdinary && page == marginPage_;
}

bool MouseModeContext::NoHangingLineLeadsTo(GridLine* line, GridNode* from, GridNode* to, const GridLine* a,
                                            const GridLine* b) const
{
    // An empty stretch has nothing hanging from it. With crossings at 0, 50, 100 and 150 and a cut
    // from 50 to 100, the stretch before the cut would run from 50 back to 0, which is how callers
    // end up here.
    if (!from || !to || Along(line, from) > Along(line, to))
        return true;
    for (GridNode* node = from; node; node = NextAlong(line, node))
    {
        if (HasHangingArm(line, node))
        {
            const GridLine* hanging = PerpendicularAt(line, node);
            // A new set for each hanging line, with the line itself entered first so that the
            // search cannot lead back through the line being cut.
            VisitedLines visited;
            visited.Visit(line);
            if (hanging == a || hanging == b || LeadsToLine(hanging, a, b, &visited))
                return false;
        }
        // Tested after the crossing was examined, so the stretch includes its last crossing.
        if (node == to)
            break;
    }
    return true;
}

bool MouseModeContext::CanCutSegment(GridLine* line, GridNode* from, GridNode* to,
                                     std::vector<const GridNode*>* going) const
{
    if (!grid_ || !line || !from || !to || IsFixedLine(line))
        return false;
    // The remaining pieces will end on the lines crossing at from and to, so neither of those may
    // itself end on this line there.
    if (HasHangingArm(line, from) || HasHangingArm(line, to))
        return false;
    GridLine* l1 = PerpendicularAt(line, from);
    GridLine* l2 = PerpendicularAt(line, to);
    // going may already hold cells when a later test refuses the cut, so it counts only if the
    // answer is true.
    if (!grid_->CanCutLineSegment(line, l1, l2, going))
        return false;
    GridNode* first = line->First();
    GridNode* last = line->Last();
    GridNode* afterFirst = NextAlong(line, first);
    GridNode* beforeLast = PreviousAlong(line, last);
    // The cut takes the line's first segment, so one piece remains and it will start on l2.
    // Nothing hanging from that piece may be l2 or lead to it. The case at the line's end mirrors
    // this with l1.
    if (l1 == line->StartLine())
        return NoHangingLineLeadsTo(line, NextAlong(line, from), beforeLast, nullptr, l2);
    if (l2 == line->EndLine())
        return NoHangingLineLeadsTo(line, afterFirst, PreviousAlong(line, from), l1, nullptr);
    // A cut in the middle leaves two pieces, one ending on l1 and one starting on l2; both are
    // tested against both lines.
    return NoHangingLineLeadsTo(line, afterFirst, PreviousAlong(line, from), l1, l2) &&
           NoHangingLineLeadsTo(line, NextAlong(line, to), beforeLast, l1, l2);
}

bool MouseModeContext::CanDeleteLine(GridLine* line, std::vector<const GridNode*>* going) const
{
    return grid_ && grid_->CanDeleteLine(line, going);
}

// ---- helpers of the modes

Point MouseModeContext::RemoveGrabOffset(Point point) const
{
    point.Subtract(grabOffset);
    return point;
}

void MouseModeContext::InvalidateWindows()
{
    if (WindowList* windows = document_->GetWindowList())
        windows->InvalidateAll();
}

void MouseModeContext::ShowCaret()
{
    // Goes to the program's current document window, which need not be the one set here.
    if (CurrentDocumentWindow)
        CurrentDocumentWindow->ShowCaret();
}

void MouseModeContext::SetModified()
{
    document_->GetBody()->SetModified(true);
}

bool MouseModeContext::CanAddObject()
{
    return document_->GetBody()->CanAddObject();
}

namespace {

OverlayRecorder overlayRecorder = nullptr;

} // namespace

OverlayRecorder SetOverlayRecorder(OverlayRecorder recorder)
{
    OverlayRecorder previous = overlayRecorder;
    overlayRecorder = recorder;
    return previous;
}

void MouseModeContext::PaintOverlay(ViewMapping* mapping)
{
    // Runs before the tests below, so a pass that draws nothing is recorded too.
    if (overlayRecorder)
        overlayRecorder(this, mapping);
    // Asked through GetPage because painting other sheets may have moved the shared layout away
    // from the target sheet.
    Page* page = GetPage();
    if (!page || mode_ < 3)
        return;
    const IntRect rect = page->GetRect();
    // Right and bottom are passed one unit short: a page from 0 to 600 gives 0 to 599.
    PageDrawContext paint(mapping, IntRect(rect.left, rect.top, rect.right - 1, rect.bottom - 1));
    PaintModeOverlay(mode_, this, &paint);
}

void DrawXorLine(HDC dc, POINT from, POINT to)
{
    // Half the system frame's thickness, so a metric of 4 gives 2 pixels. A metric of 1 gives 0,
    // which GDI draws one pixel wide.
    const int width = from.x == to.x ? GetSystemMetrics(SM_CXFRAME) / 2 : GetSystemMetrics(SM_CYFRAME) / 2;
    // The colour has no effect, since R2_NOT inverts what is on the screen. Erasing therefore
    // needs exactly the same two points again.
    HPEN pen = CreatePen(PS_SOLID, width, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    // Left at R2_NOT: the modes draw several lines in a row.
    SetROP2(dc, R2_NOT);
    MoveToEx(dc, from.x, from.y, nullptr);
    LineTo(dc, to.x, to.y);
    // The pen must be out of the device context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
}
