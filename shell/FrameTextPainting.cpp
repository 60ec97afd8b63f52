/*
 * Paints the laid-out lines of a frame, and separately draws guides for frame margins and
 * paragraph indents. PaintFrameText() brings the layout up to date, then a short-lived
 * FramePainter picks the lines the region touches and gives each its colour bands, then its text,
 * then its character lines; paragraph borders follow once for the frame. FrameGeometry maps
 * along-line and cross-line positions to the device, so both writing directions share the same
 * loops. RunFont and LineBuffers carry the selected font and the per-character arrays from line to
 * line.
 */
#include "shell/FrameTextPainting.h"

#include <algorithm>
#include <vector>

#include "document/AnchoredLayout.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/TextLine.h"
#include "editing/SelectionList.h"
#include "foundation/AttributeAccess.h"
#include "foundation/CachedFont.h"
#include "foundation/LineKind.h"
#include "foundation/Paragraph.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "platform/win32/Fonts.h"
#include "shell/DocumentWindow.h"
#include "shell/PagePainting.h"
#include "shell/Settings.h"
#include "shell/SharedGdiResources.h"

namespace {

constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Yellow = RGB(255, 255, 0);
constexpr COLORREF Cyan = RGB(0, 255, 255);
constexpr COLORREF MarginBlue = RGB(0, 0, 255);
constexpr COLORREF IndentRed = RGB(255, 0, 0);
// The drag of the text-selection mode marks page frames: the frame under the pointer, and the
// frames the drag covers.
constexpr uint32_t FlagDragSelected = 0x80;
constexpr uint32_t FlagDragCovered = 0x100;
// Line text keeps to this escapement in vertical writing: the glyphs run downward.
constexpr LONG VerticalEscapement = 2700;

// The current highlight wins when both bits are set. With neither set the result is 0, the same
// value as Black, so PaintBands() tests the bits before it fills.
COLORREF HighlightColour(WORD bits)
{
    return (bits & AttrCurrentHighlight) ? Yellow : (bits & AttrOtherHighlight) ? Cyan : 0;
}

// An offset at or past the paragraph's length reads the highlight of the end mark instead of a
// character. No paragraph means no highlight.
WORD BitsAt(const Paragraph* paragraph, int offset)
{
    if (!paragraph)
        return 0;
    if (offset >= paragraph->Length())
        return WORD(paragraph->EndMarkWord() & AttrHighlightMask);
    return GetHighlightBits(paragraph, offset);
}

// Ends a walk along the line ring: the sentinel closes the ring, and lines from the first overflow
// line on are not painted.
bool IsVisibleLine(const TextLine* line)
{
    return line && !line->IsSentinel() && !line->IsOverflow();
}

// Fills in the text colour with the solid pattern brush.
void FillSolid(HDC dc, const RECT& rect, COLORREF colour)
{
    // Callers pass bands without checking them, for example a gap of no width between the last
    // character and the line end. Empty or reversed ones are dropped here.
    if (rect.left >= rect.right || rect.top >= rect.bottom)
        return;
    const COLORREF old = SetTextColor(dc, colour);
    FillRect(dc, &rect, PatternBrushes[PatternSolid]);
    SetTextColor(dc, old);
}

// The geometry of one frame on one device: the line axis runs along x in horizontal writing,
// along y in vertical writing; the cross axis counts from the top, or leftward from the right.
class FrameGeometry
{
public:
    // A frame without a flow counts as horizontal. lineStart and lineLength are taken from the top
    // and height in vertical writing, and from the left and width otherwise.
    FrameGeometry(PageFrame* pageFrame, ViewMapping* mapping)
        : view(*mapping), rect(pageFrame->GetRectInDocument())
    {
        TextFlow* flow = pageFrame->FlowFromSection();
        vertical = flow && flow->IsVertical();
        lineStart = vertical ? rect.top : rect.left;
        lineLength = vertical ? rect.bottom - rect.top : rect.right - rect.left;
    }

