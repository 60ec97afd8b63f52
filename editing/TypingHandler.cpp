/*
 * Turns WM_CHAR bytes and input-method reports into character codes for the editor, and runs the
 * delete commands. CharInput sends each character down one of two paths: TypedChar inserts at
 * once, while CollectedChar gathers a result string between IR_STRINGSTART and its end. Both
 * finish in InsertTyped, as does a string handed over whole by IR_STRING. Collection and compose
 * state is shared program-wide in one TypingState, but a typed lead byte and the end-of-string
 * flag belong to each handler. Delete works on a widened copy of the selections and records each
 * range before removing it.
 */
#include "editing/TypingHandler.h"

#include "document/DocumentBody.h"
#include "document/TextLine.h"
#include "editing/Again.h"
#include "editing/CommandRouter.h"
#include "editing/ComposeTable.h"
#include "editing/EditController.h"
#include "editing/ImeControl.h"
#include "editing/SelectionList.h"
#include "editing/UndoHistory.h"
#include "foundation/MemoryManager.h"
#include "foundation/SjisText.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/Ime.h"
#include "platform/win32/User.h"
#include "shell/DocumentWindow.h"
#include "shell/PopupMessage.h"
#include "shell/Settings.h"

namespace {

constexpr int CommandCut = 0x2104;
constexpr int CommandDelete = 0x2107;
constexpr int CommandDeleteForwardChar = 0x2110;
constexpr int CommandDeleteForwardWord = 0x2111;
constexpr int CommandDeleteKey = 0x2112;
constexpr int CommandDeleteBackwardChar = 0x2113;
constexpr int CommandDeleteBackwardWord = 0x2114;
constexpr int CommandDeleteLine = 0x2117;
constexpr int CommandDeletePara = 0x2118;
constexpr int CommandAnsiCharPrefix = 0x2126;

constexpr LPARAM ExtendedKeyBit = LPARAM(1) << 24;

// The input method's result collected from WM_CHAR bytes, shared by every window.
constexpr int ImeBufferSize = 128;
// More than this many codes are inserted at once, so that a result never overflows the buffer.
constexpr int ImeFlushCount = 125;

struct TypingState
{
    bool imeCollecting = false;
    bool imeLeadPending = false;
    CharCode imeBuffer[ImeBufferSize] = {};
    int imeCount = 0;
    bool composeArmed = false;
    BYTE composeFirstKey = 0;
    bool imeConversionOpened = false;
};

TypingState state;

// The number is an index into UndoKindNames, so it picks the name shown for undo. It also decides
// merging: neighbouring groups of equal kind are undone together unless a break or a one-step undo
// parts them, so a run of backspaces (44) can go back at once. CommandDeleteKey falls to the
// general 47 although it widens like 48.
int DeleteKind(int id)
{
    switch (id)
    {
    case CommandCut:
        return 45;
    case CommandDeleteForwardChar:
        return 48;
    case CommandDeleteForwardWord:
        return 43;
    case CommandDeleteBackwardChar:
        return 44;
    case CommandDeleteBackwardWord:
        return 42;
    case CommandDeleteLine:
        return 46;
    case CommandDeletePara:
        return 41;
    default:
        return 47;
    }
}

// The line of the position is the last of its flow.
bool OnLastLine(TextPos* position)
{
    if (position->Paragraph()->Next())
        return false;
    TextLine* line = LineOfPosition(position);
    // For example, a line starting at offset 40 with 12 characters is the last one in a paragraph
    // of length 52.
    return line && !line->IsSentinel() &&
           line->StartPos()->Offset() + line->CharCount() >= position->Paragraph()->Length();
}

// Cut and the plain delete fall to the default and take just what is selected.
void Widen(Selection* selection, int id)
{
    switch (id)
    {
    case CommandDeleteForwardChar:
    case CommandDeleteKey:
        selection->ExtendForwardChar();
        break;
    case CommandDeleteForwardWord:
        selection->ExtendForwardWord();
        break;
    case CommandDeleteBackwardChar:
        selection->ExtendBackwardChar();
        break;
    case CommandDeleteBackwardWord:
        selection->ExtendBackwardWord();
        break;
    // The widenings leave the flow's last character out, having no break to take after it;
    // deleting the last line or paragraph takes it too.
    case CommandDeleteLine: {
        // Asked before widening, because ExtendToLines may move the end that the question is
        // about.
        const bool last = OnLastLine(selection->GetEnd());
        selection->ExtendToLines();
        if (last)
            selection->GetEnd()->ToParagraphEnd();
        break;
    }
    case CommandDeletePara: {
        const bool last = !selection->GetEnd()->Paragraph()->Next();
        selection->ExtendToParagraphs();
        if (last)
            selection->GetEnd()->ToParagraphEnd();
        break;
    }
    default:
        break;
    }
}

bool IsLeadByte(BYTE byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool IsTrailByte(BYTE byte)
{
    return byte >= 0x40 && byte <= 0xFC && byte != 0x7F;
}

// This range fills the gap between the two lead ranges, 0x81-0x9F and 0xE0-0xFC, so no byte is
// both a lead and a katakana.
bool IsHalfWidthKatakana(BYTE byte)
{
    return byte >= 0xA0 && byte <= 0xDF;
}

} // namespace

bool ImeConversionOpened()
{
    return state.imeConversionOpened;
}

// The pending lead and end-of-string flag kept in each TypingHandler are not touched.
void ResetTypingState()
{
    state = TypingState();
}

LRESULT TypingHandler::CharInput(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_IME_REPORT)
    {
        return ImeReport(wParam, lParam) ? 1 : 0;
    }
    if (message != WM_CHAR)
        return 0;
    if (state.imeCollecting)
        CollectedChar(wParam);
    else
        TypedChar(wParam, lParam);
    return 0;
}

