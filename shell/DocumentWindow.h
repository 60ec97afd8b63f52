#pragma once
// PLACEHOLDER until document windows are built: the calls the document model and the commands
// make on a document window. A window object holds its document, its editor and the flag of a
// held mouse button, but there is no window on the screen: it paints, scrolls and shows no caret,
// and a document's window list never holds one. Tests make one and set it current.
#include "platform/win32/Types.h"

class Document;
class EditController;
class Page;
class TextFlow;
class TextPos;

class DocumentWindow
{
public:
    DocumentWindow() = default;
    // A window on the document, with its editor's caret at the start of the first main flow.
    explicit DocumentWindow(Document* document);
    ~DocumentWindow();
    DocumentWindow(const DocumentWindow&) = delete;
    DocumentWindow& operator=(const DocumentWindow&) = delete;

    DocumentWindow* NextWindow() const { return nullptr; }
    void ForgetPage(Page*) {}
    void UpdateVisiblePages() {}
    void UpdateScrollBars() {}
    // Whether the window shows any page after its visible pages were recomputed.
    bool HasVisiblePage() const { return true; }
    // Scrolls to the window's current origin again.
    void ScrollToOrigin() {}
    void InvalidatePageRect(Page*) {}
    // The text between the two positions is to be repainted; nothing is shown yet.
    void InvalidateRange(const TextPos*, const TextPos*) {}
    // The caret is shown, or scrolled into view; nothing is on the screen yet.
    void ShowCaret() {}
    void ScrollCaretIntoView() {}
    void ScrollToPage(Page*) {}
    // The displayed number of the caret's page (the first page number when it has none), and
    // the caret's flow.
    int GetCaretPageNumber() const;
    TextFlow* GetCaretFlow() const;
    // The page the window shows at its caret or top.
    Page* GetCurrentPage() const { return nullptr; }
    // The page commands' choice of the window's page; there is no view to follow it yet.
    void SetCurrentPage(Page*) {}
    // The page holding the caret; none when the caret's text is on no page.
    Page* GetCaretBodyPage() const;
    // The window shows no pages yet.
    Page* GetFirstVisiblePage() const { return nullptr; }
    // Scrolls so that the document point is at the top-left corner; nothing is shown yet.
    void ScrollTo(int x, int y) { (void)x, (void)y; }
    Document* GetDocument() const { return document_; }
    // There is no window on the screen yet.
    HWND GetHwnd() const { return nullptr; }
    // The IME composition window is put at the caret; there is no caret yet.
    void UpdateImeWindow() {}
    EditController* GetEditController() const { return editor_; }
    void InvalidateAll() {}

    bool IsMouseButtonHeld() const { return mouseButtonHeld_; }
    void SetMouseButtonHeld(bool held) { mouseButtonHeld_ = held; }

    // The commands the router leaves to the window: all go on to the editor.
    int HandleCommand(int id, int code, LPARAM argument);
    // A system command for the window; there is no window to receive it.
    void SendSystemCommand(WPARAM wParam, LPARAM lParam) { (void)wParam, (void)lParam; }

private:
    Document* document_ = nullptr;
    EditController* editor_ = nullptr;
    bool mouseButtonHeld_ = false;
};

// The active document window; none unless one was made current.
inline DocumentWindow* CurrentDocumentWindow = nullptr;

// The caret of the current window follows a change of the text; there is no caret yet.
inline void RefreshCurrentCaret() {}
// The current window scrolls so that its caret shows; there is no caret yet.
inline void ScrollToCurrentCaret() {}
// The IME's composition window follows the caret of the current window; there is no window yet.
inline void UpdateCurrentImeWindow() {}