    int AlongToDevice(int along) const { return view.DocToDevice(vertical ? 1 : 0, lineStart + along); }
    int CrossToDevice(int cross) const
    {
        // In vertical writing lines advance leftward, so a growing cross value gives a shrinking
        // x: with rect.right at 1000, cross 100 is x 900.
        return vertical ? view.DocToDeviceX(rect.right - cross) : view.DocToDeviceY(rect.top + cross);
    }
    // A device rectangle from device coordinates along [a0, a1) and across the cross values c0 < c1.
    RECT Band(int a0, int a1, int c0, int c1) const
    {
        // The along values are already device coordinates, while the cross values are still
        // document units. In vertical writing the larger cross value lies further left, so d1
        // becomes the left edge: with rect.right at 1000 and one pixel per unit, cross 100 to 150
        // gives left 850 and right 900.
        const int d0 = CrossToDevice(c0);
        const int d1 = CrossToDevice(c1);
        if (vertical)
            return RECT{d1, a0, d0, a1};
        return RECT{a0, d0, a1, d1};
    }
    // The cross edges of a line in device units: before (top, or right) and after.
    RECT LineBand(const TextLine* line) const
    {
        return Band(AlongToDevice(0), AlongToDevice(lineLength), line->top, line->top + line->GetHeight());
    }
    // Cross values to a physical document rectangle, with the line axis in document units.
    IntRect DocRect(int along0, int along1, int c0, int c1) const
    {
        // Here the along values are absolute document coordinates; lineStart is not added as it is
        // in AlongToDevice(). Only the cross values count from the frame edge.
        if (vertical)
            return IntRect(rect.right - c1, along0, rect.right - c0, along1);
        return IntRect(along0, rect.top + c0, along1, rect.top + c1);
    }

    ViewMapping& view;
    IntRect rect;
    bool vertical = false;
    int lineStart = 0;
    int lineLength = 0;
};

// The font selected for the runs; a new one is made only when the cached font changes.
class RunFont
{
public:
    RunFont(HDC dc, ViewMapping& view, bool vertical) : dc_(dc), view_(view), vertical_(vertical)
    {
        // Selecting a stock font is a way to learn which font the DC held, so that the destructor
        // can put it back.
        previous_ = SelectObject(dc_, GetStockObject(SYSTEM_FONT));
    }
    ~RunFont()
    {
        // The old font goes back first, because a font must not be deleted while it is selected
        // into a DC.
        SelectObject(dc_, previous_);
        if (created_)
            DeleteObject(created_);
    }
    void Use(CachedFont* font)
    {
        if (font == cached_ && created_)
            return;
        cached_ = font;
        LOGFONTA logFont = font->LogFontForView(view_);
        if (vertical_)
            logFont.lfEscapement = logFont.lfOrientation = VerticalEscapement;
        HFONT made = CreateFontIndirectA(&logFont);
        if (!made)
            return;
        // Selecting the new font takes the previous one out of the DC, and only then can that one
        // be deleted. The metrics are read last because they describe whatever font is selected.
        SelectObject(dc_, made);
        if (created_)
            DeleteObject(created_);
        created_ = made;
        GetTextMetricsA(dc_, &metrics_);
    }
    CachedFont* Cached() const { return cached_; }
    const TEXTMETRICA& Metrics() const { return metrics_; }

private:
    HDC dc_;
    ViewMapping& view_;
    bool vertical_;
    HGDIOBJ previous_;
    HFONT created_ = nullptr;
    CachedFont* cached_ = nullptr;
    TEXTMETRICA metrics_ = {};
};

// The buffers of one paint call: they grow to the longest line and are kept.
struct LineBuffers
{
    std::vector<int> device;
    std::vector<WORD> highlight;
    std::vector<char> bytes;
    std::vector<INT> advances;

