#pragma once
// One text change run at every selection of a window inside one undo group. Each selection is
// collapsed to its start before the change inserts there; what it covered before is recorded and
// deleted after the new text, and the caret ends after the new text. The group closes however
// the caller leaves.
class EditController;
class Selection;
class SelectionList;
class TextPos;
class UndoHistory;

class EditLoop
{
public:
    EditLoop(EditController* editor, int kind);
    ~EditLoop();
    EditLoop(const EditLoop&) = delete;
    EditLoop& operator=(const EditLoop&) = delete;

    // Finishes the selection begun last and gives the next one, not yet collapsed; none at the end.
    Selection* Next();
    // Collapses the current selection, keeping its old end; the change inserts at it next.
    void Begin();
    // Closes the group now (the destructor then does nothing more).
    void End();

    SelectionList* List() const { return list_; }
    UndoHistory* History() const { return history_; }

private:
    void Finish();

    EditController* editor_;
    SelectionList* list_;
    UndoHistory* history_;
    Selection* current_ = nullptr;
    TextPos* oldEnd_ = nullptr;
    bool begun_ = false;
    bool ended_ = false;
};
