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

    void ResetMarks() override
    {
        BaseDerivTable::ResetMarks();
        checkedDerivation_ = 0;
    }

    // Whether the derivation names an attribute set of the kind. Text names one derivation for
    // character after character, so the last one found of its kind in the stream being read is
    // remembered; an entry keeps its kind for as long as it lives.
    bool IsOfKind(int derivation, int kind)
    {
        return (derivation == checkedDerivation_ && kind == checkedKind_ && derivation != 0) ||
               CheckKind(derivation, kind);
    }

    // Recomputes the effective set of every derivation of the style.
    void RederiveStyle(int style);

private:
    bool CheckKind(int derivation, int kind);

    int checkedDerivation_ = 0;
    int checkedKind_ = 0;
};

extern DerivTable TheDerivTable;

// Shown when an edit needed more attribute combinations than text can refer to.
extern const char DerivationsFullMessage[];
