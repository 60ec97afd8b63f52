#pragma once
// PLACEHOLDER until document windows are built: the calls the document model makes on its
// windows. A document has no window yet, so none of them is reached.

class EditController;
class Page;

class DocumentWindow
{
public:
    DocumentWindow* NextWindow() const { return nullptr; }
    void ForgetPage(Page*) {}
    void UpdateVisiblePages() {}
    void UpdateScrollBars() {}
    // Whether the window shows any page after its visible pages were recomputed.
    bool HasVisiblePage() const { return true; }
    // Scrolls to the window's current origin again.
    void ScrollToOrigin() {}
    void InvalidatePageRect(Page*) {}
    // The page the window shows at its caret or top.
    Page* GetCurrentPage() const { return nullptr; }
    EditController* GetEditController() const { return nullptr; }
    void InvalidateAll() {}
};

// The active document window; there is none yet.
inline DocumentWindow* CurrentDocumentWindow = nullptr;

// The caret of the current window follows a change of the text; there is no window yet.
inline void RefreshCurrentCaret() {}

// The IME's composition window follows the caret of the current window; there is no window yet.
inline void UpdateCurrentImeWindow() {}
