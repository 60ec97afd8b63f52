#pragma once
// The search state as the document's search commands see it: the search box itself.

#include "shell/PSearch.h"

using SearchState = PSearch;

// The one search box; made here when start-up has not made it yet, so the search commands and
// their tests always find the state.
SearchState* GetSearchState();
