#include "editing/ClipboardCommands.h"

#include "document/AnchoredLayout.h"
#include "document/DibPicture.h"
#include "document/DocumentBody.h"
#include "document/PackedDib.h"
#include "editing/CommandRouter.h"
#include "editing/EditController.h"
#include "editing/EditLoop.h"
#include "editing/PClipboard.h"
#include "editing/SelectionList.h"
#include "editing/TypingHandler.h"
#include "editing/UndoHistory.h"
#include "foundation/BaseTableCore.h"
#include "foundation/BufferedStream.h"
#include "foundation/ContentStream.h"
#include "foundation/MemoryBlock.h"
#include "foundation/MemoryStream.h"
#include "foundation/Paragraph.h"
#include "foundation/RunListShape.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/User.h"
#include "shell/Application.h"
#include "shell/Cursors.h"
#include "shell/MainFrame.h"
#include "shell/PennMsg.h"
#include "shell/ViewMapping.h"

UINT PrivateClipboardFormat = 0;

const char CopyTooLargeMessage[] = "選択範囲が大きすぎるため、コピーできません。";

PasteFormatRow PasteFormatTable[PasteFormatCount] = {
    {0, &ClipboardCommands::PasteRuns},
    {CF_TEXT, &ClipboardCommands::PasteText},
    {CF_DIB, &ClipboardCommands::PasteDib},
    {CF_BITMAP, &ClipboardCommands::PasteBitmap},
};

UINT RegisterPrivateClipboardFormat()
{
    if (PrivateClipboardFormat == 0)
        PrivateClipboardFormat = RegisterClipboardFormatA("Pennaril");
    return PrivateClipboardFormat;
}

namespace {

constexpr int CommandCut = 0x2104;
constexpr int CommandCopy = 0x2105;
constexpr int CommandPaste = 0x2106;
constexpr int CommandDelete = 0x2107;
constexpr int CommandDeleteKey = 0x2112;

constexpr int KindPicture = 34;
constexpr int KindPaste = 36;

// Everything the private format carries: characters, their attributes, table entries inline
// at first use, paragraph attributes, and the clipboard mark.
constexpr uint32_t PrivateFormatFlags = 31;
// Both images start in 32-byte blocks of movable global memory.
constexpr int ClipboardBlockOrder = 5;
// Every line break of pasted text begins a new paragraph.
constexpr int PasteTextConversion = 353;
constexpr SIZE_T BusyTextSize = 128;
constexpr SIZE_T BusyPictureSize = 4096;

// The block's handle, now the caller's; none (and the block freed) after a stream error.
HGLOBAL DetachWritten(MemoryBlock* block, bool failed)
{
    HGLOBAL handle = nullptr;
    if (!failed && block && block->IsGlobal())
        handle = static_cast<GlobalMemoryBlock*>(block)->DetachHandle();
    delete block;
    return handle;
}

HGLOBAL WritePrivateImage(SelectionList* list)
{
    MemoryBlock* block = CreateMemoryBlockOfOrder(ClipboardBlockOrder, true);
    if (!block)
        return nullptr;
    bool failed;
    {
        MemoryStream memory(&block);
        ContentStream stream(&memory, PrivateFormatFlags);
        ResetTableMarks();
        stream.WriteStreamHeader();
        // The current selection goes last.
        list->Reverse();
        list->Write(&stream);
        list->Reverse();
        stream.EndChunk();
        stream.Flush();
        ResetTableMarks();
        failed = stream.Error() != StreamOk || memory.Position() == 0;
    }
    return DetachWritten(block, failed);
}

HGLOBAL WriteTextImage(SelectionList* list)
{
    MemoryBlock* block = CreateMemoryBlockOfOrder(ClipboardBlockOrder, true);
    if (!block)
        return nullptr;
    bool failed;
    {
        MemoryStream memory(&block);
        BufferedStream stream(&memory);
        list->WriteText(&stream);
        stream.PutByte(0);
        stream.Flush();
        failed = stream.Error() != StreamOk;
    }
    return DetachWritten(block, failed);
}

// The clipboard's block, read in place and never freed here; its real size bounds every read.
class ClipboardBlock
{
public:
    explicit ClipboardBlock(HANDLE data)
    {
        attached_ = block_->AttachHandle(static_cast<HGLOBAL>(data), true);
    }
    ~ClipboardBlock() { delete block_; }
    ClipboardBlock(const ClipboardBlock&) = delete;
    ClipboardBlock& operator=(const ClipboardBlock&) = delete;

