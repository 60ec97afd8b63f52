#pragma once
// The program-wide table of styles.

#include "foundation/BaseTable.h"
#include "foundation/StyleEntry.h"

class BaseStyleTable : public BaseTable<StyleEntry>
{
public:
    BaseStyleTable() : BaseTable<StyleEntry>("BaseStyleTable") {}
};

class StyleTable : public BaseStyleTable
{
public:
    void ResetMarks() override { BaseStyleTable::ResetMarks(); }

    // The lowest index of that name and kind (hidden ones only when asked), 0 when none.
    int FindByName(const char* name, int kind, bool includeHidden);
    // Undo and redo of a style definition.
    void HideStyle(int style);
    void UnhideStyle(int style);
};

extern StyleTable TheStyleTable;
