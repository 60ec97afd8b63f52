/*
 * Hands out the shared search box, creating it when first needed.
 */
#include "shell/SearchState.h"

SearchState* GetSearchState()
{
    if (PSearchObject == nullptr)
        PSearchObject = new PSearch;
    return PSearchObject;
}
