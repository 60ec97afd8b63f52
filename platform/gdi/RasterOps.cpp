/*
 * Applies raster operations to rows of 32-bit pixels, combining pattern, source and destination
 * bit by bit. ApplyRop3 does the work: it picks a direct loop for common codes and falls back on
 * evaluating the code's truth table. The two binary entry points translate their code to a ternary
 * one and pass the pen as the pattern.
 */
#include "platform/gdi/RasterOps.h"

#include <algorithm>
#include <cstring>

namespace pn::gdi {

namespace {

// Inverting operations set the unused top byte; this mask clears it again.
constexpr uint32_t kMask = 0x00FFFFFF;

// Bit i of the code is the result for the inputs P, S and D spelled by i as P*4 + S*2 + D. Each
// set bit adds its combination to the result: 0xCC has bits 2, 3, 6 and 7, the four where S is 1,
// and so yields the source.
uint32_t GenericRop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d)
{
    uint32_t r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!((code >> i) & 1)) continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r & kMask;
}

// The null tests stand outside the loops, so they run once per row and not per pixel. A missing
// source reads as 0, a missing pattern as patSolid.
template <class Op> void Loop(uint32_t* dst, const uint32_t* src, const uint32_t* pat, uint32_t patSolid, int n, Op op)
{
    if (pat) {
        if (src)
            for (int i = 0; i < n; ++i) dst[i] = op(pat[i], src[i], dst[i]) & kMask;
        else
            for (int i = 0; i < n; ++i) dst[i] = op(pat[i], 0u, dst[i]) & kMask;
    } else {
        if (src)
            for (int i = 0; i < n; ++i) dst[i] = op(patSolid, src[i], dst[i]) & kMask;
        else
            for (int i = 0; i < n; ++i) dst[i] = op(patSolid, 0u, dst[i]) & kMask;
    }
}

}  // namespace

void ApplyRop3(uint8_t code, uint32_t* dst, const uint32_t* src, const uint32_t* pat, uint32_t patSolid, int n)
{
    // A negative count would turn into a huge size in the copies below.
    if (n <= 0) return;
    switch (code) {
    case 0xCC:  // SRCCOPY
        // Source and destination may overlap when a row is copied within itself, which memcpy does
        // not allow.
        if (src) std::memmove(dst, src, size_t(n) * 4);
        return;
    case 0xF0:  // PATCOPY
        if (pat)
            std::memcpy(dst, pat, size_t(n) * 4);
        else
            std::fill_n(dst, n, patSolid);
        return;
    case 0x00: std::fill_n(dst, n, 0u); return;        // BLACKNESS
    case 0xFF: std::fill_n(dst, n, kMask); return;     // WHITENESS
    case 0xAA: return;                                 // destination unchanged
    case 0x55: Loop(dst, nullptr, nullptr, 0, n, [](uint32_t, uint32_t, uint32_t d) { return ~d; }); return;
    case 0x88: Loop(dst, src, nullptr, 0, n, [](uint32_t, uint32_t s, uint32_t d) { return s & d; }); return;
    case 0xEE: Loop(dst, src, nullptr, 0, n, [](uint32_t, uint32_t s, uint32_t d) { return s | d; }); return;
    case 0x66: Loop(dst, src, nullptr, 0, n, [](uint32_t, uint32_t s, uint32_t d) { return s ^ d; }); return;
    case 0x33: Loop(dst, src, nullptr, 0, n, [](uint32_t, uint32_t s, uint32_t) { return ~s; }); return;
    case 0x44: Loop(dst, src, nullptr, 0, n, [](uint32_t, uint32_t s, uint32_t d) { return s & ~d; }); return;
    case 0x11: Loop(dst, src, nullptr, 0, n, [](uint32_t, uint32_t s, uint32_t d) { return ~(s | d); }); return;
    case 0xBB: Loop(dst, src, nullptr, 0, n, [](uint32_t, uint32_t s, uint32_t d) { return ~s | d; }); return;
    case 0x5A: Loop(dst, nullptr, pat, patSolid, n, [](uint32_t p, uint32_t, uint32_t d) { return p ^ d; }); return;
    case 0xA0: Loop(dst, nullptr, pat, patSolid, n, [](uint32_t p, uint32_t, uint32_t d) { return p & d; }); return;
    case 0xFA: Loop(dst, nullptr, pat, patSolid, n, [](uint32_t p, uint32_t, uint32_t d) { return p | d; }); return;
    case 0xA5: Loop(dst, nullptr, pat, patSolid, n, [](uint32_t p, uint32_t, uint32_t d) { return ~(p ^ d); }); return;
    case 0x0F: Loop(dst, nullptr, pat, patSolid, n, [](uint32_t p, uint32_t, uint32_t) { return ~p; }); return;
    case 0xC0: Loop(dst, src, pat, patSolid, n, [](uint32_t p, uint32_t s, uint32_t) { return p & s; }); return;
    case 0xFB: Loop(dst, src, pat, patSolid, n, [](uint32_t p, uint32_t s, uint32_t d) { return p | ~s | d; }); return;
    default:
        // Gives the same result as a dedicated case would, just more slowly. A new case must match
        // its table: 0x44 has bits 2 and 6, where S is 1 and D is 0, hence s & ~d.
        Loop(dst, src, pat, patSolid, n, [code](uint32_t p, uint32_t s, uint32_t d) { return GenericRop3(code, p, s, d); });
    }
}

void ApplyRop2(int rop2, uint32_t* dst, const uint32_t* src, int n)
{
    // The pen goes in as the pattern: code 13 becomes 0xF0, a plain copy of it, and code 7 becomes
    // 0x5A, pen xor destination.
    ApplyRop3(Rop3FromRop2(rop2), dst, nullptr, src, 0, n);
}

void ApplyRop2Solid(int rop2, uint32_t* dst, uint32_t src, int n)
{
    ApplyRop3(Rop3FromRop2(rop2), dst, nullptr, nullptr, src, n);
}

}  // namespace pn::gdi
