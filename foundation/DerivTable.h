#pragma once
// The program-wide table of derivations. Text keeps a derivation index in the 14 low bits of its
// attribute words, so the table stops below 16384.

#include "foundation/BaseTable.h"
#include "foundation/DerivEntry.h"

constexpr int MaxDerivIndex = 16383;

class BaseDerivTable : public BaseTable<DerivEntry>
{
public:
    BaseDerivTable() : BaseTable<DerivEntry>("BaseDerivTable", MaxDerivIndex) {}
};

class DerivTable : public BaseDerivTable
{
public:
    // An edit that needs a derivation beyond the limit is taken back and the user told why
    // (UndoHistory::EndGroup), so the full table is no internal error.
    DerivTable() { LeaveFullToCallers(); }

    void ResetMarks() override { BaseDerivTable::ResetMarks(); }

    // Recomputes the effective set of every derivation of the style.
    void RederiveStyle(int style);
};

extern DerivTable TheDerivTable;

// Shown when an edit needed more attribute combinations than text can refer to.
extern const char DerivationsFullMessage[];