    bool IsAttached() const { return attached_; }
    MemoryBlock** Block() { return reinterpret_cast<MemoryBlock**>(&block_); }
    size_t Size() const { return attached_ ? block_->Size() : 0; }

private:
    GlobalMemoryBlock* block_ = new GlobalMemoryBlock();
    bool attached_ = false;
};

// The private image begins with a sound stream header and the head of its list.
bool IsPrivateImage(ClipboardBlock* clipboard)
{
    MemoryStream memory(clipboard->Block());
    ContentStream stream(&memory, PrivateFormatFlags);
    stream.ReadStreamHeader();
    uint16_t version = 0;
    stream.EnterChunk(SelectionList::ChunkTag, &version);
    return stream.Error() == StreamOk;
}

// Size of a picture in document units; 0 in either when it has none.
void PictureSize(HANDLE data, UINT format, int* width, int* height)
{
    *width = 0;
    *height = 0;
    if (format == CF_DIB)
    {
        DibNaturalSizeOfHandle(static_cast<HGLOBAL>(data), width, height);
        return;
    }
    HBITMAP bitmap = static_cast<HBITMAP>(data);
    SIZE dimension = {};
    if (GetBitmapDimensionEx(bitmap, &dimension) && dimension.cx > 0 && dimension.cy > 0)
    {
        // Tenths of a millimetre.
        *width = int((dimension.cx * 360 + 127) / 254);
        *height = int((dimension.cy * 360 + 127) / 254);
        return;
    }
    BITMAP pixels = {};
    if (GetObjectA(bitmap, sizeof pixels, &pixels) == 0)
        return;
    *width = ScreenMapping.DeviceToDocLengthX(pixels.bmWidth);
    *height = ScreenMapping.DeviceToDocLengthY(pixels.bmHeight);
}

} // namespace

int ClipboardCommands::Command(bool isQuery, int id)
{
    SelectionList* list = editor_->GetSelectionList();
    int answer = 0;
    switch (id)
    {
    case CommandCut:
        // Only what reached the clipboard is deleted.
        if (Copy(isQuery, &answer))
            editor_->GetTypingHandler()->Delete(CommandCut);
        return answer;
    case CommandCopy:
        Copy(isQuery, &answer);
        return answer;
    case CommandPaste:
        return Paste(isQuery);
    case CommandDelete:
    case CommandDeleteKey:
        if (isQuery)
            return list->AllEmpty() ? CommandGrayed : CommandEnabled;
        editor_->GetTypingHandler()->Delete(id);
        return 0;
    default:
        return 0;
    }
}

bool ClipboardCommands::Copy(bool isQuery, int* answer)
{
    SelectionList* list = editor_->GetSelectionList();
    *answer = 0;
    if (list->AllEmpty())
    {
        *answer = RefuseCommand(isQuery);
        return false;
    }
    if (isQuery)
        return false;
    // Both images are written before the clipboard is emptied: a copy that cannot be made
    // leaves what the clipboard held.
    const bool busy = list->IsLarge();
    if (busy)
        BeginBusy();
    HGLOBAL image = WritePrivateImage(list);
    HGLOBAL text = image ? WriteTextImage(list) : nullptr;
    if (busy)
        EndBusy();
    if (!image || !text)
    {
        GlobalFree(image);
        ShowMessage(CopyTooLargeMessage, MB_ICONEXCLAMATION);
        return false;
    }
    PClipboard clipboard;
    clipboard.OpenAndEmpty(MainFrameHandle);
    if (clipboard.State() == PClipboard::StateFailed)
    {
        GlobalFree(image);
        GlobalFree(text);
        return false;
    }
    clipboard.SetData(RegisterPrivateClipboardFormat(), image);
    clipboard.SetData(CF_TEXT, text);
    clipboard.Close();
    return true;
}

int ClipboardCommands::Paste(bool isQuery)
{
    PasteFormatTable[0].format = RegisterPrivateClipboardFormat();
    const PasteFormatRow* chosen = nullptr;
    for (const PasteFormatRow& row : PasteFormatTable)
        if (IsClipboardFormatAvailable(row.format))
        {
            chosen = &row;
            break;
        }
    if (!chosen)
        return RefuseCommand(isQuery);
    if (isQuery)
        return 0;
    PClipboard clipboard;
    clipboard.Open(MainFrameHandle);
    if (clipboard.State() == PClipboard::StateFailed)
        return 0;
    if (HANDLE data = clipboard.GetData(chosen->format))
        (this->*chosen->paste)(data);
    clipboard.Close();
    return 0;
}

