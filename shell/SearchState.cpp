#include "shell/SearchState.h"

#include "foundation/SjisText.h"

void SearchState::SetText(const char* text)
{
    CopyBoundedSjis(text_, text ? text : "", TextCapacity);
}

SearchState* GetSearchState()
{
    static SearchState state;
    return &state;
}
