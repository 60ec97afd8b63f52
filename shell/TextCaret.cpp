/*
 * Shows the text caret as a bitmap shaped after the character beside it. ShowCaretBitmap computes
 * the shape, redraws the bitmap if anything it depends on has changed, and gives it to the system
 * caret. The window that owns the caret and one cached bitmap are kept between calls. The caret
 * must be destroyed before its bitmap is deleted, so both places that delete the bitmap call
 * DestroyOwnCaret first.
 */
#include "shell/TextCaret.h"

#include <algorithm>

#include "foundation/Arithmetic.h"
#include "platform/win32/User.h"
#include "shell/Settings.h"
#include "shell/SharedGdiResources.h"

namespace {

// Null while no caret made here exists.
HWND owner = nullptr;
HBITMAP cachedBitmap = nullptr;
CaretShape cachedShape;
bool cachedVertical = false;
int cachedType = 0;

constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);

bool IsBarType()
{
    return CaretType != 1 && CaretType != 2;
}

void FillWith(HDC dc, int left, int top, int right, int bottom, int stock)
{
    RECT r = {left, top, right, bottom};
    // An inset of more than half the size would turn the rectangle inside out; nothing is drawn
    // then.
    if (r.left < r.right && r.top < r.bottom)
        FillRect(dc, &r, HBRUSH(GetStockObject(stock)));
}

// The bar, its markers, underline foot and strike-out stroke, drawn upright in a width × height
// canvas: white pixels invert the screen, black ones leave it.
void DrawBar(HDC dc, const CaretShape& s, int width, int height)
{
    FillWith(dc, 0, 0, width, height, BLACK_BRUSH);
    if (s.flags & (CaretOverflowMarker | CaretEndOfFrameMarker))
    {
        HGDIOBJ oldPen = SelectObject(dc, GetStockObject(WHITE_PEN));
        HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
        if (s.flags & CaretOverflowMarker)
        {
            // The overflow marker is a triangle pointing down in a square of side h.
            const int h = s.above + s.below;
            const POINT points[3] = {{0, 0}, {h / 2, h}, {h, 0}};
            Polygon(dc, points, 3);
        }
        else
        {
            const int h = s.above;
            const POINT points[3] = {{0, 0}, {h / 2, h / 2}, {0, h}};
            Polygon(dc, points, 3);
        }
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        return;
    }
    HPEN pen = CreatePen((s.flags & CaretHidden) ? PS_DOT : PS_SOLID, s.penWidth, White);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    const int p = s.penWidth;
    const int u = s.underlineInset;
    // The bar runs from the bottom up to a top end moved right by the slant; the inset leaves room
    // for the foot on its left.
    MoveToEx(dc, p / 2 + u, height, nullptr);
    LineTo(dc, p / 2 + u + s.slant, 0);
    if (s.flags & CaretUnderline)
    {
        // Half a pen width above the edge, so that the stroke is not cut off by the canvas.
        MoveToEx(dc, 0, height - p / 2, nullptr);
        LineTo(dc, p + 2 * u, height - p / 2);
    }
    if (s.flags & CaretStrikeOut)
    {
        // Halfway up, a slanted bar has moved by half its slant, so the stroke moves by the same
        // amount to stay centred on it.
        MoveToEx(dc, s.slant / 2, height / 2, nullptr);
        LineTo(dc, p + 2 * u + s.slant / 2, height / 2);
    }
    SelectObject(dc, oldPen);
    DeleteObject(pen);
}

HBITMAP DrawCaretBitmap(const CaretShape& s, bool vertical)
{
    // At least one pixel each way, since a bitmap needs a real size.
    const int width = std::max(1, s.left + s.right);
    const int height = std::max(1, s.above + s.below);
    HDC screen = DisplayDC ? DisplayDC : GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's context, because a new memory context holds a monochrome bitmap and
    // would give another one.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    if (!IsBarType())
    {
        FillWith(dc, 0, 0, width, height, WHITE_BRUSH);
        const int inset = CaretWidth;
        // Type 1 becomes a frame CaretWidth thick, and type 2 stays a full block. A frame 4 pixels
        // wide with a thickness of 2 has no inside left and is also solid.
        if (CaretType == 1 && !(s.flags & (CaretOverflowMarker | CaretEndOfFrameMarker)))
            FillWith(dc, inset, inset, width - inset, height - inset, BLACK_BRUSH);
    }
    else if (!vertical)
    {
        DrawBar(dc, s, width, height);
    }
    else
    {
        // Drawn upright with the extents exchanged, then turned onto the bitmap: a point (x, y)
        // of the upright drawing lands at (width − 1 − y, x), the bar lying across the line.
        HDC upright = CreateCompatibleDC(screen);
        HBITMAP uprightBitmap = CreateCompatibleBitmap(screen, height, width);
        HGDIOBJ oldUpright = SelectObject(upright, uprightBitmap);
        DrawBar(upright, s, height, width);
        // The upright top left corner (0, 0) lands at (width - 1, 0), a quarter turn clockwise.
        for (int y = 0; y < width; ++y)
            for (int x = 0; x < height; ++x)
                SetPixel(dc, width - 1 - y, x, GetPixel(upright, x, y) == White ? White : Black);
        SelectObject(upright, oldUpright);
        DeleteObject(uprightBitmap);
        DeleteDC(upright);
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    // The shared display context is not released here, just one borrowed for this drawing.
    if (screen != DisplayDC)
        ReleaseDC(nullptr, screen);
    return bitmap;
}

} // namespace

