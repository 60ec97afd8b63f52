/*
 * Supplies what the character and paragraph commands have in common. The getters reach the
 * selections, body and undo history through the editor, so nothing is cached here. AskStyleName
 * runs the naming dialog, and the callbacks each turn one old derivation into a new one while a
 * command maps the selected text.
 */
#include "editing/AttributeCommands.h"

#include "document/DocumentBody.h"
#include "editing/Again.h"
#include "editing/EditController.h"
#include "editing/Selection.h"
#include "editing/SelectionList.h"
#include "foundation/AttributeAccess.h"
#include "shell/DefStyle.h"
#include "shell/PennMsg.h"

LONG AttributeCommands::GetCurrentValue(int n) const
{
    return GetDerivValue(GetCurrentDerivation(), n);
}

SelectionList* AttributeCommands::GetSelections() const
{
    return editor_->GetSelectionList();
}

DocumentBody* AttributeCommands::GetBody() const
{
    return editor_->GetBody();
}

UndoHistory* AttributeCommands::GetHistory() const
{
    DocumentBody* body = GetBody();
    // An editor without a body gives a null history, so callers must test for it.
    return body ? body->GetUndoHistory() : nullptr;
}

std::unique_ptr<DefStyle> AttributeCommands::AskStyleName(WORD common, bool paragraph)
{
    if (common == 0)
    {
        ShowMixedStyleMessage();
        return nullptr;
    }
    Selection* first = GetSelections()->First();
    char* proposed = first ? first->NameText() : nullptr;
    std::unique_ptr<DefStyle> dialog;
    if (paragraph)
        dialog = std::make_unique<DefParaStyle>(proposed);
    else
        dialog = std::make_unique<DefCharStyle>(proposed);
    // The proposed text is an array owned by this method; with no selection it is null, which
    // delete[] accepts.
    delete[] proposed;
    if (dialog->RunModal() != 1)
    {
        CancelAgainRecord();
        return nullptr;
    }
    return dialog;
}

WORD SetDerivValueCallback(WORD derivation, int n, int value)
{
    return SetDerivValue(derivation, n, value);
}

WORD ApplyStyleCallback(WORD derivation, int, int style)
{
    return ApplyStyleToDeriv(derivation, style);
}

WORD StripOwnAttsCallback(WORD derivation, int, int)
{
    return StripDerivOwnAtts(derivation);
}

WORD ReplaceDerivCallback(WORD, int, int replacement)
{
    return WORD(replacement);
}

WORD MakePlainCallback(WORD derivation, int, int)
{
    // SetDerivValues gets no count, so the closing zero pair has to stay last.
    AttrPair plain[] = {
        {CharAttr::Bold, 0},      {CharAttr::Italic, 0},  {CharAttr::LineKind, 0}, {CharAttr::StrikeOut, 0},
        {CharAttr::Script, 0},    {CharAttr::Spacing, 0}, {CharAttr::Inverted, 0}, {0, 0},
    };
    return SetDerivValues(derivation, plain);
}

void ShowMixedStyleMessage()
{
    ShowMessage("選択範囲にスタイルが混在しています。混合スタイルではスタイル設定できません。", MB_ICONHAND);
}

