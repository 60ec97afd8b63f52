/*
 * Holds the one derivation table, refreshes effective sets after a style changes and checks
 * derivation kinds.
 */
#include "foundation/DerivTable.h"

#include "foundation/AttributeAccess.h"

DerivTable TheDerivTable;

const char DerivationsFullMessage[] = "文字や段落の属性の組み合わせが上限に達したため、この変更はできません。";

void DerivTable::RederiveStyle(int style)
{
    ForEach(
        [](DerivEntry* entry, int, void* data) {
            if (entry->style == *static_cast<int*>(data))
                entry->ComputeEffective();
        },
        &style);
}

bool DerivTable::CheckKind(int derivation, int kind)
{
    if (!IsDerivationOfKind(derivation, kind))
        return false;
    // Only a success is remembered; a failed check leaves the previous answer in place.
    checkedDerivation_ = derivation;
    checkedKind_ = kind;
    return true;
}
