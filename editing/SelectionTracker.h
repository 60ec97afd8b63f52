#pragma once
// The text-selection mouse mode of one editor: a press places the caret, Shift extends the
// current selection, Ctrl adds a selection (or removes the one clicked into), a double-click
// selects by words, and a drag that leaves the table cell it started in selects whole cells.
// With no button held the cursor shows what lies under the pointer.
#include "platform/win32/Types.h"

class DocumentWindow;
class EditController;
class PageFrame;
class TextPos;

class SelectionTracker
{
public:
    explicit SelectionTracker(EditController* editor) : editor_(editor) {}
    ~SelectionTracker();
    SelectionTracker(const SelectionTracker&) = delete;
    SelectionTracker& operator=(const SelectionTracker&) = delete;

    // WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP and WM_LBUTTONDBLCLK with the client point in
    // lParam; other messages are ignored. Answers 0.
    int Mouse(DocumentWindow* window, UINT message, WPARAM keys, LPARAM lParam);
    void Reset();

    bool IsPressed() const { return press_ != nullptr; }
    bool IsCellDrag() const { return cellDrag_; }

private:
    void Press(DocumentWindow* window, POINT point, bool doubleClick);
    void Move(DocumentWindow* window, POINT point);
    void Release(DocumentWindow* window, POINT point);
    // The press position follows the pointer and the current selection extends to it.
    void ExtendToPoint(DocumentWindow* window, POINT point);
    void MarkCells(POINT point);
    void ShowCursorAt(DocumentWindow* window, POINT point);

    EditController* editor_;
    TextPos* press_ = nullptr;
    PageFrame* pressedCell_ = nullptr;
    WPARAM keys_ = 0;
    bool byWords_ = false;
    bool removedOne_ = false;
    bool cellDrag_ = false;
};
