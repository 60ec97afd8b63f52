/*
 * Computes where the parts of a window outside its client area lie, and uses that one layout for
 * hit-testing and drawing, so that what is drawn and what answers the mouse agree. LayoutFor
 * derives the rectangles from style bits and size alone, cutting each part off a shrinking inner
 * rectangle whose remainder becomes the client area. LayoutOf and ClientFor apply it to a window,
 * HitTest maps a screen point to a hit code, and Draw paints the parts from back to front. Layouts
 * are recomputed on each call and not stored, so a change of style, menu or size takes effect at
 * once.
 */
#include "platform/user/NonClient.h"

#include "platform/user/LookDrawing.h"
#include "platform/user/SystemLook.h"
#include "platform/user/WindowPainter.h"
#include "platform/user/WindowSystem.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/Gdi.h"

#include <algorithm>
#include <cstring>

namespace pn::user {

namespace {

constexpr int kButtonWidth = 16;   // SM_CXSIZE - 2
constexpr int kButtonHeight = 14;  // SM_CYSIZE - 4
constexpr int kBarWidth = 16;      // SM_CXVSCROLL
// Serves both as the shortest proportional thumb and as the shortest track on which a thumb is
// shown at all.
constexpr int kMinimumThumb = 8;

using look::Fill;
using look::HLine;
using look::IsEmpty;
using look::VLine;

// Two-pixel bevel: raised for buttons and frames, sunken for client edges.
void Bevel(HDC hdc, const RECT& r, bool raised)
{
    // The light colours go to the top and left edges, the dark ones to the bottom and right.
    // Sunken swaps the roles, so the shadow falls at the top left.
    int outerLight = raised ? COLOR_3DLIGHT : COLOR_BTNSHADOW;
    int outerDark = raised ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT;
    int innerLight = raised ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW;
    int innerDark = raised ? COLOR_BTNSHADOW : COLOR_3DLIGHT;
    HLine(hdc, r.left, r.right - 1, r.top, outerLight);
    VLine(hdc, r.left, r.top, r.bottom - 1, outerLight);
    // The light lines stop one pixel short and these run the full length, so the top-right and
    // bottom-left corner pixels belong to the dark edge.
    HLine(hdc, r.left, r.right, r.bottom - 1, outerDark);
    VLine(hdc, r.right - 1, r.top, r.bottom, outerDark);
    HLine(hdc, r.left + 1, r.right - 2, r.top + 1, innerLight);
    VLine(hdc, r.left + 1, r.top + 1, r.bottom - 2, innerLight);
    HLine(hdc, r.left + 1, r.right - 1, r.bottom - 2, innerDark);
    VLine(hdc, r.right - 2, r.top + 1, r.bottom - 1, innerDark);
}

void Button(HDC hdc, const RECT& r)
{
    Fill(hdc, r, COLOR_BTNFACE);
    Bevel(hdc, r, true);
}

enum class Glyph { Close, Maximise, Restore, Minimise, Up, Down, Left, Right };

// Draws around the rectangle's centre at a fixed size; the rectangle does not scale or clip the
// glyph.
void DrawGlyph(HDC hdc, const RECT& r, Glyph glyph, int colour)
{
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    switch (glyph) {
    case Glyph::Close:
        // Two diagonals, each two pixels wide, cross over six rows, giving a mark eight pixels
        // wide and six high.
        for (int i = 0; i < 6; ++i) {
            Fill(hdc, RECT{cx - 4 + i, cy - 3 + i, cx - 2 + i, cy - 2 + i}, colour);
            Fill(hdc, RECT{cx + 2 - i, cy - 3 + i, cx + 4 - i, cy - 2 + i}, colour);
        }
        break;
    case Glyph::Maximise:
        Fill(hdc, RECT{cx - 4, cy - 4, cx + 5, cy - 2}, colour);
        VLine(hdc, cx - 4, cy - 4, cy + 4, colour);
        VLine(hdc, cx + 4, cy - 4, cy + 4, colour);
        HLine(hdc, cx - 4, cx + 5, cy + 3, colour);
        break;
    case Glyph::Restore:
        Fill(hdc, RECT{cx - 4, cy - 1, cx + 2, cy + 1}, colour);
        VLine(hdc, cx - 4, cy - 1, cy + 4, colour);
        VLine(hdc, cx + 1, cy - 1, cy + 4, colour);
        HLine(hdc, cx - 4, cx + 2, cy + 3, colour);
        Fill(hdc, RECT{cx - 2, cy - 4, cx + 4, cy - 2}, colour);
        VLine(hdc, cx + 3, cy - 4, cy + 1, colour);
        break;
    case Glyph::Minimise: Fill(hdc, RECT{cx - 4, cy + 2, cx + 2, cy + 4}, colour); break;
    case Glyph::Up:
    case Glyph::Down:
        // The triangle grows from one pixel at its tip to seven at its base; i counts rows away
        // from the tip. Up starts at cy - 2 and goes down, Down starts at cy + 1 and goes up, so
        // both fill the same four rows.
        for (int i = 0; i < 4; ++i) {
            int y = glyph == Glyph::Up ? cy - 2 + i : cy + 1 - i;
            HLine(hdc, cx - i, cx + i + 1, y, colour);
        }
        break;
    case Glyph::Left:
    case Glyph::Right:
        for (int i = 0; i < 4; ++i) {
            int x = glyph == Glyph::Left ? cx - 2 + i : cx + 1 - i;
            VLine(hdc, x, cy - i, cy + i + 1, colour);
        }
        break;
    }
}

// Thumb placement along a bar of `length` pixels between its arrows.
void ThumbSpan(const ScrollBarState& bar, int length, int* start, int* size)
{
    // Start is measured from the bar's own beginning, first arrow included. With length 132,
    // positions 0 to 99, page 10 and pos 45, the track is 100, the thumb 100 * 10 / 100 = 10 and
    // the span 99 - 9 = 90, so start is 16 + 90 * 45 / 90 = 61.
    int track = length - 2 * kBarWidth;
    int range = bar.maxPos - bar.minPos;
    *size = 0;
    *start = kBarWidth;
    // A size of 0 tells the caller to draw no thumb: either there is nothing to scroll or the
    // arrows leave too little room.
    if (range <= 0 || track < kMinimumThumb) return;
    // The product is formed in 64 bits because a large range or page could overflow an int. A bar
    // without a page size gets a square thumb.
    int thumb = bar.page ? std::max(kMinimumThumb, int(int64_t(track) * bar.page / (range + 1))) : kBarWidth;
    thumb = std::min(thumb, track);
    // The last reachable position is maxPos - page + 1, where the final page fills the view. At
    // that position the thumb touches the far arrow.
    int span = range - (bar.page ? int(bar.page) - 1 : 0);
    // A page larger than the range makes span negative; raising it to 0 keeps the clamp's bounds
    // in order. The thumb then fills the track and stays at its start.
    int pos = std::clamp(bar.pos, bar.minPos, bar.minPos + std::max(span, 0));
    *start = kBarWidth + (span > 0 ? int(int64_t(track - thumb) * (pos - bar.minPos) / span) : 0);
    *size = thumb;
}

void DrawScrollBar(HDC hdc, const RECT& r, const ScrollBarState& bar, bool vertical)
{
    // Lets Draw call this for both bars without checking whether the window has them.
    if (IsEmpty(r)) return;
    Fill(hdc, r, COLOR_SCROLLBAR);
    RECT first = vertical ? RECT{r.left, r.top, r.right, r.top + kBarWidth} : RECT{r.left, r.top, r.left + kBarWidth, r.bottom};
    RECT last = vertical ? RECT{r.left, r.bottom - kBarWidth, r.right, r.bottom}
                         : RECT{r.right - kBarWidth, r.top, r.right, r.bottom};
    // The same condition under which ThumbSpan finds a range, so a bar with grey arrows has no
    // thumb either.
    bool enabled = bar.maxPos > bar.minPos;
    int glyphColour = enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT;
    Button(hdc, first);
    Button(hdc, last);
    DrawGlyph(hdc, first, vertical ? Glyph::Up : Glyph::Left, glyphColour);
    DrawGlyph(hdc, last, vertical ? Glyph::Down : Glyph::Right, glyphColour);
    int start = 0, size = 0;
    ThumbSpan(bar, vertical ? Height(r) : Width(r), &start, &size);
    if (size > 0) {
        RECT thumb = vertical ? RECT{r.left, r.top + start, r.right, r.top + start + size}
                              : RECT{r.left + start, r.top, r.left + start + size, r.bottom};
        Button(hdc, thumb);
    }
}

// The caption font: bold, 12 pixels.
HFONT CaptionFont()
{
    // Created on first use and shared by all captions afterwards, so callers must select it out
    // again and must not delete it.
    static HFONT font = [] {
        LOGFONTA description{};
        // A negative height asks for the character height without internal leading; a positive one
        // would give the cell height.
        description.lfHeight = -12;
        description.lfWeight = FW_BOLD;
        description.lfCharSet = SHIFTJIS_CHARSET;
        std::strcpy(description.lfFaceName, "ＭＳ Ｐゴシック");
        return CreateFontIndirectA(&description);
    }();
    return font;
}

void DrawCaptionText(HDC hdc, const Window* window, const NonClient::Layout& layout)
{
    if (window->text.empty()) return;
    RECT area = layout.caption;
    if (!IsEmpty(layout.sysMenuBox)) area.left = layout.sysMenuBox.right + 2;
    else area.left += 2;
    // The text ends two pixels before the leftmost button present. In a window 200 wide with a
    // 4-pixel frame and all boxes, the minimise box starts at 144 and the system-menu box ends at
    // 21, so text runs from 23 to 142.
    for (const RECT* box : {&layout.minBox, &layout.maxBox, &layout.closeBox})
        if (!IsEmpty(*box)) area.right = std::min(area.right, box->left - 2);
    if (IsEmpty(area)) return;
    // The saved state brings back the wider clip region as well as the text colour and background
    // mode, which the rest of Draw needs after the text is out.
    int saved = SaveDC(hdc);
    IntersectClipRect(hdc, area.left, area.top, area.right, area.bottom);
    HGDIOBJ oldFont = SelectObject(hdc, CaptionFont());
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, SystemLook::Colour(window->captionActive ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    // Metrics describe the selected font, so this must come after SelectObject.
    TEXTMETRICA metrics{};
    GetTextMetricsA(hdc, &metrics);
    int top = area.top + (Height(area) - int(metrics.tmHeight)) / 2;
    TextOutA(hdc, area.left, top, window->text.data(), int(window->text.size()));
    SelectObject(hdc, oldFont);
    RestoreDC(hdc, saved);
}

}  // namespace

int NonClient::FrameWidth(DWORD style, DWORD exStyle)
{
    // The widest frame wins, so the order of tests matters. WS_CAPTION contains both WS_BORDER and
    // WS_DLGFRAME, which gives a captioned window without a sizing frame 3 pixels, not 1.
    if (style & WS_THICKFRAME) return 4;
    if ((style & WS_DLGFRAME) || (exStyle & WS_EX_DLGMODALFRAME)) return 3;
    if (style & WS_BORDER) return 1;
    return 0;
}

NonClient::Layout NonClient::LayoutFor(DWORD style, DWORD exStyle, bool hasMenu, int width, int height)
{
    Layout layout;
    layout.frame = FrameWidth(style, exStyle);
    layout.thickFrame = (style & WS_THICKFRAME) != 0;
    // What is still free. Each step below takes its part from here, so the order fixes the
    // nesting: frame, caption, menu bar, client edge, scroll bars. A 200 by 100 window with a
    // sizing frame and caption but no menu ends with a client area of (4, 23) to (196, 96).
    RECT inner{layout.frame, layout.frame, width - layout.frame, height - layout.frame};
    if (HasCaption(style)) {
        layout.caption = RECT{inner.left, inner.top, inner.right, inner.top + 18};
        inner.top += 19;  // SM_CYCAPTION: the bar and the line below it
        int top = layout.caption.top + 2;
        // The right edge of the next button; boxes are placed from right to left.
        int x = layout.caption.right - 2;
        if (style & WS_SYSMENU) {
            layout.closeBox = RECT{x - kButtonWidth, top, x, top + kButtonHeight};
            x -= kButtonWidth + 2;
            // Either style brings both boxes, and Draw greys the glyph of the one whose style is
            // missing. The two touch each other, while a gap of two pixels separates them from the
            // close box.
            if (style & (WS_MAXIMIZEBOX | WS_MINIMIZEBOX)) {
                layout.maxBox = RECT{x - kButtonWidth, top, x, top + kButtonHeight};
                x -= kButtonWidth;
                layout.minBox = RECT{x - kButtonWidth, top, x, top + kButtonHeight};
            }
            // Dialogs with a modal frame show no system-menu box; their menu is still there for Alt+Space.
            if (!(exStyle & WS_EX_DLGMODALFRAME))
                layout.sysMenuBox = RECT{layout.caption.left + 1, layout.caption.top + 1, layout.caption.left + 17,
                                         layout.caption.top + 17};
        }
    }
    if (hasMenu) {
        layout.menuBar = RECT{inner.left, inner.top, inner.right, inner.top + 18};
        inner.top += 19;  // SM_CYMENU
    }
    // The edge is taken before the scroll bars, so the bars lie inside the sunken border together
    // with the client area.
    if (exStyle & WS_EX_CLIENTEDGE) {
        inner.left += 2;
        inner.top += 2;
        inner.right -= 2;
        inner.bottom -= 2;
    }
    // A minimised window is its caption alone: its scroll bars have no room.
    const bool minimised = (style & WS_MINIMIZE) != 0;
    bool vertical = (style & WS_VSCROLL) && !minimised, horizontal = (style & WS_HSCROLL) && !minimised;
    if (vertical) {
        // With both bars present, the vertical one stops 16 pixels early and the horizontal one is
        // placed after inner.right has shrunk, so neither covers the corner left for sizeBox.
        layout.vertBar = RECT{inner.right - kBarWidth, inner.top, inner.right, inner.bottom - (horizontal ? kBarWidth : 0)};
        inner.right -= kBarWidth;
    }
    if (horizontal) {
        layout.horzBar = RECT{inner.left, inner.bottom - kBarWidth, inner.right, inner.bottom};
        inner.bottom -= kBarWidth;
    }
    if (vertical && horizontal)
        layout.sizeBox = RECT{layout.vertBar.left, layout.horzBar.top, layout.vertBar.right, layout.horzBar.bottom};
    // A window smaller than its own parts gets an empty client area, not one with its right edge
    // left of its left edge.
    inner.right = std::max(inner.right, inner.left);
    inner.bottom = std::max(inner.bottom, inner.top);
    if (style & WS_MINIMIZE) inner.right = inner.left, inner.bottom = inner.top;
    layout.client = inner;
    return layout;
}

NonClient::Layout NonClient::LayoutOf(const Window* window)
{
    return LayoutFor(window->style, window->exStyle, HasMenuBar(window), Width(window->windowRect),
                     Height(window->windowRect));
}

RECT NonClient::ClientFor(const Window* window, const RECT& windowRect)
{
    // Takes just the styles and menu from the window and the size from the argument, so it also
    // works for a rectangle the window does not have yet. The shift turns window coordinates back
    // into those of windowRect.
    Layout layout =
        LayoutFor(window->style, window->exStyle, HasMenuBar(window), Width(windowRect), Height(windowRect));
    return Offset(layout.client, windowRect.left, windowRect.top);
}

int NonClient::HitTest(Window* window, POINT screen)
{
    RECT outer = window->ScreenWindowRect();
    if (!Contains(outer, screen)) return HTNOWHERE;
    // Layout rectangles start at the window's corner, so the point is converted before any test.
    POINT p{screen.x - outer.left, screen.y - outer.top};
    Layout layout = LayoutOf(window);
    if (Contains(layout.client, p) && !window->IsIconic()) return HTCLIENT;
    if (window->IsIconic()) {
        // A minimised window is all caption, but the buttons it draws still answer.
        if (Contains(layout.closeBox, p)) return HTCLOSE;
        if (Contains(layout.maxBox, p)) return HTMAXBUTTON;
        if (Contains(layout.minBox, p)) return HTMINBUTTON;
        return HTCAPTION;
    }
    int width = Width(outer), height = Height(outer);
    // Tested before the caption and buttons, so the frame strip keeps its sizing codes.
    bool inFrame = p.x < layout.frame || p.y < layout.frame || p.x >= width - layout.frame || p.y >= height - layout.frame;
    if (inFrame) {
        // Frames that cannot be dragged, thin ones and those of maximised windows, answer as plain
        // border.
        if (!layout.thickFrame || window->IsZoomed()) return HTBORDER;
        constexpr int corner = 19 + 4;  // caption height and frame
        // Corners reach further along the edge than the frame is thick, which makes them easier to
        // grab. In a sizable window 200 wide, the point (10, 2) gives HTTOPLEFT, since 10 is below
        // 23, and (50, 2) gives HTTOP.
        bool left = p.x < corner, right = p.x >= width - corner;
        bool top = p.y < corner, bottom = p.y >= height - corner;
        if (p.y < layout.frame) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (p.y >= height - layout.frame) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (p.x < layout.frame) return top ? HTTOPLEFT : bottom ? HTBOTTOMLEFT : HTLEFT;
        return top ? HTTOPRIGHT : bottom ? HTBOTTOMRIGHT : HTRIGHT;
    }
    if (Contains(layout.closeBox, p)) return HTCLOSE;
    if (Contains(layout.maxBox, p)) return HTMAXBUTTON;
    if (Contains(layout.minBox, p)) return HTMINBUTTON;
    if (Contains(layout.sysMenuBox, p)) return HTSYSMENU;
    // The extra pixel is the line drawn below the bar, which counts as part of it; the same holds
    // for the menu bar. Only y is compared, as points in the side frames have already returned.
    // The buttons must be tested first because they lie inside the caption.
    if (p.y >= layout.caption.top && p.y < layout.caption.bottom + 1 && !IsEmpty(layout.caption)) return HTCAPTION;
    if (p.y >= layout.menuBar.top && p.y < layout.menuBar.bottom + 1 && !IsEmpty(layout.menuBar)) return HTMENU;
    if (Contains(layout.sizeBox, p)) return layout.thickFrame ? HTSIZE : HTNOWHERE;
    if (Contains(layout.vertBar, p)) return HTVSCROLL;
    if (Contains(layout.horzBar, p)) return HTHSCROLL;
    // What is left, such as the client edge, is neither frame nor client.
    return HTBORDER;
}

void NonClient::SetCaptionActive(Window* window, bool active)
{
    // Only a real change marks the window dirty, which avoids needless repainting. Nothing is
    // drawn here; the new state shows at the next Draw.
    if (window->captionActive == active) return;
    window->captionActive = active;
    if (HasCaption(window->style)) window->ncDirty = true;
}

bool NonClient::CaptionActive(const Window* window) { return window->captionActive; }

void NonClient::Draw(Window* window)
{
    Layout layout = LayoutOf(window);
    RECT whole{0, 0, Width(window->windowRect), Height(window->windowRect)};
    bool hasFrame = layout.frame > 0 || !IsEmpty(layout.caption) || !IsEmpty(layout.menuBar) ||
                    !IsEmpty(layout.vertBar) || !IsEmpty(layout.horzBar) || (window->exStyle & WS_EX_CLIENTEDGE);
    // Windows with nothing around their client area leave before a device context is taken.
    if (!hasFrame) return;
    HDC hdc = WindowPainter::WindowDc(window, true);
    if (!hdc) return;
    // The fills below cover the whole window, so without this exclusion they would paint over the
    // client's contents.
    ExcludeClipRect(hdc, layout.client.left, layout.client.top, layout.client.right, layout.client.bottom);

    if (layout.frame > 0) {
        if (layout.frame == 1) {
            Fill(hdc, whole, COLOR_WINDOWFRAME);
        } else {
            // Fills far more than the frame; the parts drawn later cover the inside, so they must
            // follow.
            Fill(hdc, whole, window->captionActive ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
            Bevel(hdc, whole, true);
        }
    }
    RECT inner{layout.frame, layout.frame, whole.right - layout.frame, whole.bottom - layout.frame};
    if (!IsEmpty(layout.caption)) {
        Fill(hdc, RECT{inner.left, layout.caption.bottom, inner.right, layout.caption.bottom + 1}, COLOR_BTNFACE);
        Fill(hdc, layout.caption, window->captionActive ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        DrawCaptionText(hdc, window, layout);
        if (!IsEmpty(layout.sysMenuBox)) {
            RECT box = layout.sysMenuBox;
            // Shrinks the 16-pixel box to a 10-pixel button. The hit area stays the full box from
            // the layout.
            InflateRect(&box, -3, -3);
            Fill(hdc, box, COLOR_BTNFACE);
            Bevel(hdc, box, true);
        }
        if (!IsEmpty(layout.closeBox)) {
            Button(hdc, layout.closeBox);
            DrawGlyph(hdc, layout.closeBox, Glyph::Close, COLOR_BTNTEXT);
        }
        // One test covers both boxes because LayoutFor places them together or not at all.
        if (!IsEmpty(layout.maxBox)) {
            Button(hdc, layout.maxBox);
            DrawGlyph(hdc, layout.maxBox, window->IsZoomed() ? Glyph::Restore : Glyph::Maximise,
                      (window->style & WS_MAXIMIZEBOX) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
            Button(hdc, layout.minBox);
            DrawGlyph(hdc, layout.minBox, window->IsIconic() ? Glyph::Restore : Glyph::Minimise,
                      (window->style & WS_MINIMIZEBOX) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
        }
    }
    if (!IsEmpty(layout.menuBar)) {
        Fill(hdc, layout.menuBar, COLOR_MENU);
        // The hook is optional; without one the bar stays as an empty filled strip.
        if (auto draw = WindowSystem::Get().extensions.drawMenuBar) draw(window->handle, window->menu, hdc, layout.menuBar);
        Fill(hdc, RECT{inner.left, layout.menuBar.bottom, inner.right, layout.menuBar.bottom + 1}, COLOR_BTNFACE);
    }
    if (window->exStyle & WS_EX_CLIENTEDGE) {
        // Rebuilds the edge that LayoutFor cut off. Scroll bars lie between the client area and
        // the edge, so where one exists the border is measured from the bar: with a client ending
        // at 176 and a bar ending at 192, the edge ends at 194.
        RECT edge{layout.client.left - 2, layout.client.top - 2, layout.client.right + 2, layout.client.bottom + 2};
        if (!IsEmpty(layout.vertBar)) edge.right = layout.vertBar.right + 2;
        if (!IsEmpty(layout.horzBar)) edge.bottom = layout.horzBar.bottom + 2;
        Bevel(hdc, edge, false);
    }
    DrawScrollBar(hdc, layout.vertBar, window->bars[SB_VERT], true);
    DrawScrollBar(hdc, layout.horzBar, window->bars[SB_HORZ], false);
    Fill(hdc, layout.sizeBox, COLOR_BTNFACE);
    // Pairs with WindowDc above; the early returns all come before a context is held.
    WindowPainter::ReleaseWindowDc(window, hdc);
}

}  // namespace pn::user