void TypingHandler::TypedChar(WPARAM wParam, LPARAM lParam)
{
    GetMessagePopup()->Clear();
    // The beep does not stop the key: its character is still handled below.
    if (lParam & ExtendedKeyBit)
        MessageBeep(MB_OK);
    const bool highByte = (wParam & 0xFF00) != 0;
    BYTE byte = BYTE(wParam);
    // This must come before the control filter, which lets a line feed through but would drop a
    // CR.
    if (byte == '\r')
        byte = '\n';
    if (byte != '\t' && byte != '\n' && byte < 0x20)
        return;
    // The trail test comes before any other reading of the byte, since trails overlap the other
    // ranges: after lead 0x82, the byte 0x41 is the second half of a pair and not the letter A.
    if (pendingLead_)
    {
        if (highByte || !IsTrailByte(byte))
            return;
        const CharCode code = DoubleByteCharCode(pendingLead_, byte);
        pendingLead_ = 0;
        InsertOne(code);
        return;
    }
    if (byte < 0x80 || highByte)
    {
        if (!state.composeArmed)
        {
            InsertOne(SingleByteCharCode(byte));
            return;
        }
        // A positive result replaces both keys; on -1 the second key goes in alone and the first
        // is lost; on 0 nothing is inserted yet.
        const int composed = ComposeKey(byte);
        if (composed > 0)
            InsertOne(SingleByteCharCode(unsigned(composed)));
        else if (composed < 0)
            InsertOne(SingleByteCharCode(byte));
        return;
    }
    // The bytes 0x80 and 0xFD-0xFF match neither test and insert nothing here, whereas
    // CollectedChar keeps them as single-byte codes.
    if (IsHalfWidthKatakana(byte))
        InsertOne(HalfWidthCharCode(byte));
    else if (IsLeadByte(byte))
        pendingLead_ = byte;
}

int TypingHandler::ComposeKey(BYTE key)
{
    // Zero can stand for "no first key" because TypedChar drops a zero byte before it gets here.
    if (state.composeFirstKey)
    {
        const int code = ComposeCode(char(state.composeFirstKey), char(key));
        // Disarmed whether or not the pair is found, so one prefix command serves one pair.
        state.composeArmed = false;
        state.composeFirstKey = 0;
        if (code)
            return code;
        MessageBeep(MB_OK);
        return -1;
    }
    // A key that can begin no pair still waits for its partner: either order is tried then.
    state.composeFirstKey = key;
    return 0;
}

void TypingHandler::CollectedChar(WPARAM wParam)
{
    const BYTE byte = BYTE(wParam);
    if (state.imeCount >= ImeBufferSize)
        state.imeCount = 0;
    if (state.imeLeadPending)
    {
        // The lead was stored in the high byte, so 0x82 followed by 0xA0 becomes 0x82A0.
        state.imeBuffer[state.imeCount] = CharCode(state.imeBuffer[state.imeCount] | byte);
        ++state.imeCount;
        state.imeLeadPending = false;
    }
    else if (byte <= 0x80 || byte >= 0xFD)
    {
        state.imeBuffer[state.imeCount++] = SingleByteCharCode(byte);
    }
    else if (IsHalfWidthKatakana(byte))
    {
        state.imeBuffer[state.imeCount++] = HalfWidthCharCode(byte);
    }
    else
    {
        // The lead waits in its slot for the trail, which completes it and advances the count.
        state.imeBuffer[state.imeCount] = CharCode(byte << 8);
        state.imeLeadPending = true;
    }
    // The end report only raises a flag; the string is inserted once a character completes after
    // it. While a lead still waits, collection stays open for its trail.
    if (imeStringEnded_ && !state.imeLeadPending)
    {
        imeStringEnded_ = false;
        state.imeCollecting = false;
        if (state.imeCount > 0)
            InsertTyped(state.imeBuffer, state.imeCount);
        state.imeCount = 0;
        return;
    }
    // The 126th code triggers this, leaving the count below the 128 slots. A half-built pair is
    // never split off, as its slot is not counted yet.
    if (state.imeCount > ImeFlushCount && !state.imeLeadPending)
    {
        InsertTyped(state.imeBuffer, state.imeCount);
        state.imeCount = 0;
    }
}

