/*
 * Fills the ruled lines along the four edges of one cell. Each edge is walked node by node, and
 * each node is turned into a NodeRecord that holds its up to four sides in device units. Crossings
 * are filled from one record, and the stretches between them from two neighbouring records. All
 * black or red ink of the four edges goes down in a first pass and the white gaps of double lines
 * in a second, so that no later ink closes a gap. The grid itself is only read.
 */
#include "shell/RuledLinePainting.h"

#include <algorithm>

#include "document/Frame.h"
#include "document/GridNode.h"
#include "foundation/LineKind.h"
#include "shell/PageDrawContext.h"
#include "shell/PagePainting.h"
#include "shell/SharedGdiResources.h"

namespace {

constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF SelectedRed = RGB(255, 0, 0);
// The gap between the two bands of a double line.
constexpr int DoubleGapUnits = 7;

// The order carries meaning: IsHorizontalSide relies on left and right coming first, and Outranks
// lets the higher index win between equal sides of one direction.
enum SideIndex { SideLeft = 0, SideRight = 1, SideUp = 2, SideDown = 3 };

bool IsHorizontalSide(int index)
{
    return index < 2;
}

// One segment that meets a node: how far its band reaches on either side of the grid line.
struct Side
{
    // Thickness in device units: before reaches up or left from the grid line, after reaches down
    // or right. With before 1 and after 2 a horizontal line at y = 50 covers rows 49 to 51.
    int before = 0;
    int after = 0;
    HBRUSH brush = nullptr;
    bool selected = false;
    bool isDouble = false;

    bool HasExtent() const { return before + after > 0; }
    int Extent() const { return before + after; }
};

struct NodeRecord
{
    POINT point = {0, 0};
    Side sides[4];
    // The crossing area: along a horizontal side from point.x − crossBeforeX to point.x +
    // crossAfterX (the widest vertical sides), and the same on y for the vertical sides.
    int crossBeforeX = 0;
    int crossAfterX = 0;
    int crossBeforeY = 0;
    int crossAfterY = 0;
    // Only sides with an extent are counted, and a guide counts as single. One double ending on a
    // single line gives 1 and 1, so no gap is cut there; a double running through gives 2 and the
    // gap is cut.
    int doubleCount = 0;
    int singleCount = 0;

    // Gaps of double lines cut through the crossing.
    bool CutsGaps() const { return doubleCount >= 2 || singleCount == 0; }
};

class LinePainter
{
public:
    // The context and its mapping are kept by pointer and reference, so both must outlive the
    // painter.
    LinePainter(PageDrawContext* context, bool guides, bool selectedInRed)
        : context_(context), view_(*context->Mapping()), guides_(guides), selectedInRed_(selectedInRed)
    {
    }

    NodeRecord Record(GridNode* node) const
    {
        NodeRecord r;
        r.point = POINT{context_->ToDeviceX(node->X()), context_->ToDeviceY(node->Y())};
        // A node stores the lines that leave it to the right and downwards, so the left and up
        // sides are read from the neighbouring node, together with its selection marks.
        if (GridNode* left = node->HasLeftArm() ? node->Left() : nullptr)
            r.sides[SideLeft] = MakeSide(left->HorizontalLineKind(), true, left->Marks() & GridNode::kHorizontalSelected);
        if (node->HasRightArm() && node->Right())
            r.sides[SideRight] = MakeSide(node->HorizontalLineKind(), true, node->Marks() & GridNode::kHorizontalSelected);
        if (GridNode* up = node->HasUpArm() ? node->Up() : nullptr)
            r.sides[SideUp] = MakeSide(up->VerticalLineKind(), false, up->Marks() & GridNode::kVerticalSelected);
        if (node->HasDownArm() && node->Down())
            r.sides[SideDown] = MakeSide(node->VerticalLineKind(), false, node->Marks() & GridNode::kVerticalSelected);
        // The two maxima are taken separately, so the crossing covers both vertical sides even
        // when they are shifted. Up with 1 before and 2 after and down with 0 and 3 give a
        // crossing from x − 1 to x + 3.
        r.crossBeforeX = std::max(r.sides[SideUp].before, r.sides[SideDown].before);
        r.crossAfterX = std::max(r.sides[SideUp].after, r.sides[SideDown].after);
        r.crossBeforeY = std::max(r.sides[SideLeft].before, r.sides[SideRight].before);
        r.crossAfterY = std::max(r.sides[SideLeft].after, r.sides[SideRight].after);
        for (const Side& side : r.sides)
            if (side.HasExtent())
                ++(side.isDouble ? r.doubleCount : r.singleCount);
        return r;
    }

