/*
 * Lets the program draw through handles: a device context holds the selected pen, brush, bitmap,
 * modes, mapping and clipping, and the drawing calls read that state instead of taking it as
 * arguments. The usual order is to get or create a DC, select objects into it, draw, select the
 * former objects back, and then delete the objects and release or delete the DC. Logical
 * coordinates pass through the window and viewport settings on their way to the surface. The DIB
 * structures describe pixels in the caller's memory, and the picture calls load registered
 * resources as bitmaps and icons.
 */
#pragma once
// Device contexts, drawing objects, raster operations, regions, bitmaps and DIBs.
// Every drawing lands on a 32-bit surface; coordinates, colours and results follow Win32.

#include "platform/win32/Types.h"

// ---------------------------------------------------------------- colours
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
// A COLORREF keeps red in the lowest byte. RGB(1, 2, 3) is 0x00030201, from which these three
// macros cut 1, 2 and 3 again.
#define GetRValue(rgb) ((BYTE)(rgb))
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))
// RGB() leaves the top byte zero, so no colour built with it can equal this value.
#define CLR_INVALID 0xFFFFFFFF
#define GDI_ERROR 0xFFFFFFFFL
// The cast through LONG_PTR widens -1 to the pointer's size, so all bits are set in a 64-bit build
// too.
#define HGDI_ERROR ((HGDIOBJ)(LONG_PTR)-1)

// ---------------------------------------------------------------- stock objects
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
// The highest index in the list, not a count: 9 is left out.
#define STOCK_LAST 17

// ---------------------------------------------------------------- object types
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_MEMDC 10

// ---------------------------------------------------------------- pens and brushes
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_STYLE_MASK 0x0000000F

#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3

#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// The width is in lopnWidth.x; Win32 does not use the y.
struct LOGPEN { UINT lopnStyle; POINT lopnWidth; COLORREF lopnColor; };
// lbHatch is pointer-sized because its meaning follows lbStyle: an HS_ value for BS_HATCHED, a
// bitmap handle for BS_PATTERN.
struct LOGBRUSH { UINT lbStyle; COLORREF lbColor; ULONG_PTR lbHatch; };
typedef LOGPEN* LPLOGPEN;
typedef LOGBRUSH* LPLOGBRUSH;

// ---------------------------------------------------------------- modes
#define TRANSPARENT 1
#define OPAQUE 2

// Each code is a four-bit truth table plus 1; the table's bit number is pen * 2 + destination.
// R2_COPYPEN is 13, table 12 or binary 1100: the result is 1 just where the pen is 1. R2_XORPEN is
// 7, table 0110: 1 where the two differ.
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16

// Bits 16 to 23 are the truth table of the operation; the bit number is pattern * 4 + source * 2 +
// destination. SRCCOPY has 0xCC, with bits 2, 3, 6 and 7 set, which are the cases where the source
// is 1. PATCOPY has 0xF0, the cases where the pattern is 1.
#define SRCCOPY 0x00CC0020
#define SRCPAINT 0x00EE0086
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
#define PATCOPY 0x00F00021
#define PATPAINT 0x00FB0A09
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062

#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

#define ALTERNATE 1
#define WINDING 2

// Text alignment is DC state; the text functions read it.
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// Not a flag of its own: 6 includes the bit of TA_RIGHT, as TA_BASELINE (24) includes TA_BOTTOM
// (8). Mask with 6 or 24 and compare the whole value; testing one bit would take centred text for
// right-aligned.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24

// ---------------------------------------------------------------- mapping
#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
// Window and viewport extents can be set in this mode and in MM_ANISOTROPIC; the modes before them
// have fixed scales. Here the two axes keep the same scale, so the viewport extent may be reduced
// to fit.
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

// ---------------------------------------------------------------- regions
#define ERROR 0
// An empty region is a success, so compare results with ERROR and not with this value to find a
// failure.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR

#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5

// ---------------------------------------------------------------- device capabilities
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMFONTS 22
#define NUMCOLORS 24
#define CURVECAPS 28
#define LINECAPS 30
#define POLYGONALCAPS 32
#define TEXTCAPS 34
#define CLIPCAPS 36
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define SCALINGFACTORX 114
#define SCALINGFACTORY 115

// Answers to the TECHNOLOGY index. They share the DT_ prefix with the DrawTextA formats but are
// unrelated: DT_RASDISPLAY and DT_CENTER are both 1.
#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2

