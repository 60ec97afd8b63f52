#include "foundation/DerivTable.h"

DerivTable TheDerivTable;

void DerivTable::RederiveStyle(int style)
{
    ForEach(
        [](DerivEntry* entry, int, void* data) {
            if (entry->style == *static_cast<int*>(data))
                entry->ComputeEffective();
        },
        &style);
}