CaretShape ComputeCaretShape(int width, int ascent, int descent, int flags)
{
    const int w = std::max(width, 1);
    int a = std::max(ascent, 1);
    CaretShape s;
    if (flags & CaretOverflowMarker)
    {
        // An ascent of 16 gives g = 4 and a marker 12 by 12, with 4 pixels left of and above the
        // caret point and 8 beyond it.
        const int g = std::max(a / 4, 2);
        s.left = g;
        s.right = 2 * g;
        s.above = g;
        s.below = 2 * g;
        s.flags = CaretOverflowMarker;
    }
    else if (flags & CaretEndOfFrameMarker)
    {
        a = std::max(a, 4);
        s.right = a / 2;
        // An even height puts the tip exactly halfway down: an ascent of 15 gives 14 high and 7
        // wide.
        s.above = a & ~1;
        s.flags = CaretEndOfFrameMarker;
    }
    else if (CaretType == 1 || CaretType == 2)
    {
        // Drawing these types does not read penWidth. It carries CaretWidth into the shape, so
        // that a changed setting makes the cached frame out of date.
        s.penWidth = CaretType == 1 ? CaretWidth : 0;
        s.right = w;
        s.above = a;
        s.below = descent;
        s.flags = flags;
    }
    else
    {
        const int p = std::max(CeilLog2(w) - 1, CaretWidth);
        const int slant = (flags & CaretItalic) ? (a - 1) / 2 : 0;
        const int u = (flags & (CaretUnderline | CaretStrikeOut)) ? 2 * p : 0;
        s.penWidth = p;
        s.slant = slant;
        s.underlineInset = u;
        // Left and right add up to the drawing's full width. With p = 3, u = 6 and no slant they
        // are 7 and 8, together 15, the length p + 2u of the foot.
        s.left = u + p / 2;
        s.right = p - p / 2 + std::max(slant, u);
        s.above = a;
        s.below = (flags & CaretUnderline) ? p : 0;
        s.flags = flags;
    }
    if (flags & CaretVertical)
    {
        // The copy is needed because the four extents change places. Pen, slant and inset keep
        // their upright meaning, since the bar is drawn upright and then turned.
        const CaretShape upright = s;
        s.left = upright.below;
        s.right = upright.above;
        s.above = upright.left;
        s.below = upright.right;
    }
    return s;
}

void ShowCaretBitmap(HWND window, int x, int y, int width, int ascent, int descent, int flags)
{
    // The old caret goes first, as its bitmap may be deleted below.
    DestroyOwnCaret();
    const CaretShape shape = ComputeCaretShape(width, ascent, descent, flags);
    const bool vertical = (flags & CaretVertical) != 0;
    // Orientation is compared separately because the marker shapes do not keep the vertical flag.
    if (!cachedBitmap || !(shape == cachedShape) || vertical != cachedVertical || CaretType != cachedType)
    {
        if (cachedBitmap)
            DeleteObject(cachedBitmap);
        cachedBitmap = DrawCaretBitmap(shape, vertical);
        cachedShape = shape;
        cachedVertical = vertical;
        cachedType = CaretType;
    }
    owner = window;
    CreateCaret(window, cachedBitmap, 0, 0);
    // This places the bitmap's top left corner, so x and y must already allow for the shape's left
    // and above extents.
    SetCaretPos(x, y);
    ShowCaret(window);
}

HWND CaretOwner()
{
    return owner;
}

void DestroyOwnCaret()
{
    // DestroyCaret acts on whatever caret the thread has, so it is called just when one was made
    // here.
    if (owner)
        DestroyCaret();
    owner = nullptr;
}

void DestroyCaretOf(HWND window)
{
    // A window that has already lost the caret to another must not remove the new one.
    if (window && owner == window)
        DestroyOwnCaret();
}

void DestroyCaretBitmap()
{
    DestroyOwnCaret();
    if (cachedBitmap)
        DeleteObject(cachedBitmap);
    cachedBitmap = nullptr;
    // The cached orientation and type can stay, because a null bitmap alone forces a new drawing.
    cachedShape = CaretShape();
}

HBITMAP CaretBitmap()
{
    return cachedBitmap;
}
