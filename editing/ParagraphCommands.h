#pragma once
// The paragraph-attribute commands of a window's editor: spacings, indents, alignment, lines,
// tab width, placement, copying attributes and paragraph styles. Each replaces the attribute of
// every paragraph a selection touches, in one undo group of the command's kind.
#include "editing/AttributeCommands.h"
#include "editing/Selection.h"

class Paragraph;

// The attribute para-copy-attr took, 0 until then; it outlives every window and document.
extern WORD CopiedParagraphAttribute;

// The command that repeats an indent triple; it has no menu item of its own.
constexpr int CommandReplayIndents = 0x1407;

class ParagraphCommands : public AttributeCommands
{
public:
    // Pairs of a flag (0 or 1) and a value: the first line's offset, the start and the end indent.
    static constexpr int IndentValueCount = 6;

    explicit ParagraphCommands(EditController* editor) : AttributeCommands(editor) {}

    const char* GetRedefinedMessage() const override;
    // The attribute of the paragraph holding the start of the first selection, 0 without one.
    WORD GetCurrentDerivation() const override;

    // Ids 0x1400 to 0x141A: the query answer (0, 1 grayed, 8 checked) or 0.
    int Command(int id, int code, LPARAM argument);
    void ApplyAttribute(Selection::AttributeMapper callback, int a, int b, int undoKind);
    int SetAttributeValue(bool isQuery, int n, LONG value);
    int Toggle(bool isQuery, int n);
    int SetStyle(bool isQuery, int style);
    void SetIndentValues(const int32_t* flagsAndValues);
    // The indent mode's change of one paragraph, repeatable by again.
    void SetIndents(Paragraph* paragraph, const int32_t* flagsAndValues);
    // The attribute every paragraph of every selection has, 0 when two differ.
    WORD GetCommonDerivation() const;
    // The characters of the style's paragraphs take the paragraphs' character attribute again,
    // here inside the open group and in every other document in a group of its own.
    void ReapplyStyleCharacters(int style);

private:
    void MapSelections(Selection::AttributeMapper callback, int a, int b);
    int StepSpacing(bool isQuery, int n, int direction, int oppositeId);
    void ApplySpacing(int n, int tenths, bool showMessage);
    int RunSpacingDialog(int n, int increaseId, int decreaseId);
    int RunTabDialog();
    int RunLinesDialog();
    int RunIndentDialog();
    int ToggleBoxLine(bool isQuery);
    int CopyAttribute(bool isQuery);
    int PasteAttribute(bool isQuery);
    int TakeCharacterStyle();
    int DefineStyle();
    int RedefineStyle();
};