    void Reserve(int charCount)
    {
        // A character may take two bytes, so bytes and advances need up to twice the count, and
        // device needs one entry more than the count for the end of the line. One size serves all
        // four: 150 characters give 302 entries, and short lines share the minimum of 200.
        const size_t n = size_t(std::max(2 * charCount + 2, 200));
        if (device.size() < n)
        {
            device.resize(n);
            highlight.resize(n);
            bytes.resize(n);
            advances.resize(n);
        }
    }
};

// An entry without a value table reads as 0 for each attribute, which the callers treat as not
// inverted, no script shift and no character line.
LONG Value(const CharPosition& entry, int attribute)
{
    return entry.values ? entry.values[attribute] : 0;
}

class FramePainter
{
public:
    FramePainter(PageFrame* pageFrame, ViewMapping* mapping, HRGN region)
        : frame_(pageFrame), mapping_(mapping), region_(region), geometry_(pageFrame, mapping),
          dc_(mapping->GetDC()), font_(dc_, *mapping, geometry_.vertical)
    {
        // Selection colours appear only on screen and only while PaintingCurrentWindow is set;
        // printed output does not carry them.
        showSelection_ = mapping->isScreen && PaintingCurrentWindow;
        // Without advances each character is sent in a call of its own at its own device position.
        // This applies to devices other than the screen, unless FastPrint is set.
        noAdvances_ = !mapping->isScreen && !FastPrint;
    }

    void Paint()
    {
        const RECT frameRect = mapping_->DocToDeviceRect(geometry_.rect);
        if (mapping_->isScreen && (frame_->Flags() & (FlagDragSelected | FlagDragCovered)))
        {
            FillRect(dc_, &frameRect, (frame_->Flags() & FlagDragSelected) ? CurrentHighlightBrush : OtherHighlightBrush);
            // The whole frame now has the drag colour. With this off, the highlight bits of all
            // characters are taken as 0, so no selection bands are laid over it.
            showSelection_ = false;
        }
        const COLORREF oldColour = SetTextColor(dc_, Black);
        const int oldMode = SetBkMode(dc_, TRANSPARENT);

        // Lines are gathered first because marking needs to reach both neighbours of a line, and
        // the borders need the full list.
        std::vector<TextLine*> lines;
        for (TextLine* line = frame_->FirstLine(); IsVisibleLine(line); line = line->RingNext())
            lines.push_back(line);
        std::vector<bool> marked(lines.size(), false);
        for (size_t i = 0; i < lines.size(); ++i)
        {
            const RECT band = geometry_.LineBand(lines[i]);
            if (Intersects(band, frameRect) && RectInRegion(region_, &band))
            {
                marked[i] = true;
                if (i > 0)
                    marked[i - 1] = true;
                if (i + 1 < lines.size())
                    marked[i + 1] = true;
            }
        }
        for (size_t i = 0; i < lines.size(); ++i)
        {
            const RECT band = geometry_.LineBand(lines[i]);
            if (marked[i] && band.left < band.right && band.top < band.bottom)
                PaintLine(lines[i]);
        }
        // Takes all lines, not just the marked ones, since a border's extent depends on the whole
        // run of paragraphs it surrounds.
        PaintParagraphBorders(lines);
        SetBkMode(dc_, oldMode);
        SetTextColor(dc_, oldColour);
    }

private:
    static bool Intersects(const RECT& a, const RECT& b)
    {
        return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    }

    void PaintLine(TextLine* line)
    {
        // Positions acquired here must be handed back through ReleasePositions(), so a new early
        // return below this point would have to release them as well.
        CharPosition* entries = line->AcquirePositions();
        if (!entries)
            return;
        const int count = line->CharCount();
        buffers_.Reserve(count);
        Paragraph* paragraph = line->StartPos()->Paragraph();
        const int startOffset = line->StartPos()->Offset();
        // The entry at count is the end of the last character, so each character has a following
        // position to measure against. Advances are differences of mapped positions, which keeps
        // rounding from adding up: positions at pixels 0, 2, 3 and 5 give advances 2, 1 and 2, and
        // the run still ends at 5.
        for (int k = 0; k <= count; ++k)
            buffers_.device[size_t(k)] = geometry_.AlongToDevice(entries[k].position);
        for (int k = 0; k < count; ++k)
            buffers_.highlight[size_t(k)] = showSelection_ ? BitsAt(paragraph, startOffset + entries[k].offset) : 0;

        // The order matters: bands are solid fills and would cover the text, while text in
        // transparent mode leaves the bands visible behind it.
        PaintBands(line, entries, count);
        PaintText(line, paragraph, entries, count);
        if (line->HasCharLine())
            PaintCharacterLines(line, entries, count);
        line->ReleasePositions(entries);
    }

