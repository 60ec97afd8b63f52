#pragma once
// What the benchmarks of the editor share: formatting up to the caret, as the idle loop does
// before the caret shows, and text put on the clipboard for a paste.
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/PageFrame.h"
#include "editing/EditController.h"
#include "editing/Selection.h"
#include "editing/SelectionList.h"
#include "foundation/TextPos.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/GlobalMemory.h"

#include <cstring>
#include <string>

namespace bench {

// Formats until the frame holding the caret is final.
inline void FormatCaretFrame(EditController* editor)
{
    DocumentBody* body = editor->GetBody();
    PageFrame* frame = FindFrameOfPosition(editor->GetFirstSelection()->GetEnd());
    while (frame && (frame->Flags() & PageFrame::FlagDirty) && body->FormatIdleStep())
    {
    }
}

// The window's selection becomes one caret at `at`.
inline void PlaceCaret(EditController* editor, TextPos* at)
{
    Selection* caret = new Selection();
    caret->InitAt(at);
    SelectionList* list = new SelectionList();
    list->InitWithOne(caret);
    editor->SetSelection(list);
}

// The text as CF_TEXT on the clipboard.
inline void PutTextOnClipboard(const std::string& text)
{
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    char* bytes = static_cast<char*>(GlobalLock(handle));
    std::memcpy(bytes, text.c_str(), text.size() + 1);
    GlobalUnlock(handle);
    OpenClipboard(nullptr);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, handle);
    CloseClipboard();
}

} // namespace bench
