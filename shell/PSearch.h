#pragma once
// The modeless search box and, with it, the program-wide search state: the last search text and
// the direction and all flags that the document's search commands read. The window is made the
// first time the box is shown and afterwards only hidden, so its controls keep their state.

#include "shell/DialogBase.h"

class PSearch : public ModelessDialog
{
public:
    // With the terminating 0; the text itself is at most one byte less.
    static constexpr int TextCapacity = 255;

    PSearch();

    using WindowObject::Show;
    void Show();
    // The current text, cut at a whole character; the history gets the text as given. Updates the
    // box's combo box when the window exists. No text leaves an empty current text.
    void SetText(const char* text);
    // The combo box's text becomes the current text; OK is enabled only for a text.
    void UpdateOk();
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    const char* GetText() const { return text_; }
    bool IsBackward() const { return backward_ != 0; }
    bool IsAll() const { return all_ != 0; }

private:
    void SelectHistoryItem();

    char text_[TextCapacity] = {};
    uint8_t backward_ = 0;
    uint8_t all_ = 0;
};

constexpr int SearchTextCombo = 1120;
constexpr int SearchBackwardCheck = 1130;
constexpr int SearchAllCheck = 1140;

// The one search box, made by the application's start-up and deleted at its end.
extern PSearch* PSearchObject;
