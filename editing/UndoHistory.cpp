#include "editing/UndoHistory.h"

#include <cstring>
#include <memory>

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "editing/Again.h"
#include "editing/CommandRouter.h"
#include "editing/EditController.h"
#include "editing/SelectionKeeper.h"
#include "editing/SelectionList.h"
#include "foundation/AttributeAccess.h"
#include "foundation/ContentStream.h"
#include "foundation/DerivTable.h"
#include "foundation/HeldBookmark.h"
#include "foundation/MarkTable.h"
#include "foundation/MemoryBlock.h"
#include "foundation/MemoryManager.h"
#include "foundation/RangeList.h"
#include "foundation/SjisText.h"
#include "foundation/StoredRange.h"
#include "foundation/StyleEntry.h"
#include "foundation/StyleTable.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "platform/win32/User.h"
#include "shell/Cursors.h"
#include "shell/DocumentList.h"
#include "shell/DocumentWindow.h"
#include "shell/DynamicMenu.h"
#include "shell/MainFrame.h"
#include "shell/PennMsg.h"
#include "shell/Settings.h"

const char* const UndoKindNames[UndoKindCount] = {
    "", "", "英文フォント", "和文フォント", "文字サイズ", "文字サイズ加減", "ボールド", "イタリック",
    "上付/下付文字", "文字間", "ラップ禁止", "隠し文字", "文字線種", "", "ストライクアウト", "タブ",
    "反転文字", "", "先頭行インデント", "インデント", "右インデント", "段落合わせ", "段落間", "行間",
    "段落線種", "分割禁止", "段落配置", "段落の文字スタイル", "段落の上下合わせ", "タブ幅", "", "", "",
    "表作成", "図形挿入", "可変文字入力", "貼り付け", "文字入力", "可変文字確定", "ファイル挿入",
    "短文挿入", "段落削除", "ワード削除", "右ワード削除", "バックスペース", "切り抜き", "行削除",
    "削除", "右文字削除", "通常文字", "段落スタイル定義", "文字スタイル定義", "純粋段落スタイル復帰",
    "純粋文字スタイル復帰", "段落スタイル再定義", "文字スタイル再定義", "段落スタイル適用",
    "文字スタイル適用", "新文字スタイル", "paste character style", "paste paragraph style",
};

namespace {

// Content flags of each change type's snapshot; every snapshot stream adds 32, and the flows of
// the tables in it keep their identities.
const uint32_t UndoSnapshotFlags[] = {43, 43, 8, 2, 0, 0, 0};
constexpr uint32_t SnapshotExtraFlag =
    ContentStream::ContentReplaceParaAttributes | ContentStream::ContentFlowIdentities;
constexpr int SnapshotBlockSize = 32;
constexpr size_t HeavySnapshotBytes = 1024;
constexpr int CommandUndoOneStep = 0x2100;
constexpr int CommandUndo = 0x2101;
constexpr int CommandRedoOneStep = 0x2102;
constexpr int CommandRedo = 0x2103;
// The last undo or redo text put in the message bar; one bar serves every document.
char ShownResult[256] = {};

const char* KindName(int kind)
{
    return kind >= 0 && kind < UndoKindCount ? UndoKindNames[kind] : "";
}

// For a text that must name something even where the group's kind has no name.
const char* KindNameOrOperation(int kind)
{
    return KindName(kind)[0] ? KindName(kind) : "この操作";
}

// A text about the history on the message bar; it goes once the history changes again.
void ShowHistoryText(const char* format, const char* name)
{
    MessageBarPrintf(format, name);
    CopyBoundedSjis(ShownResult, MessageBarText(), int(sizeof ShownResult));
}

int InverseType(int type)
{
    switch (type)
    {
    case ChangeInserted: return ChangeRemoved;
    case ChangeRemoved: return ChangeInserted;
    case ChangeStyleShown: return ChangeStyleHidden;
    case ChangeStyleHidden: return ChangeStyleShown;
    default: return type;
    }
}

// Group and change records live on free lists of their own; their memory is never given back.
struct FreeRecord
{
    FreeRecord* next;
};

void* TakeRecord(FreeRecord*& list, size_t size)
{
    if (FreeRecord* record = list)
    {
        list = record->next;
        return record;
    }
    return AllocPermanent(int(size));
}

void GiveRecord(FreeRecord*& list, void* block)
{
    FreeRecord* record = static_cast<FreeRecord*>(block);
    record->next = list;
    list = record;
}

FreeRecord* freeGroups = nullptr;
FreeRecord* freeChanges = nullptr;

// A group's ranges name their flows by identity, as its changes do.
RangeList* StoreSelections(const SelectionList* list)
{
    RangeList* ranges = new RangeList();
    if (list)
        ranges->CopyFrom(*list);
    ranges->NameFlowsByIdentity();
    return ranges;
}

} // namespace

