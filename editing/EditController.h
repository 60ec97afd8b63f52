#pragma once
// PLACEHOLDER until the editor of a document window is built: the window's selection through its
// keeper, the cursor commands, the edit loop for inserting text, select-all, the navigation and
// search commands, and the handlers of the character and paragraph families. Every other command
// reaching the editor is refused and grayed. An anchored object's character goes straight into
// the text at its position, with no undo record.
#include "foundation/CharCode.h"
#include "platform/win32/Types.h"

class CharacterCommands;
class Document;
class DocumentBody;
class DocumentWindow;
class ParagraphCommands;
class Selection;
class SelectionKeeper;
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
    SelectionKeeper* GetKeeper() const { return keeper_; }
    SelectionList* GetSelectionList() const;
    Selection* GetFirstSelection() const;
    CharacterCommands* GetCharacterCommands() const { return characterCommands_; }
    ParagraphCommands* GetParagraphCommands() const { return paragraphCommands_; }

    void BeginEdit();
    void EndEdit();
    // Around a change of the selection by motion: the keeper files the selection the last edit
    // left; afterwards typing attributes, typed-text memory and the undo run start afresh.
    void BeforeMove();
    void AfterMove();

    // The cursor commands 0x1700 to 0x171B: never repeated by again; the list keeps only its
    // current selection, which moves; a single one that cannot move beeps when the setting asks.
    void MoveCursor(int id);
    // The edit loop: the codes replace every selection's text, in one undo group of the kind.
    void InsertText(const CharCode* codes, int count, int kind);
    void SelectAll(bool allFlows);
    // Short sentence n replaces every selection, each CR LF of it a line break.
    void InsertShortSentence(int number);
    int Command(int id, int code, LPARAM argument);

    // Inserts the character at the position, which ends just after it.
    void InsertEmbeddedItem(CharCode code, TextPos* position);

private:
    DocumentWindow* window_;
    SelectionKeeper* keeper_;
    CharacterCommands* characterCommands_;
    ParagraphCommands* paragraphCommands_;
};
