#include "editing/EditLoop.h"

#include "document/DocumentBody.h"
#include "editing/EditController.h"
#include "editing/SelectionList.h"
#include "editing/UndoHistory.h"

EditLoop::EditLoop(EditController* editor, int kind)
    : editor_(editor), list_(editor->GetSelectionList()), history_(editor->GetBody()->GetUndoHistory())
{
    editor_->BeginEdit();
    list_->DropNested();
    history_->BeginGroup(list_, kind);
}

EditLoop::~EditLoop()
{
    End();
}

Selection* EditLoop::Next()
{
    Finish();
    current_ = GetFirstOrNextSelection(list_, current_);
    return current_;
}

void EditLoop::Begin()
{
    if (!current_ || begun_)
        return;
    if (!current_->IsEmpty())
        oldEnd_ = TextPos::CopyConstruct(*current_->GetEnd());
    current_->CollapseToStart();
    begun_ = true;
}

void EditLoop::Finish()
{
    if (!begun_)
        return;
    begun_ = false;
    history_->RecordChange(current_, ChangeInserted);
    if (oldEnd_)
    {
        // The text the selection covered now follows the new text.
        Selection old;
        old.InitSpan(current_->GetEnd(), oldEnd_);
        delete oldEnd_;
        oldEnd_ = nullptr;
        if (!old.IsEmpty())
        {
            // Undo puts back what the deletion took, which a paragraph too full to join leaves
            // short of the whole range.
            Selection taken(old);
            taken.LimitToWhatDeleteTakes();
            history_->RecordChange(&taken, ChangeRemoved);
            old.DeleteText();
        }
    }
    current_->CollapseToEnd();
}

void EditLoop::End()
{
    if (ended_)
        return;
    Finish();
    ended_ = true;
    history_->EndGroup(list_);
    editor_->EndEdit();
}
