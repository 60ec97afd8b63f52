#pragma once
// The program-wide table of line kinds and the standard line kinds made at start-up.

#include "foundation/BaseTable.h"
#include "foundation/BorderEntry.h"

class BaseBorderTable : public BaseTable<BorderEntry>
{
public:
    BaseBorderTable() : BaseTable<BorderEntry>("BaseBorderTable") {}
};

class BorderTable : public BaseBorderTable
{
public:
    void ResetMarks() override { BaseBorderTable::ResetMarks(); }

    void CreateStandardLineKinds();
};

extern BorderTable TheBorderTable;

extern int UnderlineLineKind; // below: char-underline
extern int BoxLineKind;       // all four sides: para-boxline
extern int PlainLineKind;     // no position
extern int CentredLineKind;   // centred on its position
