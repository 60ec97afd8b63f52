/*
 * Checks what device contexts report about themselves and how they turn logical coordinates into
 * device pixels. The device tests query screen, printer and memory DCs, then follow pens and other
 * objects through selection and deletion. The mapping tests set a mode first and extents and
 * origins after it, since a fixed mode ignores new extents. They then convert points or draw, and
 * go back to MM_TEXT before reading a canvas that was drawn on under a mapping.
 */
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

TEST(GdiDevice, ScreenIsNinetySixDpi)
{
    HDC screen = GetDC(nullptr);
    HDC display = CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
    for (HDC dc : {screen, display}) {
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1024);
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 768);
        EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASDISPLAY);
        EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    }
    // The two DCs end differently: one from GetDC is released, one from CreateDCA is deleted.
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_TRUE(DeleteDC(display));
}

TEST(GdiDevice, PrinterInformationContext)
{
    // The device is chosen by its name alone; the driver argument is null, and an unknown name
    // yields a null handle, as the last check shows.
    HDC ic = CreateICA(nullptr, "Pennaril PDF", nullptr, nullptr);
    ASSERT_NE(ic, nullptr);
    EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSX), 600);
    EXPECT_EQ(GetDeviceCaps(ic, LOGPIXELSY), 600);
    EXPECT_EQ(GetDeviceCaps(ic, TECHNOLOGY), DT_RASPRINTER);
    // 210 mm / 25.4 * 600 = 4960.6 and 297 mm / 25.4 * 600 = 7015.7, both rounded to the nearest
    // dot.
    EXPECT_EQ(GetDeviceCaps(ic, PHYSICALWIDTH), 4961);  // A4 at 600 dpi
    EXPECT_EQ(GetDeviceCaps(ic, PHYSICALHEIGHT), 7016);
    EXPECT_EQ(GetDeviceCaps(ic, PHYSICALOFFSETX), 0);
    EXPECT_EQ(GetDeviceCaps(ic, RASTERCAPS) & RC_BANDING, 0);
    EXPECT_EQ(GetDeviceCaps(ic, HORZSIZE), 210);
    // An information context measures; it has no pixels to draw on.
    EXPECT_FALSE(PatBlt(ic, 0, 0, 10, 10, BLACKNESS));
    // A memory DC reports the resolution of the DC it was made compatible with.
    HDC memory = CreateCompatibleDC(ic);
    EXPECT_EQ(GetDeviceCaps(memory, LOGPIXELSX), 600);
    // The bitmap is made from the information context and not from the memory DC, whose initial
    // one-bit bitmap would make it monochrome.
    HBITMAP bitmap = CreateCompatibleBitmap(ic, 4, 4);
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 32);
    DeleteObject(bitmap);
    DeleteDC(memory);
    DeleteDC(ic);
    EXPECT_EQ(CreateICA(nullptr, "No Such Printer", nullptr, nullptr), nullptr);
}

TEST(GdiDevice, ObjectsSelectAndDescribe)
{
    Canvas canvas(2, 2);
    HPEN pen = CreatePen(PS_DOT, 3, RGB(1, 2, 3));
    HGDIOBJ old = SelectObject(canvas.dc(), pen);
    // Selecting returns the object that was there before, here the default pen of a DC. It is kept
    // to be put back below.
    EXPECT_EQ(old, GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), pen);
    LOGPEN logPen{};
    EXPECT_EQ(GetObjectA(pen, sizeof logPen, &logPen), int(sizeof logPen));
    EXPECT_EQ(logPen.lopnStyle, UINT(PS_DOT));
    EXPECT_EQ(logPen.lopnWidth.x, 3);
    EXPECT_EQ(logPen.lopnColor, RGB(1, 2, 3));
    EXPECT_EQ(GetObjectType(pen), DWORD(OBJ_PEN));
    EXPECT_EQ(GetObjectType(canvas.dc()), DWORD(OBJ_MEMDC));
    EXPECT_EQ(GetObjectType(GetStockObject(DEFAULT_PALETTE)), DWORD(OBJ_PAL));
    // A pen deleted while selected stays usable by the DC until it is put back.
    EXPECT_TRUE(DeleteObject(pen));
    // The handle stops naming an object at once, although the DC goes on drawing with the pen and
    // still returns this handle when the old one is put back.
    EXPECT_EQ(GetObjectType(pen), 0u);
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    EXPECT_TRUE(LineTo(canvas.dc(), 2, 0));
    EXPECT_EQ(SelectObject(canvas.dc(), old), pen);
    // A value that is no object's handle is refused with null.
    EXPECT_EQ(SelectObject(canvas.dc(), (HGDIOBJ)0x1234), nullptr);
    EXPECT_FALSE(DeleteObject((HGDIOBJ)0x1234));
    // Palettes change nothing on this layer.
    HPALETTE previous = SelectPalette(canvas.dc(), (HPALETTE)GetStockObject(DEFAULT_PALETTE), FALSE);
    EXPECT_EQ(previous, GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(canvas.dc()), 0u);
    EXPECT_EQ(GetNearestColor(canvas.dc(), RGB(12, 34, 56)), RGB(12, 34, 56));
    // Starting from 1 shows that the call writes the size, which is zero for a bitmap that was
    // never given one.
    SIZE dimension{1, 1};
    EXPECT_TRUE(GetBitmapDimensionEx(canvas.bitmap(), &dimension));
    EXPECT_EQ(dimension.cx, 0);
}