    // The four sides in priority order, the highest drawn last so that it lies on top.
    void DrawNode(const NodeRecord& r) const
    {
        int order[4] = {0, 1, 2, 3};
        // The arguments go to Outranks in reverse, which sorts the weakest side first. Outranks
        // never ties two different sides, so the order is the same on each run.
        std::sort(order, order + 4, [&r](int a, int b) { return Outranks(r, b, a); });
        for (int index : order)
        {
            const Side& side = r.sides[index];
            if (!side.HasExtent())
                continue;
            // A side fills the crossing over its full width, not just its own half; whatever
            // should show on top therefore depends on the drawing order alone.
            Fill(side, IsHorizontalSide(index) ? AlongX(r.point.x - r.crossBeforeX, r.point.x + r.crossAfterX, r.point.y, side)
                                               : AlongY(r.point.y - r.crossBeforeY, r.point.y + r.crossAfterY, r.point.x, side));
        }
    }

    // The segment from a to the next node b on its line.
    void DrawSegment(const NodeRecord& a, const NodeRecord& b, bool horizontal) const
    {
        // The segment is described by the right or down side of a, so a has to be the left or
        // upper node of the pair.
        const Side& side = a.sides[horizontal ? SideRight : SideDown];
        if (!side.HasExtent())
            return;
        // Example: a at x = 100 with crossAfterX 3 and b at x = 200 with crossBeforeX 1 give a bar
        // from 103 to 199. When crossings touch or overlap, the rectangle is empty and Fill drops
        // it.
        Fill(side, horizontal ? AlongX(a.point.x + a.crossAfterX, b.point.x - b.crossBeforeX, a.point.y, side)
                              : AlongY(a.point.y + a.crossAfterY, b.point.y - b.crossBeforeY, a.point.x, side));
    }

    // Whitens the same stretch that DrawSegment inked, and stops at the crossings, whose gaps are
    // left to DrawNodeGaps.
    void DrawSegmentGap(const NodeRecord& a, const NodeRecord& b, bool horizontal) const
    {
        const Side& side = a.sides[horizontal ? SideRight : SideDown];
        int g0 = 0;
        int g1 = 0;
        if (!Gap(side, horizontal, &g0, &g1))
            return;
        if (horizontal)
            FillWhite(RECT{a.point.x + a.crossAfterX, a.point.y + g0, b.point.x - b.crossBeforeX, a.point.y + g1});
        else
            FillWhite(RECT{a.point.x + g0, a.point.y + a.crossAfterY, a.point.x + g1, b.point.y - b.crossBeforeY});
    }