#define RC_BITBLT 1
#define RC_BANDING 2
#define RC_SCALING 4
#define RC_BITMAP64 8
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_BIGFONT 0x0400
#define RC_STRETCHBLT 0x0800
#define RC_FLOODFILL 0x1000
#define RC_STRETCHDIB 0x2000

// ---------------------------------------------------------------- bitmaps and DIBs
#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
#define BI_BITFIELDS 3
#define DIB_RGB_COLORS 0
// The colour table then holds WORD indices into the DC's palette instead of RGBQUAD entries.
#define DIB_PAL_COLORS 1
#define CBM_INIT 0x04

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};
typedef BITMAP* LPBITMAP;

// Blue comes first, the reverse of a COLORREF, so the two cannot be copied over each other without
// swapping red and blue.
struct RGBQUAD { BYTE rgbBlue; BYTE rgbGreen; BYTE rgbRed; BYTE rgbReserved; };
struct RGBTRIPLE { BYTE rgbtBlue; BYTE rgbtGreen; BYTE rgbtRed; };

// A positive biHeight means the bottom row comes first in memory, a negative one the top row. Rows
// are padded to 4 bytes: 5 pixels of 24 bits need 15 bytes and take 16.
struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
struct BITMAPCOREHEADER { DWORD bcSize; WORD bcWidth; WORD bcHeight; WORD bcPlanes; WORD bcBitCount; };
// bmiColors is declared with one entry but stands for the whole table, so the caller allocates
// more than sizeof: 40 + 256 * 4 = 1064 bytes for a full 8-bit table.
struct BITMAPINFO { BITMAPINFOHEADER bmiHeader; RGBQUAD bmiColors[1]; };
struct BITMAPCOREINFO { BITMAPCOREHEADER bmciHeader; RGBTRIPLE bmciColors[1]; };
#pragma pack(push, 2)
// Packing to 2 keeps bfSize directly after the two bytes of bfType. The structure is then 14
// bytes, as in a BMP file; natural alignment would make it 16 and shift the fields.
struct BITMAPFILEHEADER { WORD bfType; DWORD bfSize; WORD bfReserved1; WORD bfReserved2; DWORD bfOffBits; };
#pragma pack(pop)
typedef BITMAPINFOHEADER* LPBITMAPINFOHEADER;
typedef BITMAPINFO* LPBITMAPINFO;

// ---------------------------------------------------------------- resources
#define MAKEINTRESOURCEA(i) ((LPSTR)(ULONG_PTR)((WORD)(i)))
// True for an id carried in the pointer's low 16 bits, and for null. Such a name must not be read
// as a string.
#define IS_INTRESOURCE(p) ((((ULONG_PTR)(p)) >> 16) == 0)
#define OBM_CLOSE 32754
#define IDI_APPLICATION MAKEINTRESOURCEA(32512)
#define IDI_HAND MAKEINTRESOURCEA(32513)
#define IDI_QUESTION MAKEINTRESOURCEA(32514)
#define IDI_EXCLAMATION MAKEINTRESOURCEA(32515)
#define IDI_ASTERISK MAKEINTRESOURCEA(32516)
#define IDI_ERROR IDI_HAND
#define IDI_WARNING IDI_EXCLAMATION
#define IDI_INFORMATION IDI_ASTERISK

// ---------------------------------------------------------------- device contexts
HDC CreateDCA(LPCSTR driver, LPCSTR device, LPCSTR port, const void* devMode);
HDC CreateICA(LPCSTR driver, LPCSTR device, LPCSTR port, const void* devMode);
// The new DC starts with a 1 by 1 monochrome bitmap, so select a bitmap of the needed size before
// drawing.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
// Window DCs come from the window manager; here only the screen DC (hwnd NULL) is known.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
int SaveDC(HDC hdc);
// A positive savedDC is a number answered by SaveDC; a negative one counts back, -1 being the
// latest save. States saved after the restored one are dropped.
BOOL RestoreDC(HDC hdc, int savedDC);
int GetDeviceCaps(HDC hdc, int index);

HGDIOBJ GetStockObject(int index);
// Answers the object that was selected before; keep it and select it back before deleting the new
// one. For a region the answer is a region code instead of a handle.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
int GetObjectA(HGDIOBJ object, int size, LPVOID buffer);
#define GetObject GetObjectA
DWORD GetObjectType(HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
BOOL UnrealizeObject(HGDIOBJ object);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetBrushOrgEx(HDC hdc, LPPOINT org);
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC hdc);
COLORREF GetNearestColor(HDC hdc, COLORREF colour);

