#pragma once
// The character-attribute commands of a window's editor: toggles, script levels, sizes and their
// steps, spacing, lines, tab kinds, copying attributes and character styles. Each changes the
// derivation of every character of every selected range, or, where a range is only a caret, the
// derivation typing there will give, in one undo group of the command's kind.
#include "editing/AttributeCommands.h"
#include "editing/Selection.h"

// The derivation char-copy-attr took, 0 until then; it outlives every window and document.
extern WORD CopiedCharacterAttribute;

class CharacterCommands : public AttributeCommands
{
public:
    explicit CharacterCommands(EditController* editor) : AttributeCommands(editor) {}

    const char* GetRedefinedMessage() const override;
    // The typing derivation of the first selection, 0 when there is none.
    WORD GetCurrentDerivation() const override;

    // Ids 0x1300 to 0x131F: the query answer (0, 1 grayed, 8 checked) or 0.
    int Command(int id, int code, LPARAM argument);
    int SetAttributeValue(bool isQuery, int n, LONG value);
    int SetStyle(bool isQuery, int style);
    // The point size chosen from the size menu or the size dialog.
    int SetSizePoints(bool isQuery, int points);
    // With carets only, the first one's typing derivation; otherwise the derivation all selected
    // characters share, 0 when they differ.
    WORD GetCommonDerivation() const;

    // One group of the kind over every selection.
    void ApplyToSelection(Selection::AttributeMapper callback, int a, int b, int undoKind);

private:
    // The same inside a group the caller opened, which it closes.
    void ApplyInOpenGroup(Selection::AttributeMapper callback, int a, int b);
    void MapSelections(Selection::AttributeMapper callback, int a, int b);

    int Toggle(bool isQuery, int n);
    int SetScript(bool isQuery, int level);
    int MakePlain(bool isQuery);
    int ToggleUnderline(bool isQuery);
    int StepSize(bool isQuery, int direction, int oppositeId);
    int StepSpacing(bool isQuery, int direction, int oppositeId);
    void ApplySpacing(int tenths, bool showMessage);
    int RunSizeDialog();
    int RunSpacingDialog();
    int RunSizeAdjustDialog();
    int RunLinesDialog();
    int CopyAttribute(bool isQuery);
    int PasteAttribute(bool isQuery);
    int DefineStyle();
    int RedefineStyle();
};
