#include "shell/SearchState.h"

SearchState* GetSearchState()
{
    return nullptr;
}
