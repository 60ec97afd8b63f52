/*
 * Measures and paints menu bars and popups with GDI. Layout turns the items into rectangles, one
 * per item and in the same order, and drawing takes both lists by index. A popup is first painted
 * without a highlight into a bitmap kept on its Menu, later draws copy that bitmap, and the
 * selected item is painted over the result. Text is measured on one shared DC, so a target DC
 * needs the same menu font selected before labels are drawn on it.
 */
#include "platform/menus/MenuLook.h"

#include "platform/user/LookDrawing.h"
#include "platform/user/SystemLook.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Strings.h"

#include <algorithm>
#include <cstring>
#include <deque>

namespace pn::menus {

namespace {

using pn::user::SystemLook;

constexpr int kBarPadding = 7;      // each side of a bar item's text
constexpr int kSystemItemWidth = 20;
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;
// Two pixels for the raised edge and one of plain background inside it.
constexpr int kBorder = 3;
constexpr int kCheckArea = 18;      // left of the label: the check mark
constexpr int kArrowArea = 16;      // right of the label: the popup arrow
// Added only in a column where some item has a shortcut.
constexpr int kShortcutGap = 18;
constexpr int kButtonWidth = 16;
constexpr int kButtonHeight = 14;

using pn::user::look::Fill;
using pn::user::look::HLine;
using pn::user::look::IsEmpty;
using pn::user::look::VLine;

// A raised edge two pixels thick. The light lines stop a pixel short so that the dark ones take
// the top-right and bottom-left corners.
void Raised(HDC hdc, const RECT& r)
{
    HLine(hdc, r.left, r.right - 1, r.top, COLOR_3DLIGHT);
    VLine(hdc, r.left, r.top, r.bottom - 1, COLOR_3DLIGHT);
    HLine(hdc, r.left, r.right, r.bottom - 1, COLOR_3DDKSHADOW);
    VLine(hdc, r.right - 1, r.top, r.bottom, COLOR_3DDKSHADOW);
    HLine(hdc, r.left + 1, r.right - 2, r.top + 1, COLOR_BTNHIGHLIGHT);
    VLine(hdc, r.left + 1, r.top + 1, r.bottom - 2, COLOR_BTNHIGHLIGHT);
    HLine(hdc, r.left + 1, r.right - 1, r.bottom - 2, COLOR_BTNSHADOW);
    VLine(hdc, r.right - 2, r.top + 1, r.bottom - 1, COLOR_BTNSHADOW);
}

// The parts of an item text: the label without its "&" marks, the position of the underlined
// character in it (-1 for none), and the shortcut label after the tab.
struct Label {
    std::string text;
    // Counted in bytes of the text above, not in characters; the length is 2 when the marked
    // character is a two-byte one.
    int underline = -1;
    int underlineLength = 0;
    std::string shortcut;
};

// "&Open\tCtrl+O" gives the text "Open", underline 0 and the shortcut "Ctrl+O"; "R&&D" gives "R&D"
// with no underline.
Label Split(const std::string& source)
{
    Label label;
    size_t i = 0;
    for (; i < source.size(); ++i) {
        BYTE c = BYTE(source[i]);
        if (c == '\t') break;
        // A two-byte character is copied whole, so its second byte is not examined as a mark. A
        // lone lead byte at the end is kept as an ordinary byte.
        if (IsDBCSLeadByte(c) && i + 1 < source.size()) {
            label.text.append(source, i, 2);
            ++i;
            continue;
        }
        // A "&" at the very end or right before the tab marks nothing and is kept as text.
        if (c == '&' && i + 1 < source.size() && source[i + 1] != '\t') {
            if (source[i + 1] == '&') {
                label.text += '&';
                ++i;
                continue;
            }
            // The text's present length is where the marked character will land: only the "&" is
            // dropped here, and the next turn appends the character.
            label.underline = int(label.text.size());
            label.underlineLength = IsDBCSLeadByte(BYTE(source[i + 1])) ? 2 : 1;
            continue;
        }
        label.text += char(c);
    }
    if (i < source.size()) label.shortcut = source.substr(i + 1);
    return label;
}

// Made on first use and kept for the process, with the menu font selected for good; measuring with
// another font would put the layout out of step with the drawing.
HDC MeasuringDc()
{
    static HDC dc = [] {
        HDC made = CreateCompatibleDC(nullptr);
        SelectObject(made, MenuLook::Font());
        return made;
    }();
    return dc;
}

int TextWidth(const std::string& text)
{
    if (text.empty()) return 0;
    SIZE size{};
    GetTextExtentPoint32A(MeasuringDc(), text.data(), int(text.size()), &size);
    return size.cx;
}

const TEXTMETRICA& FontMetrics()
{
    static TEXTMETRICA metrics = [] {
        TEXTMETRICA m{};
        GetTextMetricsA(MeasuringDc(), &m);
        return m;
    }();
    return metrics;
}

// Expects the menu font and a transparent background already set on the DC; it sets only the text
// colour.
void DrawLabelText(HDC hdc, int x, int top, int height, const Label& label, COLORREF colour)
{
    const TEXTMETRICA& metrics = FontMetrics();
    // Centred vertically: in an 18-pixel row, text 12 pixels high starts 3 below the top.
    int y = top + (height - int(metrics.tmHeight)) / 2;
    SetTextColor(hdc, colour);
    TextOutA(hdc, x, y, label.text.data(), int(label.text.size()));
    if (label.underline >= 0) {
        // The line starts where the text before the marked character ends, is as wide as that
        // character, and is one pixel thick just under the baseline.
        SIZE before{}, mark{};
        GetTextExtentPoint32A(hdc, label.text.data(), label.underline, &before);
        GetTextExtentPoint32A(hdc, label.text.data() + label.underline, label.underlineLength, &mark);
        RECT line{x + before.cx, y + int(metrics.tmAscent) + 1, x + before.cx + mark.cx, y + int(metrics.tmAscent) + 2};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(hdc, &line, brush);
        DeleteObject(brush);
    }
}

// Grayed items away from the highlight are etched: a highlight copy one pixel down and right
// under the gray label.
void DrawItemLabel(HDC hdc, int x, int top, int height, const Label& label, COLORREF colour, bool etched)
{
    // The light copy goes first, so the gray label covers it and only its lower right edge shows.
    if (etched) DrawLabelText(hdc, x + 1, top + 1, height, label, SystemLook::Colour(COLOR_BTNHIGHLIGHT));
    DrawLabelText(hdc, x, top, height, label, colour);
}

void DrawCheck(HDC hdc, int left, int cy, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    // Seven columns, each three pixels high. Their tops run from cy - 1 down to cy + 2 at the
    // fourth column and back up to cy - 1, which makes the short and the long stroke.
    for (int i = 0; i < 7; ++i) {
        int y = i < 3 ? cy + i - 1 : cy + 1 - (i - 3) + 1;
        RECT r{left + i, y, left + i + 1, y + 3};
        FillRect(hdc, &r, brush);
    }
    DeleteObject(brush);
}

void DrawArrow(HDC hdc, int right, int cy, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    // Four columns of 7, 5, 3 and 1 pixels form a solid triangle pointing right.
    for (int i = 0; i < 4; ++i) {
        RECT r{right - 8 + i, cy - 3 + i, right - 7 + i, cy + 4 - i};
        FillRect(hdc, &r, brush);
    }
    DeleteObject(brush);
}

void DrawButtonGlyph(HDC hdc, const RECT& r, UINT id)
{
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    int c = COLOR_BTNTEXT;
    switch (id) {
    case SC_CLOSE:
        // Two strokes, two pixels wide, cross over six rows: one moves from cx - 4 rightwards, the
        // other from cx + 2 leftwards.
        for (int i = 0; i < 6; ++i) {
            Fill(hdc, RECT{cx - 4 + i, cy - 3 + i, cx - 2 + i, cy - 2 + i}, c);
            Fill(hdc, RECT{cx + 2 - i, cy - 3 + i, cx + 4 - i, cy - 2 + i}, c);
        }
        break;
    case SC_RESTORE:
        // The front window is drawn at the lower left, then the visible part of the one behind it
        // at the upper right.
        Fill(hdc, RECT{cx - 4, cy - 1, cx + 2, cy + 1}, c);
        VLine(hdc, cx - 4, cy - 1, cy + 4, c);
        VLine(hdc, cx + 1, cy - 1, cy + 4, c);
        HLine(hdc, cx - 4, cx + 2, cy + 3, c);
        Fill(hdc, RECT{cx - 2, cy - 4, cx + 4, cy - 2}, c);
        VLine(hdc, cx + 3, cy - 4, cy + 1, c);
        break;
    // Any other id gets a short bar low in the button.
    default: Fill(hdc, RECT{cx - 4, cy + 2, cx + 2, cy + 4}, c); break;
    }
}

// The small document picture that stands for a maximised child's system menu.
void DrawChildIcon(HDC hdc, const RECT& r)
{
    int left = (r.left + r.right) / 2 - 7, top = (r.top + r.bottom) / 2 - 7;
    Fill(hdc, RECT{left + 2, top + 1, left + 12, top + 15}, COLOR_WINDOWFRAME);
    // Filling one pixel inside the frame colour leaves a thin outline; five text lines follow on
    // every second row.
    Fill(hdc, RECT{left + 3, top + 2, left + 11, top + 14}, COLOR_WINDOW);
    for (int y = top + 4; y < top + 13; y += 2) HLine(hdc, left + 4, left + 10, y, COLOR_BTNSHADOW);
}

}  // namespace

HFONT MenuLook::Font()
{
    // One font shared by measuring and drawing, so callers must not delete it.
    static HFONT font = [] {
        LOGFONTA description{};
        // A negative height asks for characters 12 units high, not for a line cell of that height.
        description.lfHeight = -12;
        description.lfWeight = FW_NORMAL;
        description.lfCharSet = SHIFTJIS_CHARSET;
        std::strcpy(description.lfFaceName, "ＭＳ Ｐゴシック");
        return CreateFontIndirectA(&description);
    }();
    return font;
}

MenuLook::BarLayout MenuLook::LayoutBar(const Menu* menu, const RECT& bar)
{
    BarLayout layout;
    int x = bar.left;
    if (menu)
        for (const MenuItem& item : menu->items) {
            // The shortcut part is not measured, as bars do not show it. A label 30 pixels wide
            // makes an item of 44.
            int width = item.childSystemMenu ? kSystemItemWidth : TextWidth(Split(item.text).text) + 2 * kBarPadding;
            if (item.IsSeparator()) width = kBarPadding;
            // Separators get a rectangle too, though nothing is drawn in it; without one the later
            // indexes would no longer match the items.
            layout.items.push_back(RECT{x, bar.top, x + width, bar.bottom});
            x += width;
        }
    if (menu && menu->maximisedChild) {
        // Placed from the right edge inwards. In a bar from 0 to 200 the last button spans 182 to
        // 198, the middle one 164 to 180 and the first 148 to 164, so only the last stands apart
        // by a gap.
        int right = bar.right - 2, top = bar.top + (bar.bottom - bar.top - kButtonHeight) / 2;
        layout.buttons[2] = RECT{right - kButtonWidth, top, right, top + kButtonHeight};
        right -= kButtonWidth + 2;
        layout.buttons[1] = RECT{right - kButtonWidth, top, right, top + kButtonHeight};
        right -= kButtonWidth;
        layout.buttons[0] = RECT{right - kButtonWidth, top, right, top + kButtonHeight};
    }
    return layout;
}

void MenuLook::DrawBar(const Menu* menu, HDC hdc, const RECT& bar, int highlighted)
{
    if (!menu) return;
    BarLayout layout = LayoutBar(menu, bar);
    // Clip, font and background mode are all put back at the end, so the caller's DC comes back as
    // it was.
    int saved = SaveDC(hdc);
    IntersectClipRect(hdc, bar.left, bar.top, bar.right, bar.bottom);
    SelectObject(hdc, Font());
    SetBkMode(hdc, TRANSPARENT);
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        const RECT& r = layout.items[i];
        if (item.IsSeparator()) continue;
        bool lit = int(i) == highlighted;
        Fill(hdc, r, lit ? COLOR_HIGHLIGHT : COLOR_MENU);
        if (item.childSystemMenu) {
            DrawChildIcon(hdc, r);
            continue;
        }
        // Disabled items look the same as grayed ones. Under the highlight both take the normal
        // highlight text colour and lose the etching.
        bool grayed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        int colour = lit ? COLOR_HIGHLIGHTTEXT : grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT;
        DrawItemLabel(hdc, r.left + kBarPadding, r.top, r.bottom - r.top, Split(item.text), SystemLook::Colour(colour),
                      grayed && !lit);
    }
    for (int b = 0; b < 3; ++b) {
        // Buttons exist only for a bar with a maximised child; empty rectangles are passed over.
        if (IsEmpty(layout.buttons[b])) continue;
        Fill(hdc, layout.buttons[b], COLOR_BTNFACE);
        Raised(hdc, layout.buttons[b]);
        DrawButtonGlyph(hdc, layout.buttons[b], kButtonIds[b]);
    }
    RestoreDC(hdc, saved);
}

