#pragma once
// The editor of one document window: the window's selection, the objects that carry out the edit
// commands, and the edit loop that runs one change over every selection inside one undo group.
#include "foundation/CharCode.h"
#include "platform/win32/Types.h"

class AnchoredObject;
class CharacterCommands;
class ClipboardCommands;
class Document;
class DocumentBody;
class DocumentWindow;
class ParagraphCommands;
class RecordStream;
class Selection;
class SelectionKeeper;
class SelectionList;
class SelectionTracker;
class TextPos;
class TypingHandler;
class VariableTextValue;

class EditController
{
public:
    static constexpr WORD ChunkTag = 0x6465;  // 'de'

    // An empty selection at the start of the body's first main flow.
    explicit EditController(DocumentWindow* window);
    ~EditController();
    EditController(const EditController&) = delete;
    EditController& operator=(const EditController&) = delete;

    // The editor stored in the window's record ('de'); none on a stream error.
    static EditController* Load(DocumentWindow* window, RecordStream* stream);
    void Save(RecordStream* stream) const;
    // The selection history goes and the caret goes back to the start of the first main flow.
    void Reset();

    DocumentWindow* GetWindow() const { return window_; }
    Document* GetDocument() const;
    DocumentBody* GetBody() const;
    SelectionKeeper* GetKeeper() const { return keeper_; }
    SelectionList* GetSelectionList() const;
    Selection* GetFirstSelection() const;
    CharacterCommands* GetCharacterCommands() const { return characterCommands_; }
    ParagraphCommands* GetParagraphCommands() const { return paragraphCommands_; }
    ClipboardCommands* GetClipboardCommands() const { return clipboard_; }
    TypingHandler* GetTypingHandler() const { return typing_; }

    // The selection becomes the list (taken over), highlighted; the second shows its caret.
    void SetSelection(SelectionList* list);
    void SetAndShow(SelectionList* list);

    void BeginEdit();
    void EndEdit();
    void EndEditKeepView();
    // Around a change of the selection by motion.
    void BeforeMove();
    void AfterMove();
    // Around a change of the selection by the mouse: the caret is hidden before; afterwards it is
    // scrolled into view when every selection is empty, else only shown.
    void BeforeMouseSelect();
    void AfterMouseSelect();
    SelectionTracker* GetSelectionTracker() const { return tracker_; }

    // The cursor commands 0x1700 to 0x171B: never repeated by again; the list keeps only its
    // current selection, which moves.
    void MoveCursor(int id);
    int Command(int id, int code, LPARAM argument);

    // Typed text: remembered for again (unless again is replaying it), then inserted as kind 37.
    void InsertTyped(const CharCode* codes, int count);
    void InsertText(const CharCode* codes, int count, int kind);
    void NewParagraph();
    void InsertShortSentence(int number);
    void RegisterShortSentence(const char* name);

    // The object's character goes in at the selection, which then ends just after it, as does
    // the object's anchor.
    void InsertItemReference(AnchoredObject* object, Selection* selection);
    // An object being put into the text at the position: its character, in a group of its own.
    void InsertEmbeddedItem(CharCode code, TextPos* position);
    void InsertPageNumber();
    void InsertFileName();
    // part and form as the date-and-time dialog gives them.
    void InsertDateTime(int part, int form);
    int FreezeVariableText(bool isQuery);
    void SelectAll(bool allFlows);
    int SearchStyle(bool isQuery, int menu, const char* title);
    void SetWritingDirection();
    void InsertFile();

private:
    // One variable text of the value the maker gives, at the start of each selection, kind 35.
    void InsertVariableTexts(VariableTextValue* (*makeValue)(Document* document, int a, int b), int a, int b);
    int UpdateVariableTextsCommand(bool isQuery);
    int RegisterShortSentenceCommand(bool isQuery);
    int SearchQuickly(bool isQuery);
    EditController(DocumentWindow* window, SelectionKeeper* keeper);
    // An empty selection at the start of the first main flow, when there is one.
    void PutCaretAtStart();

    DocumentWindow* window_;
    SelectionKeeper* keeper_;
    SelectionTracker* tracker_;
    ClipboardCommands* clipboard_;
    CharacterCommands* characterCommands_;
    ParagraphCommands* paragraphCommands_;
    TypingHandler* typing_;
};