// ---------------------------------------------------------------- changes

void* UndoChange::operator new(size_t size)
{
    return TakeRecord(freeChanges, size);
}

void UndoChange::operator delete(void* block)
{
    if (block)
        GiveRecord(freeChanges, block);
}

UndoChange::UndoChange(UndoGroup* group, const Selection* selection, int type, int value)
    : group_(group), type_(type), value_(value)
{
    if (selection && selection->HasPositions())
    {
        // A change in a table's cell outlives the cell's flow when the table's making is undone:
        // the redo brings the flow back under the same identity.
        range_ = StoredRange::FromSelection(selection);
        range_->NameFlowByIdentity();
    }
}

UndoChange::~UndoChange()
{
    delete snapshot_;
    delete range_;
}

DocumentBody* UndoChange::Body() const
{
    return group_->History()->GetOwner();
}

bool UndoChange::TakeSnapshot(int type, MemoryBlock** block, std::vector<uint32_t>* held,
                              std::vector<HeldBookmark>* marks, const Selection* made, TextPos* near) const
{
    *block = nullptr;
    held->clear();
    marks->clear();
    if (type == ChangeInserted || type == ChangeStyleShown || type == ChangeStyleHidden)
        return true;
    Selection range;
    const Selection* text = &range;
    StyleEntry* style = nullptr;
    if (type == ChangeStyleDefinition)
    {
        style = GetStyleEntry(value_);
        if (!style)
            return false;
    }
    else if (range_ && made && made->HasPositions())
    {
        text = made;
    }
    else if (!range_ || !range.InitFromStoredRange(range_, Body(), near))
    {
        return false;
    }
    else if (near)
    {
        near->Assign(*range.GetStart());
    }
    MemoryBlock* written = CreateMemoryBlock(SnapshotBlockSize);
    if (!written)
        return false;
    int32_t error = StreamOk;
    {
        std::unique_ptr<ContentStream> stream =
            ContentStream::OpenMemory(&written, UndoSnapshotFlags[type] | SnapshotExtraFlag);
        stream->KeepWrittenFlows(held);
        stream->WriteStreamHeader();
        if (!stream->Error())
        {
            if (style)
                style->Write(stream.get());
            else
                text->Write(stream.get());
        }
        if (!stream->Error())
            stream->FinishWriting();
        error = stream->Error();
    }
    if (error != StreamOk)
    {
        delete written;
        held->clear();
        return false;
    }
    *block = written;
    if (type == ChangeRemoved && TheMarkTable)
        TheMarkTable->HoldMarksOf(Body()->GetDocument(), text, *held, marks);
    return true;
}

bool UndoChange::Snapshot(const Selection* made)
{
    MemoryBlock* block = nullptr;
    std::vector<uint32_t> held;
    std::vector<HeldBookmark> marks;
    if (!TakeSnapshot(type_, &block, &held, &marks, made))
        return false;
    delete snapshot_;
    snapshot_ = block;
    heldFlows_.swap(held);
    heldMarks_.swap(marks);
    return true;
}