    void PaintBands(TextLine* line, const CharPosition* entries, int count)
    {
        // Neighbours with equal highlight bits and an equal inverted value share one fill. If only
        // characters 2 and 3 of five are highlighted and none is inverted, the runs are 0 to 2, 2
        // to 4 and 4 to 5, and just the middle one is filled, from device[2] to device[4].
        for (int k = 0; k < count;)
        {
            if (entries[k].position > geometry_.lineLength)
                break;
            const WORD bits = buffers_.highlight[size_t(k)];
            const LONG inverted = Value(entries[k], CharAttr::Inverted);
            int end = k + 1;
            while (end < count && buffers_.highlight[size_t(end)] == bits && Value(entries[end], CharAttr::Inverted) == inverted)
                ++end;
            // A highlight replaces the black band of inverted text; the two are not combined. The
            // final 0 is not used for a fill, as the next test rejects that case.
            const COLORREF colour = bits ? HighlightColour(bits) : (inverted > 0 ? Black : 0);
            if (bits || inverted > 0)
                FillSolid(dc_, geometry_.Band(buffers_.device[size_t(k)], buffers_.device[size_t(end)], line->top,
                                              line->top + line->GetHeight()),
                          colour);
            k = end;
        }
        if (!showSelection_)
            return;
        // The space before the first character and after the last has no entry of its own. It
        // takes its colour from what precedes the line and from how the line ends, so a selection
        // running over several lines has no holes at indents or short lines.
        if (const WORD before = LineStartHighlight(line))
            FillSolid(dc_, geometry_.Band(geometry_.AlongToDevice(0), buffers_.device[0], line->top, line->top + line->GetHeight()),
                      HighlightColour(before));
        if (const WORD after = LineEndHighlight(line))
            FillSolid(dc_,
                      geometry_.Band(buffers_.device[size_t(count)], geometry_.AlongToDevice(geometry_.lineLength), line->top,
                                     line->top + line->GetHeight()),
                      HighlightColour(after));
    }