    // Inside the crossing: each double side's gap reaches the perpendicular double's gap, or
    // runs across the perpendicular single side.
    void DrawNodeGaps(const NodeRecord& r) const
    {
        if (!r.CutsGaps())
            return;
        int vg0 = 0;
        int vg1 = 0;
        // The up side decides where the vertical gap lies, and the down side is asked only when up
        // has none. Gap leaves its outputs alone when it returns false.
        const bool verticalGap = Gap(r.sides[SideUp], false, &vg0, &vg1) || Gap(r.sides[SideDown], false, &vg0, &vg1);
        int hg0 = 0;
        int hg1 = 0;
        const bool horizontalGap = Gap(r.sides[SideLeft], true, &hg0, &hg1) || Gap(r.sides[SideRight], true, &hg0, &hg1);
        const POINT p = r.point;
        int g0 = 0;
        int g1 = 0;
        // The gap runs to the far edge of the perpendicular gap so that the two join in a corner.
        // With p.x = 100, crossBeforeX 3 and vg1 = 1 the left gap covers 97 to 101.
        if (Gap(r.sides[SideLeft], true, &g0, &g1))
            FillWhite(RECT{p.x - r.crossBeforeX, p.y + g0, verticalGap ? p.x + vg1 : p.x + r.crossAfterX, p.y + g1});
        if (Gap(r.sides[SideRight], true, &g0, &g1))
            FillWhite(RECT{verticalGap ? p.x + vg0 : p.x - r.crossBeforeX, p.y + g0, p.x + r.crossAfterX, p.y + g1});
        if (Gap(r.sides[SideUp], false, &g0, &g1))
            FillWhite(RECT{p.x + g0, p.y - r.crossBeforeY, p.x + g1, horizontalGap ? p.y + hg1 : p.y + r.crossAfterY});
        if (Gap(r.sides[SideDown], false, &g0, &g1))
            FillWhite(RECT{p.x + g0, horizontalGap ? p.y + hg0 : p.y - r.crossBeforeY, p.x + g1, p.y + r.crossAfterY});
    }

private:
    Side MakeSide(uint16_t kindIndex, bool horizontal, bool selected) const
    {
        Side side;
        const LineKind* kind = GetLineKind(kindIndex);
        if (kind && kind->kind != LineTransparent)
        {
            // A hairline ignores the zoom: 1 device unit for a single line, 4 for a double one,
            // which leaves room for two bands and a gap.
            int extent = kind->hairline ? (kind->single ? 1 : 4)
                                        : view_.DocToDeviceLength(horizontal ? 1 : 0, kind->WidthInDocUnits());
            // A line with a width must not vanish when a small scale rounds it to 0.
            if (!kind->hairline && kind->width != 0 && extent < 1)
                extent = 1;
            const int flags = horizontal ? kind->TopBottomFlags() : kind->LeftRightFlags();
            if (flags == (horizontal ? LineBelow : LineEnd))
                side.after = extent;
            else if (flags == (horizontal ? LineAbove : LineStart))
                side.before = extent;
            else if (flags == LineCentred)
            {
                // An odd unit goes to the after part: an extent of 3 splits into 1 and 2.
                side.before = extent / 2;
                side.after = extent - extent / 2;
            }
            side.brush = kind->GetBrush(horizontal ? 0 : 1);
            side.isDouble = !kind->single;
            side.selected = selected && selectedInRed_;
        }
        if (!side.HasExtent() && guides_)
        {
            side = Side();
            side.before = side.after = 1;
            side.brush = PatternBrushes[horizontal ? PatternPageA : PatternPageB];
        }
        return side;
    }

    // Between two doubles, or with no single side, the double lies on top; otherwise the single.
    static bool Outranks(const NodeRecord& r, int a, int b)
    {
        const Side& sa = r.sides[a];
        const Side& sb = r.sides[b];
        if (sa.HasExtent() != sb.HasExtent())
            return sa.HasExtent();
        if (sa.isDouble != sb.isDouble)
            return r.CutsGaps() ? sa.isDouble : !sa.isDouble;
        if (sa.Extent() != sb.Extent())
            return sa.Extent() > sb.Extent();
        // Same thickness: down lies over up and right over left, and below that rule a vertical
        // side lies over a horizontal one.
        if (IsHorizontalSide(a) == IsHorizontalSide(b))
            return a > b;
        return !IsHorizontalSide(a);
    }