bool UndoChange::Apply(int type, TextPos* near)
{
    switch (type)
    {
    case ChangeStyleShown:
        TheStyleTable.UnhideStyle(value_);
        return true;
    case ChangeStyleHidden:
        TheStyleTable.HideStyle(value_);
        return true;
    default:
        break;
    }
    Selection range;
    StyleEntry* style = nullptr;
    if (type == ChangeStyleDefinition)
    {
        style = GetStyleEntry(value_);
        if (!style)
            return false;
    }
    else if (!range_ || !range.InitFromStoredRange(range_, Body(), near))
    {
        return false;
    }
    if (near && range.HasPositions())
        near->Assign(*range.GetStart());
    if (type == ChangeRemoved)
    {
        range.DeleteText();
        return true;
    }
    if (!snapshot_)
        return false;
    // The run is read in from the range's start, which it carries along to the run's end: the
    // changed attributes are laid out again over the range as it was.
    Selection changed(range);
    int32_t error = StreamOk;
    {
        std::unique_ptr<ContentStream> stream =
            ContentStream::OpenMemory(&snapshot_, UndoSnapshotFlags[type] | SnapshotExtraFlag);
        stream->ReadStreamHeader();
        if (!stream->Error())
        {
            if (style)
                style->Read(stream.get());
            else
                range.InsertRun(stream.get());
        }
        if (!stream->Error())
            stream->FinishReading();
        error = stream->Error();
    }
    if (error == StreamOk && type == ChangeInserted && !heldMarks_.empty() && TheMarkTable)
        TheMarkTable->GiveBack(Body()->GetDocument(), heldMarks_);
    if (style)
        BroadcastStyleChange(WORD(value_));
    else if (type == ChangeParagraphAttributes)
        changed.MarkParagraphsDirty();
    else if (type == ChangeCharacterAttributes)
        changed.MarkDirty();
    else
        range.MarkDirty();
    return error == StreamOk;
}

bool UndoChange::Swap(TextPos* near)
{
    // The state about to be replaced is kept first: a change that could not be reversed again
    // is not applied.
    MemoryBlock* replaced = nullptr;
    std::vector<uint32_t> held;
    std::vector<HeldBookmark> marks;
    if (!TakeSnapshot(type_, &replaced, &held, &marks, nullptr, near))
        return false;
    // Known before the text goes: the flows it deletes are held, not gone.
    heldFlows_.swap(held);
    // The bookmarks held go back with the snapshot's text; those of the text replaced stay with
    // its snapshot.
    const bool applied = Apply(type_, near);
    delete snapshot_;
    snapshot_ = replaced;
    heldMarks_.swap(marks);
    return applied;
}

bool UndoChange::Reverse(TextPos* near)
{
    const int type = type_;
    type_ = InverseType(type);
    const bool reversed = Swap(near);
    type_ = type;
    return reversed;
}

// ---------------------------------------------------------------- groups

void* UndoGroup::operator new(size_t size)
{
    return TakeRecord(freeGroups, size);
}

void UndoGroup::operator delete(void* block)
{
    if (block)
        GiveRecord(freeGroups, block);
}

UndoGroup::UndoGroup(UndoHistory* history, int kind, bool afterBreak, const SelectionList* before)
    : history_(history), kind_(kind), afterBreak_(afterBreak)
{
    if (kind >= 1 && kind < UndoKindCount)
        before_ = StoreSelections(before);
}

UndoGroup::~UndoGroup()
{
    UndoChange* change = newest_;
    while (change)
    {
        UndoChange* older = change->older_;
        delete change;
        change = older;
    }
    delete before_;
    delete after_;
}

bool UndoGroup::AddChange(const Selection* selection, int type, int value)
{
    if ((type == ChangeRemoved || type == ChangeCharacterAttributes) && selection && selection->IsEmpty())
        return true;
    UndoChange* change = new UndoChange(this, selection, type, value);
    if (!change->Snapshot(selection))
    {
        delete change;
        return false;
    }
    change->older_ = newest_;
    if (newest_)
        newest_->newer_ = change;
    else
        oldest_ = change;
    newest_ = change;
    ++changeCount_;
    return true;
}