// Works in two passes, because a column's width is known only once all its items are measured. The
// first pass groups and measures, the second hands out rectangles relative to the popup's top left
// corner.
MenuLook::PopupLayout MenuLook::LayoutPopup(const Menu* menu)
{
    PopupLayout layout;
    struct Column {
        size_t first;
        // One past the column's last item, so first and end form a half-open range.
        size_t end;
        int labelWidth = 0;
        int shortcutWidth = 0;
        int height = 0;
        bool line = false;
    };
    std::vector<Column> columns;
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItem& item = menu->items[i];
        // An item with a break bit is itself the first of the new column. On the very first item
        // the bit changes nothing, and no line is drawn.
        if (columns.empty() || (item.flags & (MF_MENUBARBREAK | MF_MENUBREAK))) {
            Column column{i, i};
            column.line = !columns.empty() && (item.flags & MF_MENUBARBREAK);
            columns.push_back(column);
        }
        Column& column = columns.back();
        column.end = i + 1;
        if (item.IsSeparator()) {
            column.height += kSeparatorHeight;
            continue;
        }
        Label label = Split(item.text);
        column.labelWidth = std::max(column.labelWidth, TextWidth(label.text));
        // Labels and shortcuts have separate maxima, so the widest of each may come from different
        // items.
        column.shortcutWidth = std::max(column.shortcutWidth, TextWidth(label.shortcut));
        column.height += kItemHeight;
    }
    layout.items.resize(menu->items.size());
    int x = kBorder, tallest = 0;
    for (const Column& column : columns) {
        if (column.line) {
            // The line takes the two middle pixels, x + 1 and x + 2, of a four-pixel gap.
            layout.columnLines.push_back(x + 1);
            x += 4;
        }
        // A label of 60 and a shortcut of 40 give 18 + 60 + 18 + 40 + 16 = 152; without any
        // shortcut the width is 94.
        int width = kCheckArea + column.labelWidth + (column.shortcutWidth ? kShortcutGap + column.shortcutWidth : 0) +
                    kArrowArea;
        int y = kBorder;
        for (size_t i = column.first; i < column.end; ++i) {
            int height = menu->items[i].IsSeparator() ? kSeparatorHeight : kItemHeight;
            layout.items[i] = RECT{x, y, x + width, y + height};
            y += height;
        }
        tallest = std::max(tallest, column.height);
        x += width;
    }
    // Three items and a separator give 62 + 6 = 68 pixels of height. An empty popup still gets 9 +
    // 6 = 15, so its window has some area.
    layout.size = SIZE{x + kBorder, std::max(tallest, kItemHeight / 2) + 2 * kBorder};
    return layout;
}

