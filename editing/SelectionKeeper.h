#pragma once
// A window's selection and the two selections before it: every replacement of the selection
// goes through here, which moves the highlight, shows the caret and breaks the undo run. Also the
// navigation commands and the window's stored selection ('ds').
class DocumentBody;
class EditController;
class RangeList;
class RecordStream;
class SelectionList;
class TextFlow;
class TextPos;

class SelectionKeeper
{
public:
    static constexpr unsigned short ChunkTag = 0x6473;  // 'ds'

    explicit SelectionKeeper(EditController* editor);
    ~SelectionKeeper();
    SelectionKeeper(const SelectionKeeper&) = delete;
    SelectionKeeper& operator=(const SelectionKeeper&) = delete;

    // Reads 'ds'; ranges that no longer resolve are dropped, and a list left empty gets a caret
    // at the start of the first main flow. False on a stream error.
    bool Load(RecordStream* stream);
    void Save(RecordStream* stream) const;
    void Reset();
    void DropHistory();

    SelectionList* GetCurrent() const { return current_; }
    SelectionList* GetPrevious() const { return previous_; }
    SelectionList* GetPrevious2() const { return previous2_; }
    bool IsEdited() const { return edited_; }

    // Takes the list over; none is ignored.
    void SetSelection(SelectionList* list);
    void SetAndShow(SelectionList* list);
    void SetCopy(const SelectionList* list);

    void BeginEdit();
    void EndEdit();
    void BeforeChange();
    void SaveCurrent();
    void PushHistory();
    void DropFlow(TextFlow* flow, const TextPos* fallback);

    // The navigation commands 0x2215 to 0x221F.
    int Command(bool isQuery, int id);

private:
    int GotoEnd(bool isQuery, bool bottom);
    int GotoPage(bool isQuery);
    int PreviousLocation(bool isQuery);
    int RotateSelections(bool isQuery, int step);
    int MakeMark(bool isQuery);
    void AfterMove();

    EditController* editor_;
    SelectionList* current_;
    SelectionList* previous_ = nullptr;
    SelectionList* previous2_ = nullptr;
    bool edited_ = false;
    bool busy_ = false;
};

// The first text position of the flow shown on the page with that displayed number, tried in
// the frames heading the flow's slot and then every slot, on the page and then its paper page.
TextPos* PositionOnPage(TextFlow* flow, int pageNumber, DocumentBody* body);