bool UndoGroup::Undo()
{
    TextPos near(nullptr, 0);
    for (UndoChange* change = newest_; change; change = change->older_)
    {
        if (change->Reverse(&near))
            continue;
        // The text goes back to how it was before this step.
        for (UndoChange* done = change->newer_; done; done = done->newer_)
            done->Swap();
        return false;
    }
    return true;
}

bool UndoGroup::Redo()
{
    // Every change must be redone, or a later undo would replay snapshots that no longer
    // match the text.
    TextPos near(nullptr, 0);
    for (UndoChange* change = oldest_; change; change = change->newer_)
    {
        if (change->Swap(&near))
            continue;
        for (UndoChange* done = change->older_; done; done = done->older_)
            done->Reverse();
        return false;
    }
    return true;
}

bool UndoGroup::IsHeavy() const
{
    int inserts = 0;
    size_t snapshotBytes = 0;
    for (UndoChange* change = newest_; change; change = change->older_)
    {
        switch (change->type_)
        {
        case ChangeStyleShown:
        case ChangeStyleHidden:
        case ChangeStyleDefinition:
            return true;
        case ChangeInserted:
            if (++inserts >= 2)
                return true;
            if (change->range_ &&
                change->range_->Start().ParagraphNumber() != change->range_->End().ParagraphNumber())
                return true;
            break;
        default:
            if (change->snapshot_)
                snapshotBytes += change->snapshot_->Size();
            if (snapshotBytes > HeavySnapshotBytes)
                return true;
            break;
        }
    }
    return false;
}

void UndoGroup::Unlink(UndoChange* change)
{
    if (change->older_)
        change->older_->newer_ = change->newer_;
    else
        oldest_ = change->newer_;
    if (change->newer_)
        change->newer_->older_ = change->older_;
    else
        newest_ = change->older_;
    --changeCount_;
}

bool UndoGroup::DropFlow(uint32_t identity, std::vector<uint32_t>* gone)
{
    if (before_)
        before_->RemoveFlow(identity);
    if (after_)
        after_->RemoveFlow(identity);
    UndoChange* change = newest_;
    while (change)
    {
        UndoChange* older = change->older_;
        if (change->range_ && change->range_->FlowIdentity() == identity)
        {
            gone->insert(gone->end(), change->heldFlows_.begin(), change->heldFlows_.end());
            Unlink(change);
            delete change;
        }
        change = older;
    }
    return changeCount_ == 0;
}

bool UndoGroup::HoldsFlow(uint32_t identity) const
{
    for (UndoChange* change = newest_; change; change = change->older_)
        for (uint32_t held : change->heldFlows_)
            if (held == identity)
                return true;
    return false;
}

void UndoGroup::SetRangesAfter(const SelectionList* after)
{
    delete after_;
    after_ = StoreSelections(after);
}

// ---------------------------------------------------------------- history

UndoHistory::UndoHistory(DocumentBody* owner) : owner_(owner) {}

UndoHistory::~UndoHistory()
{
    delete open_;
    open_ = nullptr;
    Clear();
}

UndoGroup* UndoHistory::GroupAt(int number) const
{
    if (number < start_ || number >= end_ + (open_ && !openPrivately_ ? 1 : 0))
        return nullptr;
    return slots_[number % SlotCount];
}

void UndoHistory::DeleteSlot(int number)
{
    UndoGroup*& slot = slots_[number % SlotCount];
    if (slot == open_)
        open_ = nullptr;
    delete slot;
    slot = nullptr;
}

void UndoHistory::Push(UndoGroup* group)
{
    while (position_ < end_)
        DeleteSlot(--end_);
    // A full ring gives up its oldest group.
    if (end_ - start_ >= SlotCount)
    {
        DeleteSlot(start_);
        ++start_;
    }
    slots_[end_ % SlotCount] = group;
    if (start_ > SlotCount)
    {
        start_ -= SlotCount;
        position_ -= SlotCount;
        end_ -= SlotCount;
    }
}

