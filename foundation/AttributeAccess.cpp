#include "foundation/AttributeAccess.h"

#include "foundation/ContentStream.h"

LONG GetDerivValue(WORD, int) { return 0; }
WORD GetDerivStyle(WORD) { return 0; }
WORD GetEmptyDeriv(bool) { return 0; }
WORD ClearParaPlacement(WORD derivation) { return derivation; }
void MarkDerivUsed(WORD) {}

// Until the derivation table can write its entries inline, a reference is its plain index.
void WriteDerivRef(ContentStream* stream, WORD derivation) { stream->WriteUnsigned(derivation); }
WORD ReadDerivRef(ContentStream* stream) { return stream->ReadUInt16(); }
