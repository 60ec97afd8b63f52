/*
 * Computes at compile time the table that CodeKindOf indexes with a code's high byte.
 * KindOfHighByte holds the ranges; high bytes 0x02-0x0F and 0x20-0x7F give CodeKindNone.
 */
#include "foundation/CharCode.h"

namespace {
constexpr int KindOfHighByte(int high) {
  if (high == 0x00) return CodeKindSingleByte;
  if (high == 0x01) return CodeKindHalfWidth;
  if (high >= 0x10 && high <= 0x1F) return CodeKindObject;
  if (high >= 0x80) return CodeKindDoubleByte;
  return CodeKindNone;
}

struct KindTable {
  int kinds[256];
  constexpr KindTable() : kinds() {
    for (int high = 0; high < 256; ++high) kinds[high] = KindOfHighByte(high);
  }
};
constexpr KindTable BuiltKinds;
}  // namespace

// A plain array cannot be initialised from another array, so the macros spell out the elements in
// index order, four times 64.
const int CodeKindTable[256] = {
#define PN_K(i) BuiltKinds.kinds[i]
#define PN_K8(i) PN_K(i), PN_K(i + 1), PN_K(i + 2), PN_K(i + 3), PN_K(i + 4), PN_K(i + 5), PN_K(i + 6), PN_K(i + 7)
#define PN_K64(i) PN_K8(i), PN_K8(i + 8), PN_K8(i + 16), PN_K8(i + 24), PN_K8(i + 32), PN_K8(i + 40), PN_K8(i + 48), PN_K8(i + 56)
    PN_K64(0), PN_K64(64), PN_K64(128), PN_K64(192)
#undef PN_K64
#undef PN_K8
#undef PN_K
};
