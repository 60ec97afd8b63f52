#pragma once
// PLACEHOLDER until the editor of a document window is built: the window's selection list, the
// cursor commands over it, and the handlers of the character and paragraph families. Every other
// command reaching the editor is refused and grayed. An anchored object's character goes straight
// into the text at its position, with no undo record.
#include "editing/SelectionTracker.h"
#include "foundation/CharCode.h"
#include "platform/win32/Types.h"

class CharacterCommands;
class Document;
class DocumentBody;
class DocumentWindow;
class ParagraphCommands;
class Selection;
class SelectionList;
class TextPos;

class EditController
{
public:
    // An empty selection at the start of the body's first main flow.
    explicit EditController(DocumentWindow* window);
    ~EditController();
    EditController(const EditController&) = delete;
    EditController& operator=(const EditController&) = delete;

    DocumentWindow* GetWindow() const { return window_; }
    Document* GetDocument() const;
    DocumentBody* GetBody() const;
    SelectionList* GetSelectionList() const { return selections_; }
    Selection* GetFirstSelection() const;
    CharacterCommands* GetCharacterCommands() const { return characterCommands_; }
    ParagraphCommands* GetParagraphCommands() const { return paragraphCommands_; }
    SelectionTracker* GetSelectionTracker() { return &tracker_; }

    // The cursor commands 0x1700 to 0x171B: never repeated by again; the list keeps only its
    // current selection, which moves.
    void MoveCursor(int id);
    int Command(int id, int code, LPARAM argument);

    // Inserts the character at the position, which ends just after it.
    void InsertEmbeddedItem(CharCode code, TextPos* position);

private:
    DocumentWindow* window_;
    SelectionList* selections_;
    CharacterCommands* characterCommands_;
    ParagraphCommands* paragraphCommands_;
    SelectionTracker tracker_;
};