namespace {

void DrawPopupItem(HDC hdc, const MenuItem& item, const RECT& r, bool lit);

// What a popup shows, to know whether its last drawing can be copied.
std::string LookOf(const Menu* menu, const MenuLook::PopupLayout& layout)
{
    // The key for reusing a picture. Whatever else comes to affect an unlit item's drawing has to
    // go in here, or an outdated picture would be copied. The highlight colours can stay out,
    // since the selected item is painted afterwards.
    std::string look = std::to_string(layout.size.cx) + "x" + std::to_string(layout.size.cy);
    for (int colour : {COLOR_MENU, COLOR_MENUTEXT, COLOR_GRAYTEXT, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT})
        look += ":" + std::to_string(SystemLook::Colour(colour));
    for (const MenuItem& item : menu->items) {
        look += '\x01';
        look += std::to_string(item.flags) + (item.popup ? "p" : "") + "|" + item.text;
    }
    return look;
}

void DrawPopupPlain(const Menu* menu, HDC hdc, const MenuLook::PopupLayout& layout)
{
    RECT whole{0, 0, layout.size.cx, layout.size.cy};
    Fill(hdc, whole, COLOR_MENU);
    Raised(hdc, whole);
    SelectObject(hdc, MenuLook::Font());
    SetBkMode(hdc, TRANSPARENT);
    for (int x : layout.columnLines) {
        VLine(hdc, x, kBorder, layout.size.cy - kBorder, COLOR_BTNSHADOW);
        VLine(hdc, x + 1, kBorder, layout.size.cy - kBorder, COLOR_BTNHIGHLIGHT);
    }
    // Bounded by both lists, as items may have been added or removed since the layout was made.
    for (size_t i = 0; i < menu->items.size() && i < layout.items.size(); ++i)
        DrawPopupItem(hdc, menu->items[i], layout.items[i], false);
}

}  // namespace