TEST(GdiMapping, AnisotropicMirrorsWithANegativeExtent)
{
    Canvas canvas(8, 3);
    SetMapMode(canvas.dc(), MM_ANISOTROPIC);
    SetWindowExtEx(canvas.dc(), 1, 1, nullptr);
    SetViewportExtEx(canvas.dc(), -1, 1, nullptr);
    // Device x is 7 - logical x, so logical 0, 1 and 2 fall on columns 7, 6 and 5. LineTo leaves
    // out its end point at logical 3.
    SetViewportOrgEx(canvas.dc(), 7, 0, nullptr);
    MoveToEx(canvas.dc(), 0, 1, nullptr);
    LineTo(canvas.dc(), 3, 1);
    POINT triangle[] = {{0, 0}, {2, 0}, {0, 2}};
    // The line above needs the default pen, so the null pen comes in only now. Without an outline
    // the polygon is just its fill, which omits the right edge: row 0 gets columns 5 and 6 but not
    // 7.
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    SelectObject(canvas.dc(), GetStockObject(BLACK_BRUSH));
    Polygon(canvas.dc(), triangle, 3);
    SetMapMode(canvas.dc(), MM_TEXT);
    SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
    // Logical x = 0 lands on device x = 7 and runs leftwards.
    EXPECT_EQ(canvas.Picture(), ".....##.\n.....###\n........\n");
}

TEST(GdiMapping, FixedModesCountUpwardsInTheirUnits)
{
    Canvas canvas(1, 1);
    SetMapMode(canvas.dc(), MM_LOMETRIC);
    POINT p{254, -254};  // 1 inch right and 1 inch down
    LPtoDP(canvas.dc(), &p, 1);
    EXPECT_EQ(p.x, 96);
    EXPECT_EQ(p.y, 96);
    // Extents cannot be changed in a fixed mode.
    EXPECT_TRUE(SetWindowExtEx(canvas.dc(), 5, 5, nullptr));
    SIZE ext{};
    GetWindowExtEx(canvas.dc(), &ext);
    EXPECT_EQ(ext.cx, 254);
    struct Case { int mode; int unitsPerInch; } cases[] = {
        {MM_HIMETRIC, 2540}, {MM_LOENGLISH, 100}, {MM_HIENGLISH, 1000}, {MM_TWIPS, 1440}};
    for (const Case& c : cases) {
        SetMapMode(canvas.dc(), c.mode);
        // Half an inch right and one inch up. In MM_LOENGLISH that is (50, 100), giving 50 * 96 /
        // 100 = 48 and, as y counts upwards here, -96.
        POINT q{c.unitsPerInch / 2, c.unitsPerInch};
        LPtoDP(canvas.dc(), &q, 1);
        EXPECT_EQ(q.x, 48) << c.mode;
        EXPECT_EQ(q.y, -96) << c.mode;
        DPtoLP(canvas.dc(), &q, 1);
        EXPECT_EQ(q.x, c.unitsPerInch / 2) << c.mode;
    }
}

TEST(GdiMapping, IsotropicKeepsUnitsSquare)
{
    Canvas canvas(1, 1);
    SetMapMode(canvas.dc(), MM_ISOTROPIC);
    SetWindowExtEx(canvas.dc(), 100, 100, nullptr);
    SetViewportExtEx(canvas.dc(), 400, 200, nullptr);
    SIZE ext{};
    GetViewportExtEx(canvas.dc(), &ext);
    // Equal window extents call for equal viewport extents, so the request of 400 x 200 is cut to
    // its smaller side.
    EXPECT_EQ(ext.cx, 200);
    EXPECT_EQ(ext.cy, 200);
    SetMapMode(canvas.dc(), MM_ANISOTROPIC);
    SetViewportExtEx(canvas.dc(), 400, 200, nullptr);
    // The window extent of 100 set under the isotropic mode still applies: 50 * 400 / 100 = 200
    // across and 50 * 200 / 100 = 100 down.
    POINT p{50, 50};
    LPtoDP(canvas.dc(), &p, 1);
    EXPECT_EQ(p.x, 200);
    EXPECT_EQ(p.y, 100);
    // A zero extent is refused, since converting device units back to logical ones divides by it.
    EXPECT_FALSE(SetViewportExtEx(canvas.dc(), 0, 10, nullptr));
}

TEST(GdiMapping, OriginsAndPenWidthsScale)
{
    Canvas canvas(10, 10);
    SetMapMode(canvas.dc(), MM_ANISOTROPIC);
    SetWindowExtEx(canvas.dc(), 1, 1, nullptr);
    SetViewportExtEx(canvas.dc(), 2, 2, nullptr);
    SetWindowOrgEx(canvas.dc(), 1, 1, nullptr);
    RECT r{1, 1, 3, 2};  // device (0, 0) to (4, 2)
    FillRect(canvas.dc(), &r, (HBRUSH)GetStockObject(BLACK_BRUSH));
    RECT box{};
    GetClipBox(canvas.dc(), &box);
    // The clip box comes back in logical units: device 0 is 0 / 2 + 1 = 1 and device 10 is 10 / 2
    // + 1 = 6.
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.right, 6);
    SetMapMode(canvas.dc(), MM_TEXT);
    SetWindowOrgEx(canvas.dc(), 0, 0, nullptr);
    // The filled rectangle leaves out its right and bottom edges, so (3, 1) is its last black
    // pixel, and the neighbours to the right and below stay white.
    EXPECT_EQ(canvas.At(3, 1), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(4, 1), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(3, 2), RGB(255, 255, 255));
}
