#pragma once
// A document window: an MDI child of the class "PN30DOCUMENT" that shows its document's pages at
// a zoom, scrolled to an origin, owns the window's editor, keeps the caret in view, passes the
// mouse to the current mouse mode and stores its arrangement and its editor in the chunk 'dw'.
// A window made on a document alone (tests) has no MDI child and is in no list; a test may hand
// it a plain window to paint into (`AttachWindow`).
#include <cstdint>

#include "foundation/IntRect.h"
#include "platform/win32/Types.h"
#include "shell/MdiChildWindow.h"
#include "shell/WindowViewMapping.h"

class Document;
class EditController;
class Page;
class PageFrame;
class TextLine;
class TextFlow;
class TextPos;
class RecordStream;
class WindowList;

class DocumentWindow : public MdiChildWindow
{
public:
    static constexpr uint16_t ChunkTag = 0x6477; // 'dw'
    enum ShowState : int
    {
        ShowNormal = 0,
        ShowMinimised = 1,
        ShowMaximised = 2,
    };

    static bool RegisterWindowClass(HINSTANCE instance);

    // A window on the document, with its editor's caret at the start of the first main flow.
    explicit DocumentWindow(Document* document);
    // A new MDI child in the list's document; maximised when asked and new-maxed is on.
    DocumentWindow(WindowList* list, const char* title, bool maximise);
    // A window of the list that has no screen window, listed as a new window is and owned by the
    // list: editing through a document's windows where there is no main window (tools, tests).
    static DocumentWindow* CreateUnshown(WindowList* list);
    // From the next 'dw' chunk; on a stream error the object has no window.
    static DocumentWindow* DocumentWindowFromChunk(WindowList* list, const char* title, RecordStream* stream);
    ~DocumentWindow() override;
    DocumentWindow(const DocumentWindow&) = delete;
    DocumentWindow& operator=(const DocumentWindow&) = delete;

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DocumentWindow* NextWindow() const { return nextWindow_; }
    void SetNextWindow(DocumentWindow* window) { nextWindow_ = window; }
    int GetShowState() const { return showState_; }
    // Restores a minimised window first.
    void Activate();
    void Write(RecordStream* stream);
    void DestroyMdiChild() { MdiChildWindow::Destroy(); }
    // The title, or "title[n]" with the first n no other document window has.
    void SetTitle(const char* title);
    void ForgetPage(Page* page);
    // Whether the window shows any page after its visible pages were recomputed.
    bool HasVisiblePage() const;
    // Scrolls to the window's current origin again, clamped to the document as it is now; a
    // pending scroll to the caret stays.
    void ScrollToOrigin();
    // The displayed number of the caret's page (the first page number when it has none), and
    // the caret's flow.
    int GetCaretPageNumber() const;
    TextFlow* GetCaretFlow() const;
    // The current selection's caret.
    TextPos* GetCaretPosition() const;
    // The page itself; for a page of an inline object the page holding the object's character;
    // for the paper page the window's current page.
    Page* GetBodyPage(Page* page);
    Page* GetCaretBodyPage();
    // For the page readout: the caret's page number, its line counted from the top of its frame,
    // and whether it stands in a table. False without a caret.
    bool GetCaretLocation(int* pageNumber, int* lineCount, bool* inTable);
    // The page box's form: the caret's page number and line; false while the caret is in no
    // laid-out line.
    bool GetCaretLocation(int* page, int* line);
    // The page the window shows at its caret or top.
    Page* GetCurrentPage();
    void SetCurrentPage(Page* page) { currentPage_ = page; }
    Document* GetDocument() const { return document_; }
    // The IME's composition font follows the typing attributes and its window the caret.
    void UpdateImeWindow();
    EditController* GetEditController() const { return editor_; }

    bool IsMouseButtonHeld() const { return mouseButtonHeld_; }
    void SetMouseButtonHeld(bool held) { mouseButtonHeld_ = held; }

