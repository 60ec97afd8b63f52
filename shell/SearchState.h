#pragma once
// PLACEHOLDER until the search dialog is built: the program-wide search state. The dialog that
// owns it does not exist yet, so there is no state and no search text.

class SearchState
{
public:
    const char* GetText() const { return ""; }
    bool IsBackward() const { return false; }
    bool IsAll() const { return false; }
};

// The one search state; null while the search dialog has not been made.
SearchState* GetSearchState();
