#pragma once
// PLACEHOLDER until the attribute tables are built: no derivation has values or a style yet,
// derivation references travel as plain indices and nothing is marked.
#include "foundation/CharCode.h"

class ContentStream;

// A value that an attribute set leaves open.
const LONG AttrUnspecified = -32768;

LONG GetDerivValue(WORD derivation, int n);
WORD GetDerivStyle(WORD derivation);
WORD GetEmptyDeriv(bool isCharacter);
WORD ClearParaPlacement(WORD derivation);
void MarkDerivUsed(WORD derivation);
void WriteDerivRef(ContentStream* stream, WORD derivation);
WORD ReadDerivRef(ContentStream* stream);