    // The window commands; every other command goes on to the editor.
    enum WindowCommand : int
    {
        WindowZoom = 0x1f00,
        WindowZoomIn = 0x1f01,
        WindowZoomOut = 0x1f02,
        NewWindowCommand = 0x1f03,
        NextWindowCommand = 0x1f0b,
        PreviousWindowCommand = 0x1f0c,
        RefreshCommand = 0x1f0d,
    };
    int HandleCommand(int id, int code, LPARAM argument);
    // A second window on this document at this window's origin, tiled with it; every other
    // window is minimised. False, after the message, when no window could be made.
    bool NewWindow();
    // The zoom dialog, or with Ctrl or Shift held the step down or up.
    void RunZoomDialog();
    void SendSystemCommand(WPARAM wParam, LPARAM lParam);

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

    // ---- scrolling and zoom
    int DocumentWidth() const;
    int DocumentHeight() const;
    // The origin snapped to whole pixel steps and kept inside the document; with repaint the
    // pixels that stay visible are moved and only the uncovered strips repainted.
    void ScrollOrigin(int x, int y, bool repaint);
    void ScrollTo(int x, int y);
    void ScrollToPage(Page* page);
    void ScrollToPoint(Page* page, int dx, int dy);
    void ScrollByDevice(int dx, int dy);
    void ScrollLines(int nx, int ny);
    void SetScrollThumbs();
    void UpdateScrollBars();
    // WM_HSCROLL (SB_HORZ) and WM_VSCROLL (SB_VERT).
    void HandleScroll(int bar, int code, int position);
    // The client size in document units.
    void UpdateViewSize();
    // Everything repainted; unless keepPosition the view centres on the caret.
    void Refresh(bool keepPosition);
    // The same zoom again beeps.
    void SetZoom(int percent);
    // To the next step up (direction 1) or down; false when there is none (nothing happens then).
    bool StepZoom(int direction, bool query);
    // The page with that displayed number, else the last or the first page; false when the
    // document has no page.
    bool GoToPage(int number);

    // ---- the caret
    static constexpr int CaretShowFlag = 1;
    static constexpr int CaretScrollFlag = 2;
    static constexpr int CaretPendingFlag = 4;
    void ShowCaret();
    void ScrollCaretIntoView();
    void ShowCaretKeepScroll();
    void HideCaret();
    void DeferCaretUpdate();
    void UpdateCaret();
    int GetCaretFlags() const { return caretFlags_; }
    // The document point of the current selection's caret when it lies in the formatted text.
    bool CaretPoint(POINT* point);

    // ---- the mouse
    static constexpr int ButtonHeldFlag = 1;
    static constexpr int DraggingFlag = 2;
    // Mouse messages of the client area, passed on to the current mouse mode.
    void HandleMouse(UINT message, WPARAM keys, LPARAM lParam);
    int GetMouseFlags() const { return mouseFlags_; }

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
    explicit DocumentWindow(WindowList* list);
    void CreateMdiChild(const char* title, DWORD style, const RECT* restore);
    void OnActivate(bool activated);
    // The frame-select mode with selected frames, or the move-line mode with a selected line.
    bool ShowsModeSelection() const;
    void DispatchMouse(UINT message, WPARAM keys, POINT point);
    void InvalidateLineBands(PageFrame* frame, TextLine* first, TextLine* last);

    Document* document_ = nullptr;
    WindowList* list_ = nullptr;
    RECT restore_ = {};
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
    int showState_ = 0;
    bool scrollingFlag_ = false;
    // 2: not yet known.
    int hBarShown_ = 2;
    int vBarShown_ = 2;
    int caretFlags_ = CaretShowFlag | CaretScrollFlag;
    int mouseFlags_ = 0;
    // Where the caret was last shown, for the IME: document point, frame text rectangle.
    POINT imePoint_ = {0, 0};
    IntRect imeTextRect_;
    bool imeCaretVisible_ = false;
    bool imeVertical_ = false;
    POINT pressPoint_ = {0, 0};
    POINT lastDragPoint_ = {0, 0};
};

constexpr char DocumentWindowClass[] = "PN30DOCUMENT";

// The active document window; none unless one was made current.
inline DocumentWindow* CurrentDocumentWindow = nullptr;
// Set while the current window paints, so that selections and selected frames show only there.
inline bool PaintingCurrentWindow = false;

// The requests on the current window's caret; nothing without a current window.
void ShowCurrentCaret();
void ScrollToCurrentCaret();
// The caret follows a change of the text, keeping the scroll position unless it must move.
void RefreshCurrentCaret();
void HideCurrentCaret();

// The IME's composition window follows the caret of the current window.
void UpdateCurrentImeWindow();
