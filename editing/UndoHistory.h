#pragma once
// The undo history of one document body: a ring of at most 100 groups, one per undoable
// operation, each holding the changes it made as record-stream snapshots and the selections
// before and after it. Undo and redo replay one group or a run of groups of one kind.
#include "platform/win32/Types.h"

#include <cstdint>
#include <vector>

class DocumentBody;
struct HeldBookmark;
class MemoryBlock;
class RangeList;
class Selection;
class SelectionList;
class StoredRange;
class TextFlow;
class TextPos;
class UndoGroup;
class UndoHistory;

// Change types.
enum UndoChangeType : int
{
    ChangeInserted = 0,          // after text was inserted; the range covers it
    ChangeRemoved = 1,           // before text is removed; the range covers it
    ChangeParagraphAttributes = 2,
    ChangeCharacterAttributes = 3,
    ChangeStyleShown = 4,
    ChangeStyleHidden = 5,
    ChangeStyleDefinition = 6,
};

constexpr int UndoKindCount = 61;
// The group names by kind, for the message bar and the menu; empty names show nothing.
extern const char* const UndoKindNames[UndoKindCount];

class UndoChange
{
public:
    static void* operator new(size_t size);
    static void operator delete(void* block);

    UndoChange(UndoGroup* group, const Selection* selection, int type, int value);
    ~UndoChange();
    UndoChange(const UndoChange&) = delete;
    UndoChange& operator=(const UndoChange&) = delete;

    // The snapshot its type needs of the text or style as they are now; false on a failure.
    // `made` is the selection the change was made from, when still at hand: its text needs no
    // finding again from the range's paragraph numbers.
    bool Snapshot(const Selection* made = nullptr);
    // Replays the change forwards from its snapshot, keeping a snapshot of what it replaced.
    // `near`, when given, is a position the range is looked for from; it is left at the range's
    // start, for the next change of a group, which is mostly close by.
    bool Swap(TextPos* near = nullptr);
    // The same backwards, through the inverse type.
    bool Reverse(TextPos* near = nullptr);

    int Type() const { return type_; }
    const StoredRange* Range() const { return range_; }
    const MemoryBlock* SnapshotBlock() const { return snapshot_; }
    UndoChange* Older() const { return older_; }
    UndoChange* Newer() const { return newer_; }

private:
    friend class UndoGroup;
    bool TakeSnapshot(int type, MemoryBlock** block, std::vector<uint32_t>* held, std::vector<HeldBookmark>* marks,
                      const Selection* made = nullptr, TextPos* near = nullptr) const;
    bool Apply(int type, TextPos* near = nullptr);
    DocumentBody* Body() const;

    UndoGroup* group_;
    MemoryBlock* snapshot_ = nullptr;
    // The identities of the flows the snapshot holds, the cells of the tables in the text it
    // took: they come back with it.
    std::vector<uint32_t> heldFlows_;
    // The bookmarks the snapshot's text took something of, set back when it comes back.
    std::vector<HeldBookmark> heldMarks_;
    UndoChange* older_ = nullptr;
    UndoChange* newer_ = nullptr;
    StoredRange* range_ = nullptr;
    int type_;
    int value_;
};

class UndoGroup
{
public:
    static void* operator new(size_t size);
    static void operator delete(void* block);

    UndoGroup(UndoHistory* history, int kind, bool afterBreak, const SelectionList* before);
    ~UndoGroup();
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

    bool AddChange(const Selection* selection, int type, int value);
    // Every change must succeed; on a failure the changes already replayed are put back.
    bool Undo();
    bool Redo();
    bool IsHeavy() const;
    // Takes the changes and ranges of the flow of that identity out, adding the flows their
    // snapshots held to `gone`; true when no change is left.
    bool DropFlow(uint32_t identity, std::vector<uint32_t>* gone);
    bool HoldsFlow(uint32_t identity) const;
    void SetRangesAfter(const SelectionList* after);

    UndoHistory* History() const { return history_; }
    int Kind() const { return kind_; }
    bool AfterBreak() const { return afterBreak_; }
    int ChangeCount() const { return changeCount_; }
    const RangeList* RangesBefore() const { return before_; }
    const RangeList* RangesAfter() const { return after_; }
    UndoChange* Newest() const { return newest_; }

private:
    void Unlink(UndoChange* change);

    UndoHistory* history_;
    UndoChange* newest_ = nullptr;
    UndoChange* oldest_ = nullptr;
    RangeList* before_ = nullptr;
    RangeList* after_ = nullptr;
    int changeCount_ = 0;
    int kind_;
    bool afterBreak_;
};

class UndoHistory
{
public:
    static constexpr int SlotCount = 100;

    explicit UndoHistory(DocumentBody* owner = nullptr);
    virtual ~UndoHistory();
    UndoHistory(const UndoHistory&) = delete;
    UndoHistory& operator=(const UndoHistory&) = delete;

    // Recording. Groups never nest. With no-undo on, the group is kept only while it is open,
    // so that a refused edit can still be taken back, and never enters the history.
    void BeginGroup(const SelectionList* before, int kind);
    void RecordChange(const Selection* selection, int type, int value = 0);
    void EndGroup(const SelectionList* after);
    // The next group begins a new run.
    void SetBreak() { breakFlag_ = true; }

    // A state query (code 7) answers 1 when there is nothing to undo (redo), else 0.
    int UndoCommand(int code, bool oneStep);
    int RedoCommand(int code, bool oneStep);
    // Hands the name of the next group to undo or redo to the menu; 1 when there is none.
    int UpdateMenuText(bool redoSide);
    bool Undo(bool oneStep);
    bool Redo(bool oneStep);
    bool CanMerge(int later, int earlier) const;

    void Clear();
    // A flow deleted for good takes its changes with it, and those in the flows their snapshots
    // held; a flow a snapshot holds keeps them, as the snapshot brings it back.
    virtual void DropObjectChanges(TextFlow* flow);

    DocumentBody* GetOwner() const { return owner_; }
    int GetStart() const { return start_; }
    int GetPosition() const { return position_; }
    int GetEnd() const { return end_; }
    UndoGroup* GroupAt(int number) const;
    bool IsRecording() const { return open_ != nullptr; }

private:
    void Push(UndoGroup* group);
    void DeleteSlot(int number);
    // Undoes (redo: redoes) the next group and, unless oneStep, the groups merged with it.
    bool Replay(bool redo, bool oneStep);
    // The stored group nearest below a number (or from it upwards); -1 when none.
    int StoredBelow(int number) const;
    int StoredFrom(int number) const;
    void ShowResult(UndoGroup* group, bool redo);
    static void ForgetShownResult();

    UndoGroup* slots_[SlotCount] = {};
    int position_ = 0;
    int end_ = 0;
    int start_ = 0;
    DocumentBody* owner_;
    UndoGroup* open_ = nullptr;
    // The open group lives outside the ring (no-undo was on when it began).
    bool openPrivately_ = false;
    bool breakFlag_ = false;
    bool failed_ = false;
    // The derivation table's refusals when the group began.
    int derivRefusals_ = 0;
};
