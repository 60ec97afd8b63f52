/*
 * Adding looks the item up first; index 0 means absent.
 */
#include "foundation/PointerSet.h"

void PointerSet::Add(void* item)
{
    if (IndexOf(item) == 0)
        Append(item);
}
