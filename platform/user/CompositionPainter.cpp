#include "platform/user/CompositionPainter.h"

#include "platform/win32/Gdi.h"
#include "platform/win32/Strings.h"

namespace pn::user {

namespace {

void Bar(HDC dc, RECT bar, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &bar, brush);
    DeleteObject(brush);
}

}  // namespace

void CompositionPainter::Paint(HBITMAP frame, const std::string& text, const std::vector<uint8_t>& looks, int cursor,
                               const CompositionPlacement& place)
{
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return;
    HGDIOBJ oldBitmap = SelectObject(dc, frame);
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
    auto cursorBar = [&] {
        Bar(dc, vertical ? RECT{pen.x - lineHeight, pen.y, pen.x, pen.y + 1} : RECT{pen.x, pen.y, pen.x + 1, pen.y + lineHeight},
            ink);
    };
    size_t i = 0;
    while (i < text.size()) {
        int length = IsDBCSLeadByte(BYTE(text[i])) && i + 1 < text.size() ? 2 : 1;
        SIZE size{0, 0};
        GetTextExtentPoint32A(dc, text.data() + i, length, &size);
        int advance = size.cx;
        if (vertical && pen.y + advance > place.area.bottom && pen.y > place.area.top) {
            pen = POINT{pen.x - lineHeight, place.area.top};
        } else if (!vertical && pen.x + advance > place.area.right && pen.x > place.area.left) {
            pen = POINT{place.area.left, pen.y + lineHeight};
        }
        uint8_t look = i < looks.size() ? looks[i] : uint8_t(InputContext::kUnderline);
        bool target = (look & InputContext::kTarget) != 0;
        SetTextColor(dc, GetSysColor(target ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(target ? COLOR_HIGHLIGHT : COLOR_WINDOW));
        RECT cell = cellOf(advance);
        ExtTextOutA(dc, pen.x, pen.y, ETO_OPAQUE, &cell, text.data() + i, UINT(length), nullptr);
        if ((look & InputContext::kUnderline) && !target) {
            // A gap of one pixel where the next clause begins keeps the clauses apart.
            size_t next = i + size_t(length);
            bool clauseEnds = next < looks.size() && looks[next] != look;
            int end = advance - (clauseEnds ? 1 : 0);
            Bar(dc, vertical ? RECT{cell.left, cell.top, cell.left + 1, cell.top + end}
                             : RECT{cell.left, cell.bottom - 1, cell.left + end, cell.bottom},
                ink);
        }
        if (int(i) == cursor) cursorBar();
        if (vertical)
            pen.y += advance;
        else
            pen.x += advance;
        i += size_t(length);
    }
    if (cursor >= int(text.size())) cursorBar();

    SelectClipRgn(dc, nullptr);
    DeleteObject(clip);
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
}

}  // namespace pn::user
