#pragma once
// PLACEHOLDER until the window list is built: a document's windows. The windows tests make join
// and leave it; a document counts as shown all the same, so that documents can be created, opened
// and saved headless. The 'dp' chunk is written and read in its real form.

#include <cstdint>

class Document;
class DocumentWindow;
class RecordStream;

class WindowList
{
public:
    static constexpr uint16_t WindowsTag = 0x6470; // 'dp'

    explicit WindowList(Document* document) : document_(document) {}
    WindowList(const WindowList&) = delete;
    WindowList& operator=(const WindowList&) = delete;
    ~WindowList() { DeleteAll(); }

    DocumentWindow* GetFirstWindow() const { return first_; }
    // At the end of the list.
    void Append(DocumentWindow* window);
    void Remove(DocumentWindow* window);
    // True when the document can be shown; without a window system it always can.
    bool EnsureWindow() { return true; }
    void ActivateFirst() {}
    void InvalidateAll();
    void DeleteAll() {}
    void DestroyAllWindows() {}
    void DeferCaretUpdates();
    void RunPendingCaretUpdates();
    bool GetCaretPending() const { return caretPending_; }
    void SetCaretPending() { caretPending_ = true; }

    // With no window the chunk holds nothing, which a reader takes as "one default window".
    void Write(RecordStream* stream);
    // A missing chunk or a chunk that holds nothing gives one default window; a count of 0 is
    // error 18; the windows' own chunks are skipped.
    void Read(RecordStream* stream);

private:
    Document* document_;
    bool caretPending_ = false;
    DocumentWindow* first_ = nullptr;
};
