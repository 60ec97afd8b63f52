#pragma once
// The program-wide table of attribute sets and the four sets made at start-up.

#include "foundation/AttsEntry.h"
#include "foundation/BaseTable.h"

class BaseAttsTable : public BaseTable<AttsEntry>
{
public:
    BaseAttsTable() : BaseTable<AttsEntry>("BaseAttsTable") {}
};

class AttsTable : public BaseAttsTable
{
public:
    void ResetMarks() override { BaseAttsTable::ResetMarks(); }

    // Makes the standard and the empty character and paragraph sets; once, at start-up.
    void CreateStandardSets();
};

extern AttsTable TheAttsTable;

extern int StandardCharAtts;
extern int StandardParaAtts;
extern int EmptyCharAtts;
extern int EmptyParaAtts;

constexpr LONG StandardCharSize = 12;
constexpr LONG StandardTabWidth = 213; // 15.0 mm

// The setting default-font-size, written into the standard character set in place.
void SetDefaultCharSize(int size);