    void PaintText(TextLine* line, Paragraph* paragraph, const CharPosition* entries, int count)
    {
        for (int k = 0; k < count;)
        {
            const CharCode code = entries[k].code;
            // A zero code ends the text early, and so does a character starting beyond the line
            // length.
            if (code == 0 || entries[k].position > geometry_.lineLength)
                break;
            if (IsObjectCode(code))
            {
                PaintObject(line, paragraph, entries[k], buffers_.highlight[size_t(k)]);
                ++k;
                continue;
            }
            CachedFont* font = GetDerivFont(entries[k].derivation, code > 0xFF ? 1 : 0, geometry_.vertical);
            // A character without a font is skipped alone. The ones after it keep their places,
            // because each run starts from its own entry in device.
            if (!font)
            {
                ++k;
                continue;
            }
            font_.Use(font);
            const LONG inverted = Value(entries[k], CharAttr::Inverted);
            const LONG script = Value(entries[k], CharAttr::Script);
            SetTextColor(dc_, inverted > 0 ? White : Black);
            const int first = k;
            int n = 0;
            for (;;)
            {
                const CharCode c = entries[k].code;
                const int distance = buffers_.device[size_t(k + 1)] - buffers_.device[size_t(k)];
                // Double-byte codes go out high byte first. The high byte gets advance 0 and the
                // low byte the full width, so that the pair moves on once: 0x82A0 with a width of
                // 20 becomes bytes 0x82 and 0xA0 with advances 0 and 20.
                if (c >= 0x8000)
                {
                    buffers_.bytes[size_t(n)] = char(c >> 8);
                    buffers_.advances[size_t(n++)] = 0;
                }
                buffers_.bytes[size_t(n)] = char(c & 0xFF);
                buffers_.advances[size_t(n++)] = distance;
                ++k;
                if (noAdvances_ || k >= count)
                    break;
                const CharCode next = entries[k].code;
                if (next == 0 || IsObjectCode(next) || entries[k].position > geometry_.lineLength)
                    break;
                // A change of derivation alone does not end the run. It ends only if the change
                // brings another font, inversion or script value, which keeps the number of output
                // calls down.
                if (entries[k].derivation != entries[k - 1].derivation &&
                    (GetDerivFont(entries[k].derivation, next > 0xFF ? 1 : 0, geometry_.vertical) != font ||
                     Value(entries[k], CharAttr::Inverted) != inverted || Value(entries[k], CharAttr::Script) != script))
                    break;
            }
            // Each script step moves the baseline by a third of the font's ascent, toward the
            // line's top, or its right edge in vertical writing: ascent 90 and script 1 give 30
            // units, and a negative script moves the other way.
            const int baseline = line->Baseline() - font->ascent * int(script) / 3;
            const int b = geometry_.CrossToDevice(baseline);
            const int along = buffers_.device[size_t(first)];
            const TEXTMETRICA& tm = font_.Metrics();
            const INT* advances = noAdvances_ ? nullptr : buffers_.advances.data();
            // The output position is the top of the character cell, so the ascent is taken off to
            // put the baseline at b. Turned by 270 degrees, the cell's top faces right and the
            // ascent is added instead: with b at 200 and an ascent of 12, y is 188 in horizontal
            // writing and x is 212 in vertical.
            if (geometry_.vertical)
                ExtTextOutA(dc_, b + tm.tmAscent, along, 0, nullptr, buffers_.bytes.data(), UINT(n), advances);
            else
                ExtTextOutA(dc_, along, b - tm.tmAscent, 0, nullptr, buffers_.bytes.data(), UINT(n), advances);
        }
        SetTextColor(dc_, Black);
    }

    void PaintObject(TextLine* line, Paragraph* paragraph, const CharPosition& entry, WORD bits)
    {
        AnchoredObject* object = paragraph->ObjectOfCode(entry.code);
        if (!object || object->Kind() != AnchoredLayout::KindLayout)
            return;
        // The object is given its place in this line before its page rectangle is read for
        // clipping and painting.
        line->PlaceInlineObject(object, entry.position);
        Page* page = object->GetPage();
        if (!page)
            return;
        const RECT pageRect = mapping_->DocToDeviceRect(page->GetRect());
        HRGN objectRegion = CreateRectRegion(pageRect);
        // Limits the nested painting to the part of the object's page inside the region being
        // painted; with no overlap nothing is drawn. SelectClipRgn() works on a copy, so
        // objectRegion can still be deleted below.
        if (CombineRgn(objectRegion, objectRegion, region_, RGN_AND) != NULLREGION)
        {
            SelectClipRgn(dc_, objectRegion);
            PaintPageFrames(page, mapping_, objectRegion, HighlightColour(bits));
            // The rest of the line needs the outer clip and transparent mode back, whatever the
            // nested painting left in the DC. In opaque mode the following runs would erase the
            // bands behind them.
            SelectClipRgn(dc_, region_);
            SetBkMode(dc_, TRANSPARENT);
        }
        DeleteObject(objectRegion);
    }

