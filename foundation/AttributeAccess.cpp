#include "foundation/AttributeAccess.h"

LONG GetDerivValue(WORD, int) { return 0; }
WORD GetDerivStyle(WORD) { return 0; }
WORD GetEmptyDeriv(bool) { return 0; }
WORD ClearParaPlacement(WORD derivation) { return derivation; }
void MarkDerivUsed(WORD) {}
