#pragma once
// The memo of a document, edited in a box of its own. Enter makes a line break in the memo; only
// a click on OK ends the box with the new text.

#include "shell/DialogBase.h"

class MemoDialog : public StdDialog
{
public:
    MemoDialog(LPCSTR templateName);
    ~MemoDialog() override;

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The text shown on opening, and after OK the edited text; null when none.
    virtual const char* GetText() const { return text_; }
    // The caller keeps the text it gives.
    virtual void SetText(const char* text);
    bool HasText() const { return hasText_; }
    // The edited text after OK; the caller frees it with FreeBlock. Null when the box held none.
    char* TakeText();

private:
    void ReleaseOwnText();

    const char* text_ = nullptr;
    char* ownText_ = nullptr;
    bool hasText_ = false;
};

// The memo dialog on the template "MemoEdit", opened with the memo as it is.
class MemoEdit : public MemoDialog
{
public:
    explicit MemoEdit(const char* memo);
};

constexpr int MemoEditItem = 9;
constexpr int MemoTypedLimit = 10000;

LRESULT MemoEditSubclassCallback(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