    void PaintCharacterLines(TextLine* line, const CharPosition* entries, int count)
    {
        const int axis = geometry_.vertical ? 1 : 0;
        for (int k = 0; k < count;)
        {
            const LONG kindIndex = Value(entries[k], CharAttr::LineKind);
            int end = k + 1;
            // Only the line kind splits these runs, so a line passes unbroken under changes of
            // font or inversion.
            while (end < count && Value(entries[end], CharAttr::LineKind) == kindIndex)
                ++end;
            const LineKind* kind = kindIndex > 0 ? GetLineKind(int(kindIndex)) : nullptr;
            if (kind && (kind->flags & (LineAbove | LineBelow)))
            {
                const int top = geometry_.CrossToDevice(line->top);
                const int bottom = geometry_.CrossToDevice(line->top + line->GetHeight());
                const int extent = std::abs(bottom - top);
                // A line kind thicker than the text line is cut to the line's height, which keeps
                // both bands inside it. With edges at 100 and 120 and a thickness of 3, above
                // covers 100 to 103 and below 117 to 120. In vertical writing the first edge is
                // the right one: edges at 220 and 200 give 217 to 220 above and 200 to 203 below.
                const int thickness = std::min(kind->DeviceThickness(geometry_.view, axis), extent);
                const int a0 = buffers_.device[size_t(k)];
                const int a1 = buffers_.device[size_t(end)];
                // Above is the top edge, or the right edge in vertical writing; below the other.
                if (kind->flags & LineAbove)
                    kind->DrawBand(geometry_.view,
                                   geometry_.vertical ? RECT{top - thickness, a0, top, a1} : RECT{a0, top, a1, top + thickness}, axis);
                if (kind->flags & LineBelow)
                    kind->DrawBand(geometry_.view,
                                   geometry_.vertical ? RECT{bottom, a0, bottom + thickness, a1}
                                                      : RECT{a0, bottom - thickness, a1, bottom},
                                   axis);
            }
            k = end;
        }
    }

    // Consecutive paragraphs with the same line kind share one border. For kinds 2, 2, 0 and 3 the
    // first two get a common frame, the third none and the fourth its own.
    void PaintParagraphBorders(const std::vector<TextLine*>& lines)
    {
        const IntRect inner = frame_->InnerRect();
        const POINT origin = frame_->GetPage()->GetOrigin();
        const int low = geometry_.vertical ? inner.top : inner.left;
        const int high = geometry_.vertical ? inner.bottom : inner.right;
        const int originAlong = geometry_.vertical ? origin.y : origin.x;
        const int direction = geometry_.vertical ? 1 : 0;
        int groupKind = 0;
        int groupStart = 0;
        int groupEnd = 0;
        int groupTop = 0;
        int groupBottom = 0;
        const Paragraph* previous = nullptr;
        auto flush = [&]() {
            if (groupKind == 0)
                return;
            if (const LineKind* kind = GetLineKind(groupKind))
                kind->DrawEdgeWithJoins(geometry_.view,
                                        geometry_.DocRect(originAlong + groupStart, originAlong + groupEnd, groupTop, groupBottom),
                                        direction);
        };
        for (TextLine* line : lines)
        {
            const Paragraph* paragraph = line->StartPos()->Paragraph();
            const int bottom = line->top + line->GetHeight() + line->borderBelow;
            // Further lines of a paragraph only move the bottom down; the indent limits are taken
            // from its first line in this frame.
            if (paragraph == previous)
            {
                groupBottom = bottom;
                continue;
            }
            previous = paragraph;
            const int kindIndex = int(GetDerivValue(paragraph->Attribute(), ParaAttr::LineKind));
            int firstStart = 0;
            int start = 0;
            int end = 0;
            line->IndentLimits(low, high, &firstStart, &start, &end);
            const int least = std::min(firstStart, start);
            if (kindIndex == groupKind && groupKind != 0)
            {
                // The shared border widens to the outermost limits of its paragraphs. Its top
                // stays where the first one set it.
                groupStart = std::min(groupStart, least);
                groupEnd = std::max(groupEnd, end);
                groupBottom = bottom;
                continue;
            }
            flush();
            // Kind 0 stands for no border, and flush() draws nothing for it. Such a paragraph
            // still separates the borders before and after it.
            groupKind = kindIndex > 0 ? kindIndex : 0;
            groupStart = least;
            groupEnd = end;
            groupTop = line->top - line->borderAbove;
            groupBottom = bottom;
        }
        // The loop draws a group only when a different one begins, so the last group is still
        // pending here.
        flush();
    }