COLORREF SetTextColor(HDC hdc, COLORREF colour);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF colour);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int rop2);
int GetROP2(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);

// ---------------------------------------------------------------- objects
HPEN CreatePen(int style, int width, COLORREF colour);
HPEN CreatePenIndirect(const LOGPEN* logPen);
HBRUSH CreateSolidBrush(COLORREF colour);
HBRUSH CreateHatchBrush(int hatch, COLORREF colour);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* logBrush);
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// Takes its format from the bitmap selected in a memory DC. With a fresh memory DC the result is
// monochrome, so pass the screen DC for colour.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size);
BOOL SetBitmapDimensionEx(HBITMAP bitmap, int width, int height, LPSIZE old);

// ---------------------------------------------------------------- drawing
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rect);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old);
// Draws from the current position up to but not including (x, y), then makes (x, y) the current
// position.
BOOL LineTo(HDC hdc, int x, int y);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT point);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF colour);
COLORREF GetPixel(HDC hdc, int x, int y);
BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush);

// ---------------------------------------------------------------- coordinates
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
// On each axis, device = (logical - window origin) * viewport extent / window extent + viewport
// origin. With origins 10 and 5 and extents 100 and 200 for window and viewport, logical 60
// becomes 50 * 200 / 100 + 5 = 105.
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT org);
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old);
BOOL GetWindowExtEx(HDC hdc, LPSIZE ext);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT org);
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old);
BOOL GetViewportExtEx(HDC hdc, LPSIZE ext);
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
BOOL LPtoDP(HDC hdc, LPPOINT points, int count);
BOOL DPtoLP(HDC hdc, LPPOINT points, int count);

// ---------------------------------------------------------------- regions and clipping
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
// dst must already be a region, whose contents are replaced; it may also be one of the sources.
// RGN_COPY uses src1 alone.
int CombineRgn(HRGN dst, HRGN src1, HRGN src2, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, LPRECT box);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
// The DC takes a copy, so the caller still owns the region and deletes it. Null removes the
// clipping. The region is in device units, unlike the rectangle of IntersectClipRect.
int SelectClipRgn(HDC hdc, HRGN region);
// Answers 1 when a clip region was copied into the given one, 0 when the DC has none and -1 on
// failure, not the region codes.
int GetClipRgn(HDC hdc, HRGN region);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC hdc, int dx, int dy);
int GetClipBox(HDC hdc, LPRECT box);

// ---------------------------------------------------------------- device-independent bitmaps
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
// With null bits it fills in the header instead of copying pixels, which lets the caller size the
// buffer first. The bitmap must not be selected into a DC during the call.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT startScan, UINT scanLines, LPVOID bits, LPBITMAPINFO info,
              UINT usage);
// Width and height are device pixels and nothing is scaled; StretchDIBits is the call that scales.
int SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int srcX, int srcY, UINT startScan,
                      UINT scanLines, const void* bits, const BITMAPINFO* info, UINT usage);
int StretchDIBits(HDC hdc, int x, int y, int width, int height, int srcX, int srcY, int srcWidth, int srcHeight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);

// ---------------------------------------------------------------- pictures from the resource table
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name);
// The IDI_ icons belong to the system and are loaded with a null instance.
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
BOOL DestroyIcon(HICON icon);

// ---------------------------------------------------------------- the layer's own additions
// Pictures of the program's resources are PNG files compiled into it, registered by name
// (or by MAKEINTRESOURCEA id) before they are loaded.
enum PnPictureKind { PN_PICTURE_BITMAP = 0, PN_PICTURE_ICON = 1, PN_PICTURE_CURSOR = 2 };
// kind is a plain int, so the compiler does not check that it is a PnPictureKind value.
BOOL PnRegisterPicture(int kind, LPCSTR name, const BYTE* png, SIZE_T size, int hotX, int hotY);

// Writes what a DC's surface holds, or a bitmap, to a PNG file at a host path (UTF-8).
BOOL PnSaveDCToPng(HDC hdc, const char* hostPath);
BOOL PnSaveBitmapToPng(HBITMAP bitmap, const char* hostPath);