void UndoHistory::BeginGroup(const SelectionList* before, int kind)
{
    if (open_)
        EndGroup(nullptr);
    failed_ = false;
    derivRefusals_ = TheDerivTable.Refusals();
    openPrivately_ = NoUndo != 0;
    if (openPrivately_)
    {
        open_ = new UndoGroup(this, kind, false, nullptr);
        return;
    }
    const bool recorded = kind >= 1 && kind < UndoKindCount;
    open_ = new UndoGroup(this, kind, recorded && breakFlag_, before);
    if (recorded)
        breakFlag_ = false;
    Push(open_);
}

void UndoHistory::RecordChange(const Selection* selection, int type, int value)
{
    if (!open_ || failed_)
        return;
    if (!open_->AddChange(selection, type, value))
        failed_ = true;
}

void UndoHistory::EndGroup(const SelectionList* after)
{
    if (!open_)
        return;
    // Text refers to its attributes through a derivation index of 14 bits: an edit that needed
    // a derivation beyond them could not be made, and none of it is kept.
    const bool refused = TheDerivTable.Refusals() != derivRefusals_;
    derivRefusals_ = TheDerivTable.Refusals();
    if (refused)
        ShowMessage(DerivationsFullMessage, MB_ICONHAND);
    UndoGroup* group = open_;
    open_ = nullptr;
    if (refused && !failed_)
    {
        group->Undo();
        if (!openPrivately_)
            slots_[end_ % SlotCount] = nullptr;
        delete group;
        return;
    }
    if (openPrivately_)
    {
        delete group;
        failed_ = false;
        return;
    }
    if (group->ChangeCount() == 0 || failed_)
    {
        slots_[end_ % SlotCount] = nullptr;
        // No part of an operation that could not be recorded whole may be undone.
        if (failed_)
        {
            Clear();
            ForgetShownResult();
            ShowHistoryText("%sを記録できないため、アンドゥできません。", KindNameOrOperation(group->Kind()));
        }
        delete group;
        failed_ = false;
        return;
    }
    group->SetRangesAfter(after);
    ++position_;
    ++end_;
    ForgetShownResult();
}

int UndoHistory::StoredBelow(int number) const
{
    for (int n = number - 1; n >= start_; --n)
        if (slots_[n % SlotCount])
            return n;
    return -1;
}

int UndoHistory::StoredFrom(int number) const
{
    for (int n = number < start_ ? start_ : number; n < end_; ++n)
        if (slots_[n % SlotCount])
            return n;
    return -1;
}

bool UndoHistory::CanMerge(int later, int earlier) const
{
    if (later < start_ || later >= end_ || earlier < start_ || earlier >= end_)
        return false;
    UndoGroup* a = slots_[later % SlotCount];
    UndoGroup* b = slots_[earlier % SlotCount];
    return a && b && !a->AfterBreak() && a->Kind() == b->Kind();
}

void UndoHistory::ShowResult(UndoGroup* group, bool redo)
{
    const char* name = KindName(group->Kind());
    if (name[0])
        ShowHistoryText(redo ? "%sのリドゥ" : "%sをアンドゥ", name);
    const RangeList* ranges = redo ? group->RangesAfter() : group->RangesBefore();
    DocumentWindow* window = CurrentDocumentWindow;
    if (!ranges || !window || !window->GetDocument() || window->GetDocument()->GetBody() != owner_)
        return;
    SelectionKeeper* keeper = window->GetEditController()->GetKeeper();
    keeper->SetAndShow(SelectionList::FromRanges(ranges, owner_));
}

bool UndoHistory::Undo(bool oneStep)
{
    return Replay(false, oneStep);
}

bool UndoHistory::Redo(bool oneStep)
{
    return Replay(true, oneStep);
}

