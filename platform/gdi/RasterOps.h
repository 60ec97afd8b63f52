#pragma once
// The binary (pen/brush with destination) and ternary (pattern, source, destination) raster
// operations as pixel loops over 32-bit rows. Each operation works on all bits of the pixel,
// as Win32 does on a true-colour surface; the unused top byte is kept clear.

#include <cstdint>

namespace pn::gdi {

// R2_* code (1..16) applied to n destination pixels with a per-pixel source.
void ApplyRop2(int rop2, uint32_t* dst, const uint32_t* src, int n);
// The same with one source pixel for the whole run.
void ApplyRop2Solid(int rop2, uint32_t* dst, uint32_t src, int n);

// Ternary operation code (the high word's low byte of a ROP like SRCCOPY).
inline uint8_t Rop3Code(uint32_t rop) { return uint8_t(rop >> 16); }
inline bool Rop3UsesPattern(uint8_t code) { return ((code >> 4) ^ code) & 0x0F; }
inline bool Rop3UsesSource(uint8_t code) { return ((code >> 2) ^ code) & 0x33; }

// pat and src may be null when the operation does not use them; pat null with
// patSolid used as the pattern pixel otherwise.
void ApplyRop3(uint8_t code, uint32_t* dst, const uint32_t* src, const uint32_t* pat, uint32_t patSolid, int n);

// The 4-bit truth table of a binary operation, as a ternary code with pattern as the pen.
inline uint8_t Rop3FromRop2(int rop2)
{
    // R2 truth table t (bit P*2+D) widened to a ternary table (bit P*4+S*2+D) that ignores S.
    unsigned t = unsigned(rop2 - 1) & 0xF;
    uint8_t code = 0;
    for (int i = 0; i < 8; ++i) {
        int p = (i >> 2) & 1, d = i & 1;
        if ((t >> (p * 2 + d)) & 1) code |= uint8_t(1u << i);
    }
    return code;
}

}  // namespace pn::gdi