    PageFrame* frame_;
    ViewMapping* mapping_;
    HRGN region_;
    FrameGeometry geometry_;
    HDC dc_;
    RunFont font_;
    LineBuffers buffers_;
    bool showSelection_ = false;
    bool noAdvances_ = false;
};

// A band of `width` device pixels across a guide at along position a (device), over the cross
// range [c0, c1).
void DrawGuideBand(HDC dc, const FrameGeometry& g, int a, int c0, int c1, HBRUSH brush)
{
    // The band is two pixels wide: position 50 covers pixels 49 and 50.
    RECT band = g.Band(a - 1, a + 1, c0, c1);
    g.view.SetBrushOrigin(PatternOrigin, brush);
    FillRect(dc, &band, brush);
}

void DrawGuideConnector(HDC dc, const FrameGeometry& g, int a0, int a1, int c)
{
    if (a0 == a1)
        return;
    const int d = g.CrossToDevice(c);
    // Guides may step either way, hence the ordering of the ends. FillRect() leaves out the right
    // and bottom edges, so the 1 added includes the far end: 60 and 40 fill pixels 40 to 60.
    RECT r = g.vertical ? RECT{d, std::min(a0, a1), d + 1, std::max(a0, a1) + 1}
                        : RECT{std::min(a0, a1), d, std::max(a0, a1) + 1, d + 1};
    g.view.SetBrushOrigin(PatternOrigin, PatternBrushes[PatternConnector]);
    FillRect(dc, &r, PatternBrushes[PatternConnector]);
}

} // namespace

WORD LineStartHighlight(const TextLine* line)
{
    const TextPos* start = line->StartPos();
    if (!start)
        return 0;
    const Paragraph* paragraph = start->Paragraph();
    // A line that opens a paragraph follows the previous paragraph's end mark, and the very first
    // paragraph follows nothing. Otherwise the character before decides: a line starting at offset
    // 12 looks at character 11.
    if (start->Offset() == 0)
    {
        const Paragraph* previous = paragraph->Previous();
        return previous ? WORD(previous->EndMarkWord() & AttrHighlightMask) : 0;
    }
    return BitsAt(paragraph, start->Offset() - 1);
}

WORD LineEndHighlight(const TextLine* line)
{
    const TextPos* start = line->StartPos();
    if (!start)
        return 0;
    const Paragraph* paragraph = start->Paragraph();
    if (line->EndsParagraph())
        return WORD(paragraph->EndMarkWord() & AttrHighlightMask);
    if (line->length <= 0)
        return 0;
    // The last character of a line starting at 12 with length 8 is 19. The limit keeps the offset
    // on a real character, since BitsAt() would otherwise answer for the end mark.
    return BitsAt(paragraph, std::min(start->Offset() + line->length - 1, paragraph->Length() - 1));
}

void PaintFrameText(PageFrame* pageFrame, ViewMapping* mapping, HRGN region)
{
    pageFrame->SetFlags(0, PageFrame::FlagRepaintWhole);
    const IntRect rect = pageFrame->GetRectInDocument();
    const RECT device = mapping->DocToDeviceRect(rect);
    if (device.left >= device.right || device.top >= device.bottom)
        return;
    // Must come before the painter is built: its constructor takes the frame's rectangle and
    // Paint() walks the lines as they stand.
    pageFrame->EnsureFormatted();
    FramePainter(pageFrame, mapping, region).Paint();
}

