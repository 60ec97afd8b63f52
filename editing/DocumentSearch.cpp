// PLACEHOLDER until search is built: the document's search commands. Without a window there is
// no selection to put a match into, so a search does nothing.
#include "document/Document.h"

#include "editing/CommandRouter.h"
#include "shell/SearchState.h"

void Document::Search(const char* text, bool backward, bool all)
{
    (void)text;
    (void)backward;
    (void)all;
}

int Document::SearchAgain(bool isQuery, bool backward)
{
    SearchState* state = GetSearchState();
    if (!state || state->GetText()[0] == 0)
        return RefuseCommand(isQuery);
    if (!isQuery)
        Search(state->GetText(), backward, false);
    return 0;
}
