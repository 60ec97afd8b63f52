/*
 * Turns mouse messages into selections, from a press through drags to the release. A non-null
 * press_ means that a press was accepted and is still under way; without it, moves only set the
 * cursor and releases do nothing. A drag starts as text selection and extends the current
 * selection in place. Once it reaches another flow on the page of the pressed cell it becomes a
 * cell drag, which only marks frames until the release builds a new list from them and hands it to
 * the keeper.
 */
#include "editing/SelectionTracker.h"

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "editing/EditController.h"
#include "editing/Selection.h"
#include "editing/SelectionKeeper.h"
#include "editing/SelectionList.h"
#include "foundation/IntRect.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "platform/win32/User.h"
#include "shell/Cursors.h"
#include "shell/DocumentWindow.h"
#include "shell/Invalidation.h"
#include "shell/PagePainting.h"
#include "shell/ViewMapping.h"

namespace {

// Used as the mask wherever marks are read or written, so that setting one mark clears the other
// and the frame's other flags stay.
constexpr uint32_t CellMarks = PageFrame::FlagCellSelected | PageFrame::FlagCellCovered;

// Hit tests and frame rectangles work in document coordinates, while mouse messages bring device
// ones.
POINT DocumentPoint(DocumentWindow* window, POINT device)
{
    ViewMapping* view = window->GetView();
    return POINT{view->DeviceToDocX(device.x), view->DeviceToDocY(device.y)};
}

// The right and bottom edges lie outside: with 10 to 20 the point 10 is in and 20 is not, so of
// two adjoining cells only one holds a point on their shared edge.
bool Holds(const IntRect& rect, POINT point)
{
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

bool Overlap(const IntRect& a, const IntRect& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Headers and footers are worked on only where a page shows them.
bool AcceptsPageSetupPress(DocumentWindow* window)
{
    Page* page = PaperPagePlacedAt;
    if (!page || !page->GetHeaderFlag())
        return false;
    Page* paper = page->GetPlacedPaperPage();
    if (!paper || !paper->GetHeaderFlag() || page->GetBody()->PageNumberOf(page) <= 0)
        return false;
    // The window's current page changes only after every test has passed, so a refused press
    // leaves it alone.
    window->SetCurrentPage(page);
    return true;
}

} // namespace

SelectionTracker::~SelectionTracker()
{
    delete press_;
}

// Abandons a press under way without applying it; later moves then only set the cursor.
void SelectionTracker::Reset()
{
    delete press_;
    press_ = nullptr;
    pressedCell_ = nullptr;
    keys_ = 0;
    byWords_ = removedOne_ = cellDrag_ = false;
}

int SelectionTracker::Mouse(DocumentWindow* window, UINT message, WPARAM keys, LPARAM lParam)
{
    // These macros keep the sign, which matters when the pointer lies left of or above the client
    // area: -1 stays -1 and does not become 65535.
    const POINT point = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // The keys are taken at the press only, so letting go of Ctrl or Shift during the drag
        // changes nothing.
        keys_ = keys;
        Press(window, point, message == WM_LBUTTONDBLCLK);
        break;
    case WM_MOUSEMOVE: Move(window, point); break;
    case WM_LBUTTONUP: Release(window, point); break;
    default: break;
    }
    return 0;
}

void SelectionTracker::Press(DocumentWindow* window, POINT point, bool doubleClick)
{
    delete press_;
    press_ = nullptr;
    cellDrag_ = removedOne_ = false;
    byWords_ = doubleClick;
    PageFrame* frame = nullptr;
    TextPos* position = window->HitTest(DocumentPoint(window, point), nullptr, &frame);
    if (!position)
    {
        MessageBeep(MB_OK);
        return;
    }
    TextFlow* flow = position->Flow();
    // Remembered only for a press inside an object; while it is null no cell drag can start.
    pressedCell_ = flow->InInlineObject() ? frame : nullptr;
    // Tested before the selection is touched, so a refused press leaves it as it was.
    if (flow->InPageSetupLayout() && !AcceptsPageSetupPress(window))
    {
        delete position;
        pressedCell_ = nullptr;
        MessageBeep(MB_OK);
        return;
    }
    // From here on the tracker owns the position, and the press counts as accepted.
    press_ = position;
    editor_->BeforeMouseSelect();
    SelectionList* list = editor_->GetSelectionList();
    const bool ctrl = (keys_ & MK_CONTROL) != 0;
    const bool shift = (keys_ & MK_SHIFT) != 0;
    if (ctrl)
    {
        // The range clicked into goes; a new caret at the press is added all the same.
        if (!byWords_ && list->Count() > 1 && list->RemoveAt(position))
            removedOne_ = true;
        // With Ctrl the other selections stay and the new caret becomes the current one. Without
        // Ctrl and Shift the list is cut down to one collapsed selection, which is then set to the
        // press.
        list->AddSpan(position, position);
    }
    else if (!shift)
        list->KeepFirstCollapsed();
    Selection* current = list->First();
    // With Shift the selection's existing anchor is kept, so the extension at the end reaches from
    // there to the press.
    if (!shift)
    {
        if (byWords_)
        {
            TextPos wordStart(*position);
            // Going one word on and then one back finds the start of the word pressed. Going back
            // alone from a word's start would reach the word before it.
            wordStart.MoveWords(1);
            wordStart.MoveWords(-1);
            current->SetAt(&wordStart);
        }
        else
            current->SetAt(position);
    }
    current->UpdateTypingAttributes();
    current->ExtendTo(position, byWords_);
}

void SelectionTracker::ExtendToPoint(DocumentWindow* window, POINT point)
{
    PageFrame* frame = nullptr;
    TextPos* position = window->HitTest(DocumentPoint(window, point), press_, &frame);
    if (!position)
        return;
    // press_ follows the pointer: after the first move it holds the latest position found, not the
    // place of the press. Where no position is found, both it and the selection stay as they were.
    press_->Assign(*position);
    if (Selection* current = editor_->GetSelectionList()->First())
        current->ExtendTo(position, byWords_);
    delete position;
}

void SelectionTracker::MarkCells(POINT doc)
{
    IntRect covered = pressedCell_->GetRectInDocument();
    const IntRect pixel(doc.x, doc.y, doc.x + 1, doc.y + 1);
    // Grows the pressed cell's rectangle to take in the pointer. A cell 10 to 50 across and 10 to
    // 30 down, with the pointer at 80, 40, gives 10 to 81 and 10 to 41. The cell holding the
    // pointer is marked selected and others that touch this area covered.
    covered = IntRect(covered.left < pixel.left ? covered.left : pixel.left,
                      covered.top < pixel.top ? covered.top : pixel.top,
                      covered.right > pixel.right ? covered.right : pixel.right,
                      covered.bottom > pixel.bottom ? covered.bottom : pixel.bottom);
    for (PageFrame* frame = pressedCell_->GetPage()->GetFirstPageFrame(); frame; frame = frame->GetNextOnPage())
    {
        const IntRect rect = frame->GetRectInDocument();
        const uint32_t marks = Holds(rect, doc)          ? PageFrame::FlagCellSelected
                               : Overlap(rect, covered) ? PageFrame::FlagCellCovered
                                                        : 0;
        // Frames whose marks stay the same are skipped, so a move repaints only what changed.
        if ((frame->Flags() & CellMarks) == marks)
            continue;
        frame->SetFlags(marks, CellMarks);
        InvalidateFrameWhole(frame);
    }
}

void SelectionTracker::ShowCursorAt(DocumentWindow* window, POINT point)
{
    HCURSOR cursor = CursorArrow;
    PageFrame* frame = nullptr;
    if (window == CurrentDocumentWindow)
    {
        TextPos* position = window->HitTest(DocumentPoint(window, point), nullptr, &frame);
        // The hit test is made for its frame alone; the position still has to be freed.
        delete position;
    }
    if (frame)
    {
        TextFlow* flow = frame->Flow();
        const bool vertical = flow && flow->IsVertical();
        if (flow && flow->InPageSetupLayout())
            cursor = vertical ? CursorVFooter : CursorFooter;
        else
            cursor = vertical ? CursorHBeam : CursorIBeam;
    }
    SetCurrentCursor(cursor);
    SetCursor(cursor);
}

void SelectionTracker::Move(DocumentWindow* window, POINT point)
{
    if (!press_)
    {
        ShowCursorAt(window, point);
        return;
    }
    // Drags count only in the window that has the caret.
    if (window != CurrentDocumentWindow)
        return;
    const POINT doc = DocumentPoint(window, point);
    if (!cellDrag_ && pressedCell_)
    {
        PageFrame* frame = nullptr;
        TextPos* position = window->HitTest(doc, nullptr, &frame);
        // Once set, this holds until the release: going back into the pressed cell selects that
        // whole cell and does not return to selecting text.
        if (position && frame && position->Flow() != press_->Flow() && frame->GetPage() == pressedCell_->GetPage())
            cellDrag_ = true;
        delete position;
    }
    if (cellDrag_)
        MarkCells(doc);
    else
        ExtendToPoint(window, point);
}

void SelectionTracker::Release(DocumentWindow* window, POINT point)
{
    if (!press_ || window != CurrentDocumentWindow)
        return;
    if (cellDrag_)
    {
        SelectionList* cells = new SelectionList();
        for (PageFrame* frame = pressedCell_->GetPage()->GetFirstPageFrame(); frame; frame = frame->GetNextOnPage())
        {
            if (!(frame->Flags() & CellMarks))
                continue;
            frame->SetFlags(0, CellMarks);
            InvalidateFrameWhole(frame);
            if (TextFlow* flow = frame->Flow())
            {
                Selection* whole = new Selection();
                whole->InitWholeFlow(flow);
                // Each selection goes in front, so the last marked frame in page order becomes the
                // current one.
                cells->AddFirst(whole);
            }
        }
        cellDrag_ = false;
        // Marked frames without a flow add nothing. If no selection came of the drag, the old list
        // stays.
        if (cells->Count() > 0)
            editor_->GetKeeper()->SetAndShow(cells);
        else
            delete cells;
    }
    else
    {
        // The button may come up at a point that no move reported, so the selection is extended
        // once more.
        ExtendToPoint(window, point);
        SelectionList* list = editor_->GetSelectionList();
        if (removedOne_)
        {
            // Completes a Ctrl click on a selected range. With two selections, the press removes
            // one and adds a caret; if the caret is still empty here it goes, leaving one. After a
            // drag it has extent and stays.
            if (list->First()->IsEmpty() && list->Count() > 1)
                list->DropFirst();
            removedOne_ = false;
        }
        // Merging waits for the release, because a merged selection is gone from the list and
        // dragging back could not restore it.
        list->MergeOverlapping();
        list->First()->ClearOtherHighlight();
        list->First()->UpdateTypingAttributes();
    }
    delete press_;
    press_ = nullptr;
    pressedCell_ = nullptr;
    editor_->AfterMouseSelect();
}