void MenuLook::DrawPopup(const Menu* menu, HDC hdc, const PopupLayout& layout, int selected)
{
    // Drawing changes only the cached picture and its key, not the menu's items, hence the cast.
    auto* cache = const_cast<Menu*>(menu);
    std::string look = LookOf(menu, layout);
    // The key includes the size, so a bitmap is not reused for a layout of other dimensions.
    if (!cache->painted || cache->paintedLook != look) {
        if (cache->painted) DeleteObject(cache->painted);
        // Only the popups drawn last keep their pictures.
        static std::deque<HMENU>& recent = *new std::deque<HMENU>;
        // Moves this menu to the back, so it cannot be the one dropped below. The order is that of
        // the last repaint into a bitmap; mere copies do not change it.
        recent.erase(std::remove(recent.begin(), recent.end(), menu->handle), recent.end());
        recent.push_back(menu->handle);
        while (recent.size() > 8) {
            // Kept as handles because a listed menu may have been destroyed since; its handle then
            // finds nothing, and Destroy has already deleted its bitmap.
            if (Menu* old = Menu::FromHandle(recent.front()); old && old->painted) {
                DeleteObject(old->painted);
                old->painted = nullptr;
                old->paintedLook.clear();
            }
            recent.pop_front();
        }
        cache->painted = CreateCompatibleBitmap(hdc, layout.size.cx, layout.size.cy);
        // An empty key means the bitmap holds no finished picture. It is filled in only after the
        // drawing is done, so if the bitmap or its DC cannot be made, the popup is drawn straight
        // to the target below.
        cache->paintedLook.clear();
        HDC memory = cache->painted ? CreateCompatibleDC(hdc) : nullptr;
        if (memory) {
            HGDIOBJ old = SelectObject(memory, cache->painted);
            DrawPopupPlain(menu, memory, layout);
            // The bitmap must leave this DC before it can be selected into another one or deleted.
            SelectObject(memory, old);
            DeleteDC(memory);
            cache->paintedLook = look;
        }
    }
    if (!cache->paintedLook.empty()) {
        HDC memory = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(memory, cache->painted);
        BitBlt(hdc, 0, 0, layout.size.cx, layout.size.cy, memory, 0, 0, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
    } else {
        DrawPopupPlain(menu, hdc, layout);
    }
    // Painting only the selected item over the copy lets the highlight move without making a new
    // picture.
    if (selected >= 0 && size_t(selected) < menu->items.size() && size_t(selected) < layout.items.size()) {
        // The copying branch leaves the target DC's font and background mode alone, so they are
        // set here in any case.
        SelectObject(hdc, Font());
        SetBkMode(hdc, TRANSPARENT);
        DrawPopupItem(hdc, menu->items[size_t(selected)], layout.items[size_t(selected)], true);
    }
}

namespace {

void DrawPopupItem(HDC hdc, const MenuItem& item, const RECT& r, bool lit)
{
    {
        if (item.IsSeparator()) {
            // Two lines, dark over light, in the middle of the row: a separator from 50 to 58 has
            // them at 53 and 54.
            int y = (r.top + r.bottom) / 2 - 1;
            HLine(hdc, r.left + 1, r.right - 1, y, COLOR_BTNSHADOW);
            HLine(hdc, r.left + 1, r.right - 1, y + 1, COLOR_BTNHIGHLIGHT);
            return;
        }
        bool grayed = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        Fill(hdc, r, lit ? COLOR_HIGHLIGHT : COLOR_MENU);
        COLORREF colour = SystemLook::Colour(lit ? COLOR_HIGHLIGHTTEXT : grayed ? COLOR_GRAYTEXT : COLOR_MENUTEXT);
        Label label = Split(item.text);
        int cy = (r.top + r.bottom) / 2;
        bool etched = grayed && !lit;
        COLORREF light = SystemLook::Colour(COLOR_BTNHIGHLIGHT);
        if (item.flags & MF_CHECKED) {
            // The etched copy sits one pixel right and down, and is drawn first so that the gray
            // mark lies on top.
            if (etched) DrawCheck(hdc, r.left + 7, cy, light);
            DrawCheck(hdc, r.left + 6, cy - 1, colour);
        }
        DrawItemLabel(hdc, r.left + kCheckArea, r.top, r.bottom - r.top, label, colour, etched);
        if (!label.shortcut.empty()) {
            // The new Label keeps underline at -1, so the shortcut is drawn without a mark.
            Label shortcut;
            shortcut.text = label.shortcut;
            int width = TextWidth(shortcut.text);
            // Shortcuts end where the arrow area begins, which lines up their right edges down the
            // column.
            DrawItemLabel(hdc, r.right - kArrowArea - width, r.top, r.bottom - r.top, shortcut, colour, etched);
        }
        if (item.popup) {
            if (etched) DrawArrow(hdc, r.right - 1, cy + 1, light);
            DrawArrow(hdc, r.right - 2, cy, colour);
        }
    }
}

}  // namespace

}  // namespace pn::menus
