#pragma once
// The functional interface through which the program reads and changes attributes: entries by
// index, values of derivations, fonts of runs, derivations with changed values, styles, streamed
// derivation references, and the start-up and device-change steps of the attribute tables.

#include "foundation/AttsEntry.h"
#include "foundation/CharCode.h"
#include "foundation/DerivEntry.h"

class ContentStream;
class CachedFont;
struct BorderEntry;
struct Bookmark;
struct FontEntry;
struct StyleEntry;

AttsEntry* GetAttsEntry(int index);
BorderEntry* GetBorderEntry(int index);
DerivEntry* GetDerivEntry(int index);
FontEntry* GetFontEntry(int index);
StyleEntry* GetStyleEntry(int index);
Bookmark* GetMarkEntry(int index);

// Values of a derivation's effective set.
const LONG* GetDerivValues(WORD derivation);
LONG GetDerivValue(WORD derivation, int n);
// Fills in the value of every pair of a list that ends with attribute 0.
void GetDerivValueList(WORD derivation, AttrPair* list);
WORD GetDerivStyle(WORD derivation);
// Slot 0 for codes below 0x100, slot 1 from 0x100.
CachedFont* GetDerivFont(WORD derivation, int slot, bool vertical);
WORD GetEmptyDeriv(bool isCharacter);

WORD SetDerivValues(WORD derivation, AttrPair* pairs);
WORD SetDerivValue(WORD derivation, int n, LONG value);
// Style s over the own set; style 0 drops the style and keeps the own set.
WORD ApplyStyleToDeriv(WORD derivation, int style);
WORD StripDerivOwnAtts(WORD derivation);
// For the second half of a split paragraph: only a placement of 1 is kept.
WORD ClearParaPlacement(WORD derivation);

LONG GetStyleValue(int style, int n);
const char* GetStyleName(int style);
int GetStyleKind(int style);
int DefineStyle(const char* name, WORD derivation, int kind);
int DefineCharStyle(const char* name, WORD derivation);
int DefineParaStyle(const char* name, WORD derivation);
// The style's set becomes the derivation's own set filled from its current style.
int SetStyleAttsFromDeriv(int style, WORD derivation);
int RedefineCharStyle(int style, WORD derivation);
int RedefineParaStyle(int style, WORD derivation);

// The kind of the attribute set the index names, 0 when it names none; never reports.
int AttsKindOf(int atts);
// Whether the index names a derivation whose own set is of the kind; never reports.
bool IsDerivationOfKind(int derivation, int kind);

void WriteDerivRef(ContentStream* stream, WORD derivation);
// A reference to a derivation of the kind (a character's or a paragraph's); anything else, an
// absent reference included, is stream error 18 and reads as 0.
WORD ReadDerivRef(ContentStream* stream, int kind);

void MarkDerivUsed(WORD derivation);
// Marks every style, so that the fonts and sets only styles use survive a sweep.
void MarkAllStylesUsed();

// Points; the list of steps ends with 0.
extern const int CharSizeSteps[];
int StepCharSize(int size, int direction);

void CreateStandardEntries();
void RederiveAll();
