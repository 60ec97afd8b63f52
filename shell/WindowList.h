#pragma once
// A document's windows, in the order they were made, and their arrangement in the document file
// (the chunk 'dp'). The list owns its windows.

#include <cstdint>

class Document;
class DocumentWindow;
class Page;
class RecordStream;

class WindowList
{
public:
    static constexpr uint16_t WindowsTag = 0x6470; // 'dp'

    explicit WindowList(Document* document) : document_(document) {}
    WindowList(const WindowList&) = delete;
    WindowList& operator=(const WindowList&) = delete;
    ~WindowList() { DeleteAll(); }

    Document* GetDocument() const { return document_; }
    DocumentWindow* GetFirstWindow() const { return first_; }
    int Count() const;

    // Called by a window as it is made.
    void Append(DocumentWindow* window);
    void Unlink(DocumentWindow* window);

    // True when the document is shown afterwards. Without a main window there is nothing to make
    // a window in, and a document counts as shown all the same, so that documents can be made,
    // opened and saved by tools and tests.
    bool EnsureWindow();
    // None when no window could be made.
    DocumentWindow* AddNewWindow(bool maximise);
    void ActivateFirst();
    // Every window that is not minimised is repainted whole.
    void InvalidateAll();
    // On a window's WM_CLOSE: the last window closes the document, after the save question.
    void CloseWindow(DocumentWindow* window);
    void DeleteAll();
    // The screen windows go at once (a document that failed to open); the objects follow.
    void DestroyAllWindows();
    void DeferCaretUpdates();
    void RunPendingCaretUpdates();
    bool GetCaretPending() const { return caretPending_; }
    void SetCaretPending() { caretPending_ = true; }
    Page* GetFirstPage() const;

    // The current window, when it is one of these, is written last, so it is active after loading.
    void Write(RecordStream* stream);
    // A chunk that holds nothing gives one default window; a count of 0 is error 18.
    void Read(RecordStream* stream);

private:
    Document* document_;
    DocumentWindow* first_ = nullptr;
    bool caretPending_ = false;
};
