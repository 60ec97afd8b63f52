#pragma once
// PLACEHOLDER until the search dialog is built: the program-wide search state that the dialog
// will own: the last search text, the direction and the all flag. No dialog shows it, and the
// search history is not kept yet.

class SearchState
{
public:
    static constexpr int TextCapacity = 256;

    const char* GetText() const { return text_; }
    bool IsBackward() const { return backward_; }
    bool IsAll() const { return all_; }
    // The text the last search used; a longer one is cut at a whole character.
    void SetText(const char* text);
    void SetBackward(bool backward) { backward_ = backward; }
    void SetAll(bool all) { all_ = all; }

private:
    char text_[TextCapacity] = {};
    bool backward_ = false;
    bool all_ = false;
};

// The one search state.
SearchState* GetSearchState();
