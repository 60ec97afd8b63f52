#include "editing/MoveLineMode.h"

#include "document/GridLine.h"
#include "document/GridNode.h"
#include "editing/MouseModeContext.h"

int MoveLineMode::SelectionLineKind() const
{
    PointerList* list = context_->LineSelection();
    if (list->Count() == 0)
        return 0;
    const GridLine* line = static_cast<SelectedSegment*>(list->ItemAt(list->Count()))->line;
    if (!line || !line->First())
        return 0;
    return line->IsHorizontal() ? line->First()->HorizontalLineKind() : line->First()->VerticalLineKind();
}

void MoveLineMode::SetSelectionLineKind(int kind)
{
    PointerList* list = context_->LineSelection();
    for (int n = 1; n <= list->Count(); ++n)
        if (GridLine* line = static_cast<SelectedSegment*>(list->ItemAt(n))->line)
            line->SetKind(uint16_t(kind));
}