bool TypingHandler::ImeReport(WPARAM wParam, LPARAM lParam)
{
    switch (wParam)
    {
    case IR_STRINGSTART:
        state.imeCollecting = true;
        state.imeLeadPending = false;
        state.imeCount = 0;
        break;
    case IR_STRINGEND:
        imeStringEnded_ = true;
        break;
    case IR_OPENCONVERT:
        // Stays set until ResetTypingState.
        state.imeConversionOpened = true;
        editor_->GetWindow()->UpdateImeWindow();
        break;
    case IR_FULLCONVERT:
        ImeNoOp();
        break;
    case IR_STRING: {
        HGLOBAL handle = reinterpret_cast<HGLOBAL>(lParam);
        const char* text = handle ? static_cast<const char*>(GlobalLock(handle)) : nullptr;
        // Not taken: the layer gives the text again as characters.
        if (!text)
            return false;
        // The string ends at its NUL, and never past the block.
        const SIZE_T size = GlobalSize(handle);
        int length = 0;
        while (SIZE_T(length) < size && text[length])
            ++length;
        int count = 0;
        CharCode* codes = length > 0 ? SjisToCodes(text, length, &count) : nullptr;
        if (codes && count > 0)
            InsertTyped(codes, count);
        // The converted codes are a separate block that this method must free, apart from the
        // locked text.
        if (codes)
            FreeBlock(codes);
        GlobalUnlock(handle);
        // Taken even when the string was empty and nothing was inserted.
        return true;
    }
    default:
        break;
    }
    return false;
}

void TypingHandler::InsertOne(CharCode code)
{
    InsertTyped(&code, 1);
}

void TypingHandler::InsertTyped(const CharCode* codes, int count)
{
    // The repeat command goes straight to the editor's InsertTyped and so leaves this flag alone.
    SetAgainReplaying(false);
    editor_->InsertTyped(codes, count);
}

// A state query changes nothing and gets 0 like everything else. Cut, CommandDelete and
// CommandDeleteKey are not dispatched here; they take effect when Delete is called with their id.
int TypingHandler::Command(int id, int code)
{
    const bool isQuery = IsStateQuery(code);
    switch (id)
    {
    case CommandDeleteForwardChar:
    case CommandDeleteForwardWord:
    case CommandDeleteBackwardChar:
    case CommandDeleteBackwardWord:
    case CommandDeleteLine:
    case CommandDeletePara:
        if (!isQuery)
            Delete(id);
        return 0;
    case CommandAnsiCharPrefix:
        if (!isQuery)
        {
            state.composeArmed = true;
            // Giving the prefix again forgets a first key already kept.
            state.composeFirstKey = 0;
        }
        return 0;
    case CommandRepeatTypedText:
        if (!isQuery)
        {
            int count = 0;
            const CharCode* text = GetAgainText(&count);
            if (count > 0)
            {
                // The memory changes while the text goes in; insert a copy.
                CharCode copy[AgainTextCapacity];
                for (int n = 0; n < count; ++n)
                    copy[n] = text[n];
                editor_->InsertTyped(copy, count);
            }
        }
        return 0;
    default:
        return 0;
    }
}

void TypingHandler::Delete(int id)
{
    SelectionList* list = editor_->GetSelectionList();
    UndoHistory* history = editor_->GetBody()->GetUndoHistory();
    editor_->BeginEdit();
    // The copy is widened and deleted from, while the original list keeps the user's selections
    // for the undo group to store as the state before.
    SelectionList* copy = new SelectionList();
    copy->InitCopy(list);
    if (id == CommandDeleteBackwardChar && list->AllEmpty())
        DropLastAgainChar();
    for (Selection* selection = copy->First(); selection; selection = GetFirstOrNextSelection(copy, selection))
        Widen(selection, id);
    // Widening can make neighbours overlap; nested ranges are dropped so that the same text is not
    // recorded and removed twice.
    copy->DropNested();
    list->DropNested();
    history->BeginGroup(list, DeleteKind(id));
    bool deleted = false;
    for (Selection* selection = copy->First(); selection; selection = GetFirstOrNextSelection(copy, selection))
    {
        if (selection->IsEmpty())
            continue;
        // A separate copy is limited for the record, leaving the range that DeleteText works on as
        // it was widened.
        Selection taken(*selection);
        taken.LimitToWhatDeleteTakes();
        // Must precede DeleteText: the snapshot is written from the text while it is still in the
        // document.
        history->RecordChange(&taken, ChangeRemoved);
        // DeleteText stands first in the condition so that it runs for every range, even after one
        // has already succeeded.
        deleted = selection->DeleteText() || deleted;
    }
    delete copy;
    list->DropDuplicates();
    // The list now holds the selections after the deletion, which a redo shows again. A group
    // without changes is discarded.
    history->EndGroup(list);
    editor_->EndEdit();
    if (!deleted && BeepIfCannotDelete && id != CommandCut)
        MessageBeep(MB_OK);
}
