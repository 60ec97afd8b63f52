#pragma once
// PLACEHOLDER until document windows are built: an MDI child of the class "PN30DOCUMENT" that
// belongs to its document's window list, becomes the current window when activated, closes
// through its list and stores its arrangement and its editor in the chunk 'dw'. It paints a blank
// area and shows no page, caret or scroll position yet; typed characters go to the editor.
// A window made on a document alone (tests) has no screen window and is in no list.
#include <cstdint>

#include "shell/MdiChildWindow.h"

class Document;
class EditController;
class Page;
class PageFrame;
class TextFlow;
class RecordStream;
class TextPos;
class ViewMapping;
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
    // From the next 'dw' chunk; on a stream error the object has no window.
    static DocumentWindow* DocumentWindowFromChunk(WindowList* list, const char* title, RecordStream* stream);
    ~DocumentWindow() override;

    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    DocumentWindow* NextWindow() const { return next_; }
    void SetNextWindow(DocumentWindow* next) { next_ = next; }
    int GetShowState() const { return showState_; }
    // Restores a minimised window first.
    void Activate();
    void Write(RecordStream* stream);
    void DestroyMdiChild() { MdiChildWindow::Destroy(); }
    // The title, or "title[n]" with the first n no other document window has.
    void SetTitle(const char* title);

    void DeferCaretUpdate() {}
    void UpdateCaret() {}
    void ForgetPage(Page*) {}
    void UpdateVisiblePages() {}
    void UpdateScrollBars() {}
    // Whether the window shows any page after its visible pages were recomputed.
    bool HasVisiblePage() const { return true; }
    // Scrolls to the window's current origin again.
    void ScrollToOrigin() {}
    void InvalidatePageRect(Page*) {}
    // The text between the two positions is to be repainted; no text is shown yet.
    void InvalidateRange(const TextPos*, const TextPos*) {}
    // The caret is shown, or scrolled into view; nothing is on the screen yet.
    void ShowCaret() {}
    void HideCaret() {}
    void ScrollCaretIntoView() {}
    void ScrollToPage(Page*) {}
    // The displayed number of the caret's page (the first page number when it has none), and
    // the caret's flow.
    int GetCaretPageNumber() const;
    TextFlow* GetCaretFlow() const;
    // PLACEHOLDER until document windows are built: the caret's displayed page number and its
    // line counted from the top of its frame (1 the first); false while the caret is in no
    // laid-out line.
    bool GetCaretLocation(int* page, int* line) const;
    // PLACEHOLDER until document windows are built: the page with the displayed number, or the
    // last page for a number past it (the first for one before it); the window scrolls there.
    // False when the document has no page.
    bool GoToPage(int number);
    // The page the window shows at its caret or top.
    Page* GetCurrentPage() const { return nullptr; }
    Document* GetDocument() const { return document_; }
    EditController* GetEditController() const { return editor_; }
    // The IME composition window is put at the caret; there is no caret yet.
    void UpdateImeWindow() {}
    // The window's view of the pages; there is no window, so the screen's mapping at its origin.
    ViewMapping* GetView();
    // The innermost page under a document point; no page is shown yet.
    Page* GetInnermostPageAt(POINT point) { (void)point; return nullptr; }
    // A new position for the document point, or none; no page is shown yet, so none.
    TextPos* HitTest(POINT point, const TextPos* scope, PageFrame** outFrame)
    {
        (void)point, (void)scope, (void)outFrame;
        return nullptr;
    }
    void SetCurrentPage(Page* page) { (void)page; }

    bool IsMouseButtonHeld() const { return mouseButtonHeld_; }
    void SetMouseButtonHeld(bool held) { mouseButtonHeld_ = held; }

    // The commands the router leaves to the window: all go on to the editor.
    int HandleCommand(int id, int code, LPARAM argument);
    void SendSystemCommand(WPARAM wParam, LPARAM lParam);

private:
    DocumentWindow(WindowList* list);
    void CreateMdiChild(const char* title, DWORD style, const RECT* restore);
    void Paint();

    Document* document_ = nullptr;
    WindowList* list_ = nullptr;
    DocumentWindow* next_ = nullptr;
    EditController* editor_ = nullptr;
    bool mouseButtonHeld_ = false;
    int zoom_ = 100;
    int showState_ = ShowNormal;
    RECT restore_ = {};
};

constexpr char DocumentWindowClass[] = "PN30DOCUMENT";

// The active document window; none unless one was made current.
inline DocumentWindow* CurrentDocumentWindow = nullptr;

// The caret of the current window follows a change of the text; there is no caret yet.
inline void RefreshCurrentCaret() {}
// The current window scrolls so that its caret shows; there is no caret yet.
inline void ScrollToCurrentCaret() {}
// The IME's composition window follows the caret of the current window; there is no caret yet.
inline void UpdateCurrentImeWindow() {}
// No off-screen bitmap is made yet.
inline void DeleteOffscreenBitmap() {}
