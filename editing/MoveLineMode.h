#pragma once
// PLACEHOLDER until the move-line mode is built: only the line kind of its line selection, which
// the frame-lines command reads and sets; a selected segment stands for its whole line.
#include <cstdint>

class MouseModeContext;

class MoveLineMode
{
public:
    explicit MoveLineMode(MouseModeContext* context) : context_(context) {}

    // The kind of the most recently selected segment; 0 without a selection.
    int SelectionLineKind() const;
    void SetSelectionLineKind(int kind);

private:
    MouseModeContext* context_;
};