void DrawFrameMarginGuides(PageFrame* pageFrame, ViewMapping* mapping)
{
    HDC dc = mapping->GetDC();
    const COLORREF old = SetTextColor(dc, MarginBlue);
    const IntRect inner = pageFrame->GetPage()->RectToDocument(pageFrame->InnerRect());
    const RECT frame = mapping->DocToDeviceRect(pageFrame->GetRectInDocument());
    const RECT in = mapping->DocToDeviceRect(inner);
    HBRUSH vertical = PatternBrushes[PatternDottedSecond];
    HBRUSH horizontal = PatternBrushes[PatternDottedFirst];
    // Each guide is two pixels wide around an inner edge and runs the full frame, so the guides
    // cross at the corners and go on to the border. These are physical edges, so the writing
    // direction plays no part.
    const RECT bands[4] = {
        {in.left - 1, frame.top, in.left + 1, frame.bottom},
        {in.right - 1, frame.top, in.right + 1, frame.bottom},
        {frame.left, in.top - 1, frame.right, in.top + 1},
        {frame.left, in.bottom - 1, frame.right, in.bottom + 1},
    };
    for (int i = 0; i < 4; ++i)
    {
        HBRUSH brush = i < 2 ? vertical : horizontal;
        mapping->SetBrushOrigin(PatternOrigin, brush);
        FillRect(dc, &bands[i], brush);
    }
    SetTextColor(dc, old);
}

void DrawParagraphIndentGuides(PageFrame* pageFrame, ViewMapping* mapping)
{
    HDC dc = mapping->GetDC();
    const COLORREF old = SetTextColor(dc, IndentRed);
    FrameGeometry g(pageFrame, mapping);
    const IntRect inner = pageFrame->InnerRect();
    const POINT origin = pageFrame->GetPage()->GetOrigin();
    const int low = g.vertical ? inner.top : inner.left;
    // With the page origin at 1000 and the frame starting at 1200, the shift is -200, and an
    // indent limit of 300 lies 100 units into the line.
    const int high = g.vertical ? inner.bottom : inner.right;
    // Indent limits are page coordinates; guides are drawn relative to the frame start.
    const int shift = (g.vertical ? origin.y : origin.x) - g.lineStart;
    HBRUSH brush = PatternBrushes[PatternSolid];
    bool havePrevious = false;
    int previousGuides[3] = {0, 0, 0};
    TextLine* line = pageFrame->FirstLine();
    while (IsVisibleLine(line))
    {
        const Paragraph* paragraph = line->StartPos()->Paragraph();
        TextLine* first = line;
        TextLine* last = line;
        // Finds the paragraph's last visible line in this frame, so that one set of guides covers
        // all its lines here.
        while (IsVisibleLine(last->RingNext()) && last->RingNext()->StartPos()->Paragraph() == paragraph)
            last = last->RingNext();
        int firstStart = 0;
        int start = 0;
        int end = 0;
        first->IndentLimits(low, high, &firstStart, &start, &end);
        // A paragraph continued from elsewhere has no first line in this frame. Its first-line
        // guide then falls on the normal start, and no separate band is drawn for it.
        const bool startsHere = first->StartPos()->Offset() == 0;
        const int guides[3] = {g.AlongToDevice((startsHere ? firstStart : start) + shift), g.AlongToDevice(start + shift),
                               g.AlongToDevice(end + shift)};
        const int top = first->top - first->borderAbove;
        const int firstBottom = first->top + first->GetHeight();
        const int bottom = last->top + last->GetHeight() + last->borderBelow;
        if (startsHere)
            DrawGuideBand(dc, g, guides[0], top, firstBottom, brush);
        // Beside the paragraph's opening line the first-line guide stands alone, so this one
        // begins beneath that line. In a continued paragraph it runs from the top.
        DrawGuideBand(dc, g, guides[1], startsHere ? firstBottom : top, bottom, brush);
        DrawGuideBand(dc, g, guides[2], top, bottom, brush);
        // Where an indent differs from the paragraph before, a thin line along this paragraph's
        // top edge joins the old position to the new one. Equal positions need none.
        if (havePrevious)
            for (int i = 0; i < 3; ++i)
                DrawGuideConnector(dc, g, previousGuides[i], guides[i], top);
        std::copy(guides, guides + 3, previousGuides);
        havePrevious = true;
        line = last->RingNext();
    }
    SetTextColor(dc, old);
}
