#pragma once
// PLACEHOLDER until document windows are built: the calls the document model and the commands
// make on a document window. A window object holds its document, its editor, the flag of a held
// mouse button, its view of the pages and the pages it shows. It is not yet an MDI child: the
// window framework gives it none, so a test hands it a plain window to paint into
// (`AttachWindow`). Tests make one and set it current.
#include "foundation/IntRect.h"
#include "platform/win32/Types.h"
#include "shell/WindowViewMapping.h"

class Document;
class EditController;
class Page;
class PageFrame;
class TextLine;
class TextPos;

class DocumentWindow
{
public:
    DocumentWindow() = default;
    // A window on the document, with its editor's caret at the start of the first main flow; it
    // joins the document's window list.
    explicit DocumentWindow(Document* document);
    ~DocumentWindow();
    DocumentWindow(const DocumentWindow&) = delete;
    DocumentWindow& operator=(const DocumentWindow&) = delete;

    DocumentWindow* NextWindow() const { return nextWindow_; }
    void SetNextWindow(DocumentWindow* window) { nextWindow_ = window; }
    void ForgetPage(Page* page);
    void UpdateScrollBars() {}
    // Whether the window shows any page after its visible pages were recomputed.
    bool HasVisiblePage() const { return true; }
    // Scrolls to the window's current origin again.
    void ScrollToOrigin() {}
    // The page the window shows at its caret or top.
    Page* GetCurrentPage();
    void SetCurrentPage(Page* page) { currentPage_ = page; }
    Document* GetDocument() const { return document_; }
    EditController* GetEditController() const { return editor_; }

    bool IsMouseButtonHeld() const { return mouseButtonHeld_; }
    void SetMouseButtonHeld(bool held) { mouseButtonHeld_ = held; }

    // The commands the router leaves to the window: all go on to the editor.
    int HandleCommand(int id, int code, LPARAM argument);
    // A system command for the window; there is no window to receive it.
    void SendSystemCommand(WPARAM wParam, LPARAM lParam) { (void)wParam, (void)lParam; }

    // ---- the view
    // The window this object paints into and invalidates; the view's size follows its client.
    void AttachWindow(HWND hwnd);
    HWND GetHandle() const { return hwnd_; }
    WindowViewMapping* GetView() { return &view_; }
    int GetZoom() const { return zoom_; }
    // The view's zoom and client size in document units; the visible pages follow.
    void ApplyZoom(int percent);
    // The document point shown at the client's top-left corner.
    void SetOrigin(int x, int y);
    int GetViewWidth() const { return viewWidth_; }
    int GetViewHeight() const { return viewHeight_; }
    // Origin to origin + view size, document units.
    IntRect GetVisibleRect() const;
    bool IsPageVisible(Page* page);
    void UpdateVisiblePages();
    void RecomputeVisiblePages();
    Page* GetFirstVisiblePage() const { return firstVisiblePage_; }
    // None when the last page is visible.
    Page* GetAfterLastVisiblePage() const { return afterLastVisiblePage_; }
    // WM_PAINT: the pages through the shared off-screen bitmap.
    void Paint();

    // ---- hit testing
    // The page under a document point among the visible pages: the page itself when its own
    // rectangle holds the point, else its paper page.
    Page* GetPageAt(POINT point);
    // A new position for the point, or none; scope limits the search to the scope's flow.
    TextPos* HitTest(POINT point, const TextPos* scope, PageFrame** outFrame);
    Page* GetInnermostPageAt(POINT point);

    // ---- invalidation, never erasing
    void InvalidateDocRect(const IntRect& rect);
    void InvalidatePageRect(Page* page);
    // The view area of the text between the two positions, band by band of lines.
    void InvalidateRange(const TextPos* a, const TextPos* b);
    void InvalidateHighlightedFrames(Page* page);
    // what 0: whole pages; 1: only the highlighted frames.
    void InvalidateLayout(class Layout* layout, int what);
    void InvalidateLayoutPages(class Layout* layout) { InvalidateLayout(layout, 0); }
    void InvalidateLayoutHighlights(class Layout* layout) { InvalidateLayout(layout, 1); }
    void InvalidateAll();

private:
    void InvalidateLineBands(PageFrame* frame, TextLine* first, TextLine* last);

    Document* document_ = nullptr;
    EditController* editor_ = nullptr;
    bool mouseButtonHeld_ = false;
    DocumentWindow* nextWindow_ = nullptr;
    HWND hwnd_ = nullptr;
    WindowViewMapping view_;
    Page* firstVisiblePage_ = nullptr;
    Page* afterLastVisiblePage_ = nullptr;
    Page* currentPage_ = nullptr;
    int viewWidth_ = 0;
    int viewHeight_ = 0;
    int zoom_ = 100;
};

// The active document window; none unless one was made current.
inline DocumentWindow* CurrentDocumentWindow = nullptr;
// Set while the current window paints, so that selections and selected frames show only there.
inline bool PaintingCurrentWindow = false;

// The caret of the current window follows a change of the text; there is no caret yet.
inline void RefreshCurrentCaret() {}

// The IME's composition window follows the caret of the current window; there is no window yet.
inline void UpdateCurrentImeWindow() {}
