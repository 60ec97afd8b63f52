/*
 * Keeps a document's windows as a singly linked list threaded through the windows themselves, and
 * stores and restores them with the document. New windows go to the end, and closing the last one
 * closes the document instead. The list deletes its windows, so each is taken off the chain before
 * its deletion. Reading falls back on one default window when the stream holds no arrangement.
 */
#include "shell/WindowList.h"

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "foundation/RecordStream.h"
#include "shell/DocumentWindow.h"
#include "shell/MdiClientWindow.h"

int WindowList::Count() const
{
    int count = 0;
    for (DocumentWindow* window = first_; window; window = window->NextWindow())
        ++count;
    return count;
}

void WindowList::Append(DocumentWindow* window)
{
    window->SetNextWindow(nullptr);
    if (!first_)
    {
        first_ = window;
        return;
    }
    DocumentWindow* last = first_;
    while (last->NextWindow())
        last = last->NextWindow();
    last->SetNextWindow(window);
}

// A window that is not in the list leaves the others untouched; its own link is cleared either
// way.
void WindowList::Unlink(DocumentWindow* window)
{
    if (first_ == window)
    {
        first_ = window->NextWindow();
    }
    else
    {
        for (DocumentWindow* each = first_; each; each = each->NextWindow())
            if (each->NextWindow() == window)
            {
                each->SetNextWindow(window->NextWindow());
                break;
            }
    }
    window->SetNextWindow(nullptr);
}

bool WindowList::EnsureWindow()
{
    if (first_)
        return true;
    // Without a main window, having no document window counts as success.
    if (!MdiClientObject)
        return true;
    return AddNewWindow(true) != nullptr;
}

DocumentWindow* WindowList::AddNewWindow(bool maximise)
{
    DocumentWindow* window = new DocumentWindow(this, document_->GetTitle(), maximise);
    // A window object whose system window could not be made is deleted at once, and the caller
    // gets null.
    if (window->GetHwnd())
        return window;
    delete window;
    return nullptr;
}

void WindowList::ActivateFirst()
{
    if (first_)
        first_->Activate();
}

void WindowList::InvalidateAll()
{
    for (DocumentWindow* window = first_; window; window = window->NextWindow())
        if (window->GetShowState() != DocumentWindow::ShowMinimised)
            window->InvalidateAll();
}

void WindowList::CloseWindow(DocumentWindow* window)
{
    if (!first_ || !first_->NextWindow())
    {
        // Deletes this list with the document, unless the user keeps it.
        document_->Close();
        // This list may be gone by now, so no member may be touched after Close.
        return;
    }
    Unlink(window);
    // Cleared before the deletion, so the global is not left pointing at a deleted window.
    if (CurrentDocumentWindow == window)
        CurrentDocumentWindow = nullptr;
    delete window;
}

void WindowList::DeleteAll()
{
    while (DocumentWindow* window = first_)
    {
        // The head moves on before the deletion, as the link to the next window is lost with the
        // object.
        first_ = window->NextWindow();
        window->SetNextWindow(nullptr);
        delete window;
    }
}

void WindowList::DestroyAllWindows()
{
    // All the system windows go first, while the chain is still whole; the objects follow.
    for (DocumentWindow* window = first_; window; window = window->NextWindow())
        window->DestroyMdiChild();
    // The editors hold positions in the body's text, which goes next: they leave before it.
    DeleteAll();
}

void WindowList::DeferCaretUpdates()
{
    for (DocumentWindow* window = first_; window; window = window->NextWindow())
        window->DeferCaretUpdate();
}

void WindowList::RunPendingCaretUpdates()
{
    for (DocumentWindow* window = first_; window; window = window->NextWindow())
        window->UpdateCaret();
    // The flag is cleared only after every window has brought its caret up to date.
    caretPending_ = false;
}

Page* WindowList::GetFirstPage() const
{
    return document_->GetBody()->FirstPage();
}

void WindowList::Write(RecordStream* stream)
{
    stream->BeginChunkTagged(WindowsTag);
    // A document shown in no window (made without a main window) stores the empty chunk, which
    // reads as one default window: a count of 0 would be an error.
    if (!first_)
    {
        stream->EndChunk();
        return;
    }
    stream->WriteUInt16(uint32_t(Count()));
    DocumentWindow* current = nullptr;
    for (DocumentWindow* window = first_; window && !stream->Error(); window = window->NextWindow())
    {
        // The current window is held back and written last, so Read makes it last. With windows A,
        // B and C and B current, the count is 3 and the order A, C, B. When the current window
        // belongs to another document, the list order is kept.
        if (window == CurrentDocumentWindow)
            current = window;
        else
            window->Write(stream);
    }
    if (current && !stream->Error())
        current->Write(stream);
    stream->EndChunk();
}

void WindowList::Read(RecordStream* stream)
{
    uint16_t version = 0;
    stream->EnterChunk(WindowsTag, &version);
    if (stream->Error() == StreamChunkEnd)
    {
        // The file ends its document before any window list: one default window.
        stream->SetError(StreamOk);
        EnsureWindow();
        return;
    }
    // Any other error stays in the stream for the caller, and no default window is made.
    if (stream->Error())
        return;
    const uint16_t count = stream->ReadUInt16();
    // The chunk ended before its count: this is the empty chunk Write stores for a document
    // without windows.
    if (stream->Error() == StreamChunkEnd)
    {
        stream->SetError(StreamOk);
        // The failed read has taken the chunk's end already.
        stream->ClearEndFlag();
        EnsureWindow();
        return;
    }
    if (stream->Error())
        return;
    if (count == 0)
    {
        stream->SetError(StreamOutOfRange);
        return;
    }
    // Without a main window no window is made: the arrangement is skipped.
    for (int n = 0; n < count && MdiClientObject; ++n)
    {
        DocumentWindow* window = DocumentWindow::DocumentWindowFromChunk(this, document_->GetTitle(), stream);
        // The unfinished window is deleted, while those read before it stay in the list.
        if (stream->Error())
        {
            delete window;
            return;
        }
        // Failing to make a system window is not a stream error: the loop stops, the windows made
        // so far remain, and the chunk is still left properly.
        if (!window->GetHwnd())
        {
            delete window;
            break;
        }
    }
    stream->LeaveChunk();
}