void ClipboardCommands::PasteRuns(HANDLE data)
{
    UndoHistory* history = editor_->GetBody()->GetUndoHistory();
    history->SetBreak();
    ClipboardBlock clipboard(data);
    // Data from another program, or another instance, is checked like a file before anything
    // changes.
    if (!clipboard.IsAttached() || !IsPrivateImage(&clipboard))
    {
        RefuseCommand(false);
        return;
    }
    const bool busy = clipboard.Size() > BusyTextSize;
    if (busy)
        BeginBusy();
    bool cut = false;
    {
        // Every selection takes the whole image; where its paragraph has no room left for the
        // rest, what the first whole reading learned lets the reading stop there.
        RunListShape shape;
        EditLoop loop(editor_, KindPaste);
        while (Selection* selection = loop.Next())
        {
            // Taken while it still covers the text it replaces.
            history->RecordChange(selection, ChangeParagraphAttributes);
            loop.Begin();
            MemoryStream memory(clipboard.Block());
            ContentStream stream(&memory, PrivateFormatFlags);
            stream.ReadStreamHeader();
            if (stream.Error() != StreamOk)
                continue;
            ResetTableMarks();
            bool stopped = false;
            InsertParagraphRuns(selection->GetEnd(), &stream, &shape, &stopped);
            ResetTableMarks();
            selection->MarkDirty();
            // A damaged image keeps what was read before the damage.
            cut = cut || stream.Error() != StreamOk;
            if (!stopped)
                stream.FinishReading();
        }
    }
    if (busy)
        EndBusy();
    if (cut)
        MessageBeep(MB_OK);
}

void ClipboardCommands::PasteText(HANDLE data)
{
    ClipboardBlock clipboard(data);
    if (!clipboard.IsAttached())
    {
        RefuseCommand(false);
        return;
    }
    const bool busy = clipboard.Size() > BusyTextSize;
    if (busy)
        BeginBusy();
    // Another program's text may hold characters the document's code page has not.
    const UINT replaced = PnGetClipboardTextReplacements();
    editor_->GetBody()->GetUndoHistory()->SetBreak();
    {
        EditLoop loop(editor_, KindPaste);
        while (Selection* selection = loop.Next())
        {
            loop.Begin();
            // A text without its NUL ends where its block ends.
            MemoryStream memory(clipboard.Block());
            BufferedStream stream(&memory);
            selection->ImportText(&stream, PasteTextConversion, true);
        }
    }
    if (replaced > 0)
        MessageBarPrintf("文書に使えない %u 文字を「?」に置き換えました。", replaced);
    if (busy)
        EndBusy();
}

void ClipboardCommands::PasteDib(HANDLE data)
{
    PastePicture(data, CF_DIB);
}

void ClipboardCommands::PasteBitmap(HANDLE data)
{
    PastePicture(data, CF_BITMAP);
}

void ClipboardCommands::PastePicture(HANDLE data, UINT format)
{
    int width = 0;
    int height = 0;
    PictureSize(data, format, &width, &height);
    // A picture whose header lies is no picture: nothing changes.
    DibPicture* picture = width > 0 && height > 0 ? DibPicture::CreateFromHandle(data, format) : nullptr;
    if (!picture || !picture->IsValid())
    {
        delete picture;
        RefuseCommand(false);
        return;
    }
    const bool busy = format == CF_DIB && GlobalSize(static_cast<HGLOBAL>(data)) > BusyPictureSize;
    if (busy)
        BeginBusy();
    DocumentBody* body = editor_->GetBody();
    {
        EditLoop loop(editor_, KindPicture);
        while (Selection* selection = loop.Next())
        {
            if (!body->CanAddObject())
                break;
            loop.Begin();
            DibPicture* copy = DibPicture::CopyFrom(picture);
            if (!copy->IsValid())
            {
                delete copy;
                continue;
            }
            AnchoredLayout* layout = AnchoredLayout::CreateForBitmap(body, selection->GetStart(), width, height, copy);
            editor_->InsertItemReference(layout, selection);
        }
    }
    delete picture;
    if (busy)
        EndBusy();
}