    // The gap across the line, relative to the line's position.
    bool Gap(const Side& side, bool horizontal, int* g0, int* g1) const
    {
        const int e = side.Extent();
        // Two bands and a gap need at least 3 units; a thinner double stays solid.
        if (!side.isDouble || e <= 2)
            return false;
        int g = std::max(1, view_.DocToDeviceLength(horizontal ? 1 : 0, DoubleGapUnits));
        // Leaves at least 1 unit for each band, however wide the gap scales.
        g = std::min(g, e - 2);
        // The rounding remainder goes to the gap. With before 4, after 4 and g = 3 the band is 2,
        // so the gap runs from −2 to 2 and is 4 wide.
        const int band = (e - g) / 2;
        *g0 = -side.before + band;
        *g1 = side.after - band;
        return true;
    }

    static RECT AlongX(int x0, int x1, int y, const Side& side) { return RECT{x0, y - side.before, x1, y + side.after}; }
    static RECT AlongY(int y0, int y1, int x, const Side& side) { return RECT{x - side.before, y0, x + side.after, y1}; }

    void Fill(const Side& side, const RECT& rect) const
    {
        if (rect.left >= rect.right || rect.top >= rect.bottom)
            return;
        HDC dc = view_.GetDC();
        // FillRect paints a monochrome pattern brush in the text and background colours of the DC,
        // so these must be set before the fill.
        SetTextColor(dc, side.selected ? SelectedRed : Black);
        SetBkColor(dc, White);
        view_.SetBrushOrigin(PatternOrigin, side.brush);
        FillRect(dc, &rect, side.brush);
    }

    void FillWhite(const RECT& rect) const
    {
        if (rect.left < rect.right && rect.top < rect.bottom)
            FillRect(view_.GetDC(), &rect, HBRUSH(GetStockObject(WHITE_BRUSH)));
    }

    PageDrawContext* context_;
    ViewMapping& view_;
    bool guides_;
    bool selectedInRed_;
};

// The nodes of one edge of the cell, from corner to corner.
int EdgeNodes(GridNode* from, GridNode* to, bool horizontal, GridNode** out, int capacity)
{
    // Counts both corners. When the chain ends or the array fills before the far corner is met,
    // the result is 0 and the edge is left out as a whole.
    int n = 0;
    for (GridNode* node = from; node && n < capacity; node = horizontal ? node->Right() : node->Down())
    {
        out[n++] = node;
        if (node == to)
            return n;
    }
    return 0;
}

} // namespace

void DrawCellLines(PageDrawContext* context, Frame* frame, bool guides, bool selectedInRed)
{
    GridNode* topLeft = nullptr;
    GridNode* bottomLeft = nullptr;
    GridNode* topRight = nullptr;
    GridNode* bottomRight = nullptr;
    frame->CellCorners(&topLeft, &bottomLeft, &topRight, &bottomRight);
    if (!topLeft || !bottomLeft || !topRight || !bottomRight)
        return;
    LinePainter painter(context, guides, selectedInRed);
    struct Edge
    {
        GridNode* from;
        GridNode* to;
        bool horizontal;
    };
    // Edges run rightwards or downwards, the only directions EdgeNodes follows and DrawSegment
    // understands.
    const Edge edges[4] = {
        {topLeft, topRight, true}, {bottomLeft, bottomRight, true}, {topLeft, bottomLeft, false}, {topRight, bottomRight, false}};
    constexpr int Capacity = 512;
    GridNode* nodes[Capacity];
    // A corner belongs to two edges and is drawn by both. With one pass the second edge would ink
    // over the gap that the first had cut there.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (const Edge& edge : edges)
        {
            const int n = EdgeNodes(edge.from, edge.to, edge.horizontal, nodes, Capacity);
            NodeRecord previous;
            for (int i = 0; i < n; ++i)
            {
                const NodeRecord record = painter.Record(nodes[i]);
                if (pass == 0)
                {
                    if (i > 0)
                        painter.DrawSegment(previous, record, edge.horizontal);
                    painter.DrawNode(record);
                }
                else
                {
                    if (i > 0)
                        painter.DrawSegmentGap(previous, record, edge.horizontal);
                    painter.DrawNodeGaps(record);
                }
                previous = record;
            }
        }
    }
}