bool UndoHistory::Replay(bool redo, bool oneStep)
{
    int number = redo ? StoredFrom(position_) : StoredBelow(position_);
    if (number < 0)
        return false;
    bool busy = false;
    UndoGroup* last = nullptr;
    for (;;)
    {
        position_ = number;
        UndoGroup* group = slots_[number % SlotCount];
        if (!busy && group->IsHeavy())
        {
            BeginBusy();
            busy = true;
        }
        // The document no longer matches its file, even where the replay fails part way: the
        // save command, the close question and the auto-save must see it as changed.
        owner_->SetModified(true);
        if (!(redo ? group->Redo() : group->Undo()))
        {
            // The failed group is gone with the history: nothing of it may be read now.
            const int kind = group->Kind();
            Clear();
            ShowHistoryText(redo ? "%sをリドゥできませんでした。" : "%sをアンドゥできませんでした。", KindNameOrOperation(kind));
            if (busy)
                EndBusy();
            return false;
        }
        if (redo)
            position_ = number + 1;
        last = group;
        if (oneStep)
            break;
        // Merged groups go together: the later of the two must follow the earlier without a break.
        const int next = redo ? StoredFrom(position_) : StoredBelow(number);
        if (next < 0 || !(redo ? CanMerge(next, number) : CanMerge(number, next)))
            break;
        number = next;
    }
    ShowResult(last, redo);
    if (busy)
        EndBusy();
    return true;
}

int UndoHistory::UpdateMenuText(bool redoSide)
{
    const int number = redoSide ? StoredFrom(position_) : StoredBelow(position_);
    const UndoGroup* group = number >= 0 ? slots_[number % SlotCount] : nullptr;
    const int kind = group ? group->Kind() : 0;
    UpdateUndoMenuItems(KindName(kind), redoSide);
    return group ? CommandEnabled : CommandGrayed;
}

int UndoHistory::UndoCommand(int code, bool oneStep)
{
    if (IsStateQuery(code))
        return UpdateMenuText(false);
    if (StoredBelow(position_) < 0)
    {
        MessageBeep(MB_OK);
        return 0;
    }
    SetBreak();
    SetAgainReverseCommand(oneStep ? CommandRedoOneStep : CommandRedo);
    Undo(oneStep);
    return 0;
}

int UndoHistory::RedoCommand(int code, bool oneStep)
{
    if (IsStateQuery(code))
        return UpdateMenuText(true);
    if (StoredFrom(position_) < 0)
    {
        MessageBeep(MB_OK);
        return 0;
    }
    SetBreak();
    SetAgainReverseCommand(oneStep ? CommandUndoOneStep : CommandUndo);
    Redo(oneStep);
    return 0;
}

// The text of an undo or redo speaks of the history as it was; once the history has changed it
// goes, unless another text has taken its place already.
void UndoHistory::ForgetShownResult()
{
    if (ShownResult[0] == 0)
        return;
    if (std::strcmp(MessageBarText(), ShownResult) == 0)
        MessageBarPrintf("");
    ShownResult[0] = 0;
}

void UndoHistory::Clear()
{
    for (int n = 0; n < SlotCount; ++n)
    {
        if (slots_[n] == open_)
        {
            slots_[n] = nullptr;
            continue;
        }
        delete slots_[n];
        slots_[n] = nullptr;
    }
    start_ = position_ = end_ = 0;
    if (open_ && !openPrivately_)
        slots_[0] = open_;
}

void UndoHistory::DropObjectChanges(TextFlow* flow)
{
    // A group open outside the history (no-undo) brings nothing back once it ends.
    auto held = [this](uint32_t identity) {
        for (int n = start_; n < end_; ++n)
            if (UndoGroup* group = slots_[n % SlotCount]; group && group->HoldsFlow(identity))
                return true;
        return open_ && !openPrivately_ && open_->HoldsFlow(identity);
    };
    // The flows of the snapshots that go with the changes can never come back either.
    std::vector<uint32_t> gone = {flow->Identity()};
    while (!gone.empty())
    {
        const uint32_t identity = gone.back();
        gone.pop_back();
        if (held(identity))
            continue;
        for (int n = start_; n < end_; ++n)
        {
            UndoGroup* group = slots_[n % SlotCount];
            if (group && group->DropFlow(identity, &gone))
                DeleteSlot(n);
        }
        if (open_)
            open_->DropFlow(identity, &gone);
    }
}
