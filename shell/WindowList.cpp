#include "shell/WindowList.h"

#include "foundation/RecordStream.h"
#include "shell/DocumentWindow.h"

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

void WindowList::Remove(DocumentWindow* window)
{
    if (first_ == window)
    {
        first_ = window->NextWindow();
        return;
    }
    for (DocumentWindow* w = first_; w; w = w->NextWindow())
        if (w->NextWindow() == window)
        {
            w->SetNextWindow(window->NextWindow());
            return;
        }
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
    caretPending_ = false;
}

void WindowList::InvalidateAll()
{
    for (DocumentWindow* window = first_; window; window = window->NextWindow())
        window->InvalidateAll();
}

void WindowList::Write(RecordStream* stream)
{
    stream->BeginChunkTagged(WindowsTag);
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
    if (stream->Error())
        return;
    const uint16_t count = stream->ReadUInt16();
    if (stream->Error() == StreamChunkEnd)
    {
        stream->SetError(StreamOk);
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
    EnsureWindow();
    stream->LeaveChunk();
}
