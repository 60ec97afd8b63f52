/*
 * Draws composition text over a frame by way of a temporary bitmap, so that GDI text calls can be
 * used on plain pixels. Paint clips the area to the frame, copies that part into the bitmap,
 * shifts the placement to the bitmap's origin and hands over to PaintOn. PaintOn lays out the text
 * character by character and answers the bounding box of what it drew. Paint then copies that box
 * back and returns it in frame coordinates, or an empty rectangle if nothing landed on the frame.
 */
#include "platform/user/CompositionPainter.h"

#include "platform/gdi/GdiBitmap.h"
#include "platform/gdi/Handles.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Strings.h"

#include <algorithm>
#include <cstring>

namespace pn::user {

namespace {

void Bar(HDC dc, RECT bar, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &bar, brush);
    DeleteObject(brush);
}

}  // namespace

RECT CompositionPainter::Paint(pn::gdi::PixelImage& frame, const std::string& text, const std::vector<uint8_t>& looks,
                               int cursor, const CompositionPlacement& place)
{
    RECT none{0, 0, 0, 0};
    // An area from 600 to 700 on a frame 640 wide gives bounds from 600 to 640, so the canvas is
    // 40 wide.
    RECT bounds{std::max(LONG(0), place.area.left), std::max(LONG(0), place.area.top),
                std::min(LONG(frame.width), place.area.right), std::min(LONG(frame.height), place.area.bottom)};
    if (bounds.left >= bounds.right || bounds.top >= bounds.bottom) return none;
    // The composition is painted on a copy of its area, and only what it covered goes back.
    int width = bounds.right - bounds.left, height = bounds.bottom - bounds.top;
    pn::gdi::GdiBitmap* canvas = pn::gdi::GdiBitmap::Create(width, height, false);
    if (!canvas) return none;
    canvas->Flush();
    pn::gdi::PixelImage pixels = canvas->Pixels();
    // Starting from the screen's own pixels matters because the painted box can span places no
    // cell covered, such as the rest of a wrapped line; those go back unchanged.
    for (int y = 0; y < height; ++y)
        std::memcpy(pixels.Row(y), frame.Row(bounds.top + y) + bounds.left, size_t(width) * 4);
    canvas->MarkDirty();
    CompositionPlacement local = place;
    local.point = POINT{place.point.x - bounds.left, place.point.y - bounds.top};
    // The area is shifted but not clipped, so lines still wrap at its real edge: 600 to 700
    // becomes 0 to 100 even on a canvas 40 wide.
    local.area = RECT{place.area.left - bounds.left, place.area.top - bounds.top, place.area.right - bounds.left,
                      place.area.bottom - bounds.top};
    RECT painted = none;
    if (HDC dc = CreateCompatibleDC(nullptr)) {
        HGDIOBJ old = SelectObject(dc, pn::gdi::HandleOf<HBITMAP>(canvas));
        painted = PaintOn(dc, text, looks, cursor, local);
        // The canvas must be out of the DC before it is deleted below.
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    canvas->Flush();
    // PaintOn reports cells that may run past the canvas, so the box is cut to it before any row
    // is copied.
    painted = RECT{std::max(LONG(0), painted.left), std::max(LONG(0), painted.top), std::min(LONG(width), painted.right),
                   std::min(LONG(height), painted.bottom)};
    if (painted.left >= painted.right || painted.top >= painted.bottom) painted = none;
    for (int y = painted.top; y < painted.bottom; ++y)
        std::memcpy(frame.Row(bounds.top + y) + bounds.left + painted.left, pixels.Row(y) + painted.left,
                    size_t(painted.right - painted.left) * 4);
    delete canvas;
    if (painted.left >= painted.right) return none;
    return RECT{painted.left + bounds.left, painted.top + bounds.top, painted.right + bounds.left, painted.bottom + bounds.top};
}

// The cursor and the looks are indexed by byte of text, not by character. The box returned starts
// as an empty one at the point and grows with each cell and cursor bar; it is not cut to the area,
// though the drawing is.
RECT CompositionPainter::PaintOn(HDC dc, const std::string& text, const std::vector<uint8_t>& looks, int cursor,
                                 const CompositionPlacement& place)
{
    HFONT font = CreateFontIndirectA(&place.font);
    HGDIOBJ oldFont = SelectObject(dc, font);
    HRGN clip = CreateRectRgn(place.area.left, place.area.top, place.area.right, place.area.bottom);
    SelectClipRgn(dc, clip);
    SetTextAlign(dc, TA_TOP | TA_LEFT);
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    const int lineHeight = metrics.tmHeight > 0 ? metrics.tmHeight : 16;
    const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);

    // Horizontal text runs right from the point with its cells below it; vertical text runs down
    // with its cells to the left of it.
    const bool vertical = place.vertical;
    POINT pen = place.point;
    auto cellOf = [&](int advance) {
        return vertical ? RECT{pen.x - lineHeight, pen.y, pen.x, pen.y + advance}
                        : RECT{pen.x, pen.y, pen.x + advance, pen.y + lineHeight};
    };
    RECT painted{place.point.x, place.point.y, place.point.x, place.point.y};
    auto cover = [&](const RECT& r) {
        painted.left = std::min(painted.left, r.left);
        painted.top = std::min(painted.top, r.top);
        painted.right = std::max(painted.right, r.right);
        painted.bottom = std::max(painted.bottom, r.bottom);
    };
    auto cursorBar = [&] {
        cover(vertical ? RECT{pen.x - lineHeight, pen.y, pen.x, pen.y + 1} : RECT{pen.x, pen.y, pen.x + 1, pen.y + lineHeight});
        Bar(dc, vertical ? RECT{pen.x - lineHeight, pen.y, pen.x, pen.y + 1} : RECT{pen.x, pen.y, pen.x + 1, pen.y + lineHeight},
            ink);
    };
    size_t i = 0;
    while (i < text.size()) {
        // A lead byte that is the last byte of the text has no trail and is drawn as a single
        // byte.
        int length = IsDBCSLeadByte(BYTE(text[i])) && i + 1 < text.size() ? 2 : 1;
        SIZE size{0, 0};
        GetTextExtentPoint32A(dc, text.data() + i, length, &size);
        int advance = size.cx;
        // A character that would cross the edge starts a new column to the left, or a new line
        // below: with the right edge at 100, a pen at 95 and an advance of 8 wrap. The pen must
        // have left the start of the line, so a character wider than the area is drawn there
        // instead of leaving an empty line.
        if (vertical && pen.y + advance > place.area.bottom && pen.y > place.area.top) {
            pen = POINT{pen.x - lineHeight, place.area.top};
        } else if (!vertical && pen.x + advance > place.area.right && pen.x > place.area.left) {
            pen = POINT{place.area.left, pen.y + lineHeight};
        }
        // Bytes without a look of their own count as typed text and are underlined.
        uint8_t look = i < looks.size() ? looks[i] : uint8_t(InputContext::kUnderline);
        bool target = (look & InputContext::kTarget) != 0;
        SetTextColor(dc, GetSysColor(target ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(target ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        RECT cell = cellOf(advance);
        cover(cell);
        ExtTextOutA(dc, pen.x, pen.y, ETO_OPAQUE, &cell, text.data() + i, UINT(length), nullptr);
        if ((look & InputContext::kUnderline) && !target) {
            // A gap of one pixel where the next clause begins keeps the clauses apart.
            size_t next = i + size_t(length);
            // A change of look marks the clause end, so a last character 16 wide gets a bar of 15.
            bool clauseEnds = next < looks.size() && looks[next] != look;
            int end = advance - (clauseEnds ? 1 : 0);
            Bar(dc, vertical ? RECT{cell.left, cell.top, cell.left + 1, cell.top + end}
                             : RECT{cell.left, cell.bottom - 1, cell.left + end, cell.bottom},
                ink);
        }
        // Drawn after the cell, whose opaque background would otherwise cover it, and before the
        // pen moves, so it stands at the character's leading edge.
        if (int(i) == cursor) cursorBar();
        if (vertical)
            pen.y += advance;
        else
            pen.x += advance;
        i += size_t(length);
    }
    // A cursor at or past the end matches no character in the loop and is drawn after the last
    // one.
    if (cursor >= int(text.size())) cursorBar();

    // The clip region and the font leave the DC before they are deleted.
    SelectClipRgn(dc, nullptr);
    DeleteObject(clip);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    return painted;
}

}  // namespace pn::user
