#pragma once
// Packed device-independent bitmaps (a BITMAPINFOHEADER, its colour table, then the pixel bits,
// contiguous: the layout of CF_DIB) and the global memory blocks pictures travel in.

#include "platform/win32/Gdi.h"
#include "platform/win32/GlobalMemory.h"

#include <cstddef>

constexpr size_t DibInfoHeaderSize = 40;
constexpr size_t DibCoreHeaderSize = 12;

// The header's fields, read byte by byte (packed DIBs come from files and other programs, and
// the memory they sit in need not be aligned).
BITMAPINFOHEADER ReadDibHeader(const BYTE* dib);
void WriteDibHeader(const BITMAPINFOHEADER& header, BYTE* dib);

// biClrUsed when non-zero, else 2, 16 or 256 for 1, 4 and 8 bits per pixel, else 0.
DWORD DibDefaultColours(const BITMAPINFOHEADER& header);
// Bytes of the colour table; for a core header the count comes from its bit count and the
// entries are 3 bytes.
size_t DibColourTableSize(const BYTE* dib);
// A copy of the header with biSizeImage computed when it is 0 and biClrUsed made explicit.
BITMAPINFOHEADER CopyDibHeader(const BYTE* dib);
// Rows of (bits × width) bits, padded to 32 bits, times |height|; 64-bit so that no header wraps it.
unsigned long long DibImageBytes(LONG width, LONG height, WORD bitCount);

// The packed DIB in `size` bytes is one this program can draw: a 40-byte (or longer) header
// that fits, one plane, a known bit count, width above 0, height not 0, uncompressed bits,
// and header, colour table and image all inside the bytes.
bool IsSoundPackedDib(const BYTE* dib, size_t size);
// A packed DIB with a core header as the same picture with a 40-byte header and 4-byte
// colour entries; false when it is not a sound core-header DIB or memory runs out.
bool ConvertCoreDib(const BYTE* dib, size_t size, BYTE** converted, size_t* convertedSize);

// Size in document units: through the pels-per-metre fields when both are set, else the
// pixels through the screen mapping.
void DibNaturalSize(const BITMAPINFOHEADER& header, int* width, int* height);
void DibNaturalSizeOfHandle(HGLOBAL dib, int* width, int* height);

int StretchPackedDib(HDC dc, const RECT& destination, const BYTE* dib, const RECT& source, DWORD rop);
int SetPackedDibToDevice(HDC dc, int x, int y, int width, int height, const BYTE* dib, int sourceX, int sourceY);

// A new movable global packed DIB of a device-dependent bitmap; none on failure.
HGLOBAL BitmapToPackedDib(HBITMAP bitmap);
// A device-dependent bitmap in the screen's format; none when the block cannot be locked or
// holds no sound DIB.
HBITMAP PackedDibToBitmap(HGLOBAL dib);
// A zero-initialised movable copy of the same size; none when out of memory.
HGLOBAL DuplicateGlobalBlock(HGLOBAL handle);
