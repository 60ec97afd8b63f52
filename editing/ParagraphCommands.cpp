/*
 * Carries out the paragraph commands on the current selections. Command tells a state query from a
 * real call and picks the method; attribute changes then run between BeginEdit and EndEdit, within
 * one undo group, and a range is recorded in the history before it is altered. A paragraph's
 * attributes are reached through one WORD derivation, with 0 standing for none or mixed. The
 * spacing, tab, line and indent dialogs also store their result in the again record, and a replay
 * reads it back instead of opening the dialog.
 */
#include "editing/ParagraphCommands.h"

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "editing/Again.h"
#include "editing/CharacterCommands.h"
#include "editing/CommandRouter.h"
#include "editing/EditController.h"
#include "editing/SelectionList.h"
#include "editing/UndoHistory.h"
#include "foundation/AttributeAccess.h"
#include "foundation/BorderTable.h"
#include "foundation/LengthTenths.h"
#include "foundation/LineKind.h"
#include "foundation/MemoryManager.h"
#include "foundation/NumberText.h"
#include "foundation/Paragraph.h"
#include "foundation/TextPos.h"
#include "shell/Cursors.h"
#include "shell/DefStyle.h"
#include "shell/DocumentList.h"
#include "shell/DynamicMenu.h"
#include "shell/IndentDialog.h"
#include "shell/LineKindDialog.h"
#include "shell/MainFrame.h"
#include "shell/NumberDialog.h"

// One value for the whole program, not one per document. It is 0 until something is copied, and
// PasteAttribute refuses while it is.
WORD CopiedParagraphAttribute = 0;

namespace {

constexpr int KindIndents = 18;
constexpr int KindDefineStyle = 50;
constexpr int KindPurifyStyle = 52;
constexpr int KindRedefineStyle = 54;
constexpr int KindApplyStyle = 56;
constexpr int KindPasteAttribute = 60;

constexpr int MaximumSpacingTenths = 1000;
constexpr int MinimumTabTenths = 10;

int KindOfValue(int n)
{
    // The undo kind follows from the attribute's number, attribute 3 giving kind 20, so
    // renumbering the attributes would change the kinds.
    return n + 17;
}

const char* SpacingTemplate(int n)
{
    return n == ParaAttr::LineSpacing ? "LineDistDlg" : "ParaDistDlg";
}

const char* SpacingMessage(int n)
{
    return n == ParaAttr::LineSpacing ? "行間: %s mm" : "段落間: %s mm";
}

// The character derivation a style gives its paragraphs' text, 0 when it gives none.
LONG StyleCharacterDerivation(int style)
{
    if (style == 0)
        return 0;
    const LONG value = GetStyleValue(style, ParaAttr::CharDeriv);
    return value == AttrUnspecified ? 0 : value;
}

// The pairs of the flagged indents, ended by attribute 0.
void BuildIndentPairs(const int32_t* flagsAndValues, AttrPair* pairs)
{
    const int attributes[] = {ParaAttr::FirstLineIndent, ParaAttr::StartIndent, ParaAttr::EndIndent};
    int count = 0;
    for (int n = 0; n < 3; ++n)
    {
        if (flagsAndValues[2 * n] != 0)
            pairs[count++] = {attributes[n], flagsAndValues[2 * n + 1]};
    }
    pairs[count] = {0, 0};
}

void BeginIndentAgainRecord(const int32_t* flagsAndValues)
{
    // Records a command that needs no dialog, with all six slots, so a replay can rebuild the same
    // flags and values.
    BeginAgainRecord(CommandReplayIndents);
    for (int slot = 0; slot < ParagraphCommands::IndentValueCount; ++slot)
        SetAgainValue(flagsAndValues[slot], slot);
}

} // namespace

const char* ParagraphCommands::GetRedefinedMessage() const
{
    return "段落スタイル「%s」を再定義しました。";
}

WORD ParagraphCommands::GetCurrentDerivation() const
{
    Selection* first = GetSelections()->First();
    if (!first || !first->HasPositions())
        return 0;
    return WORD(first->GetStart()->Paragraph()->Attribute() & AttrDerivMask);
}

WORD ParagraphCommands::GetCommonDerivation() const
{
    // Walks the paragraphs from the selection's start to its end inclusive and stops at the first
    // one that differs. The result is 0 both then and when no selection has positions, so callers
    // treat 0 as no common attribute.
    SelectionList* list = GetSelections();
    WORD common = 0;
    bool any = false;
    for (Selection* selection = list->First(); selection; selection = GetFirstOrNextSelection(list, selection))
    {
        if (!selection->HasPositions())
            continue;
        Paragraph* last = selection->GetEnd()->Paragraph();
        for (Paragraph* paragraph = selection->GetStart()->Paragraph(); paragraph; paragraph = paragraph->Next())
        {
            const WORD attribute = WORD(paragraph->Attribute() & AttrDerivMask);
            if (any && attribute != common)
                return 0;
            common = attribute;
            any = true;
            if (paragraph == last)
                break;
        }
    }
    return common;
}

void ParagraphCommands::MapSelections(Selection::AttributeMapper callback, int a, int b)
{
    SelectionList* list = GetSelections();
    UndoHistory* history = GetHistory();
    for (Selection* selection = list->First(); selection; selection = GetFirstOrNextSelection(list, selection))
    {
        // Recorded before the mapping, so the history still sees the old attributes. The caller
        // must have opened the undo group.
        history->RecordChange(selection, ChangeParagraphAttributes);
        selection->MapParagraphAttributes(callback, a, b);
    }
}

void ParagraphCommands::ApplyAttribute(Selection::AttributeMapper callback, int a, int b, int undoKind)
{
    SelectionList* list = GetSelections();
    GetEditor()->BeginEdit();
    // With no selection no undo group is opened, while the edit bracket stays paired.
    if (list->First())
    {
        GetHistory()->BeginGroup(list, undoKind);
        MapSelections(callback, a, b);
        GetHistory()->EndGroup(list);
    }
    GetEditor()->EndEdit();
}

int ParagraphCommands::SetAttributeValue(bool isQuery, int n, LONG value)
{
    if (isQuery)
        return GetCurrentValue(n) == value ? CommandChecked : 0;
    ApplyAttribute(SetDerivValueCallback, n, value, KindOfValue(n));
    return 0;
}

int ParagraphCommands::Toggle(bool isQuery, int n)
{
    const LONG current = GetCurrentValue(n);
    if (isQuery)
        return current != 0 ? CommandChecked : 0;
    // Any value but 0 counts as on and goes back to 0; 0 becomes 1.
    return SetAttributeValue(false, n, current == 0 ? 1 : 0);
}

// A style that carries a character derivation gives it to every character of its paragraphs and
// to what is typed there.
int ParagraphCommands::SetStyle(bool isQuery, int style)
{
    if (isQuery)
        return GetDerivStyle(GetCurrentDerivation()) == style ? CommandChecked : 0;
    SelectionList* list = GetSelections();
    UndoHistory* history = GetHistory();
    GetEditor()->BeginEdit();
    if (list->First())
    {
        // Read once for the style; when it is 0 the loop leaves the characters as they are.
        const LONG characters = StyleCharacterDerivation(style);
        history->BeginGroup(list, KindApplyStyle);
        for (Selection* selection = list->First(); selection; selection = GetFirstOrNextSelection(list, selection))
        {
            history->RecordChange(selection, ChangeParagraphAttributes);
            selection->MapParagraphAttributes(ApplyStyleCallback, 0, style);
            if (characters == 0)
                continue;
            // The selection may cover part of a paragraph, but the style speaks for all of it, so
            // a copy widened to whole paragraphs carries the character change. The copy belongs to
            // this loop; the typing derivation goes to the real selection, which stays.
            Selection* whole = selection->CloneWholeParagraphs();
            history->RecordChange(whole, ChangeCharacterAttributes);
            whole->MapCharacterAttributes(ReplaceDerivCallback, 0, int(characters));
            selection->SetTypingDerivation(WORD(characters));
            delete whole;
        }
        history->EndGroup(list);
    }
    GetEditor()->EndEdit();
    return 0;
}

void ParagraphCommands::SetIndentValues(const int32_t* flagsAndValues)
{
    AttrPair pairs[4];
    BuildIndentPairs(flagsAndValues, pairs);
    SelectionList* list = GetSelections();
    UndoHistory* history = GetHistory();
    GetEditor()->BeginEdit();
    if (list->First())
    {
        history->BeginGroup(list, KindIndents);
        for (Selection* selection = list->First(); selection; selection = GetFirstOrNextSelection(list, selection))
        {
            history->RecordChange(selection, ChangeParagraphAttributes);
            selection->SetParagraphValues(pairs);
        }
        history->EndGroup(list);
    }
    GetEditor()->EndEdit();
}

void ParagraphCommands::SetIndents(Paragraph* paragraph, const int32_t* flagsAndValues)
{
    // A replay of this record goes through SetIndentValues, so it changes the paragraphs selected
    // at that time, not this one.
    BeginIndentAgainRecord(flagsAndValues);
    AttrPair pairs[4];
    BuildIndentPairs(flagsAndValues, pairs);
    GetEditor()->BeginEdit();
    // The paragraph is changed through a range of its own; the window's selection stays as it is.
    TextPos start(paragraph, paragraph->RawOfOffset(0));
    TextPos end(paragraph, paragraph->RawOfOffset(paragraph->Length()));
    Selection* whole = new Selection();
    // The span runs from offset 0 to the paragraph's length. It is recorded and changed like a
    // selection, yet it belongs to this method and is put in no list, so the group opens and
    // closes with the window's own selections.
    whole->InitSpan(&start, &end);
    UndoHistory* history = GetHistory();
    history->BeginGroup(GetSelections(), KindIndents);
    history->RecordChange(whole, ChangeParagraphAttributes);
    whole->SetParagraphValues(pairs);
    history->EndGroup(GetSelections());
    delete whole;
    GetEditor()->EndEditKeepView();
}

// Gives the style's character attributes to the ranges found for it, first in this document and
// then in the others. The changes here join the undo group the caller must have open; the other
// documents are handled through ReapplyStyleWithUndo.
void ParagraphCommands::ReapplyStyleCharacters(int style)
{
    if (SelectionList* ranges = FindParagraphStyle(GetBody(), WORD(style)))
    {
        UndoHistory* history = GetHistory();
        for (Selection* range = ranges->First(); range; range = GetFirstOrNextSelection(ranges, range))
        {
            history->RecordChange(range, ChangeCharacterAttributes);
            range->ApplyParagraphCharacterAttribute();
            range->MarkDirty();
        }
        delete ranges;
    }
    Document* own = GetEditor()->GetDocument();
    for (Document* document = GetFirstDocument(); document; document = document->NextLink())
    {
        if (document != own)
            document->ReapplyStyleWithUndo(WORD(style));
    }
}

// Moves a spacing by one tenth and holds it between 0 and MaximumSpacingTenths. At a limit the
// result equals the present value: from 1000 a step of 1 gives 1001, held to 1000, so the query
// greys the command and a call beeps without an edit.
int ParagraphCommands::StepSpacing(bool isQuery, int n, int direction, int oppositeId)
{
    const int current = DocUnitsToTenths(GetCurrentValue(n));
    int stepped = current + direction;
    if (stepped < 0)
        stepped = 0;
    if (stepped > MaximumSpacingTenths)
        stepped = MaximumSpacingTenths;
    if (isQuery)
        return stepped == current ? CommandGrayed : 0;
    if (stepped == current)
    {
        MessageBeep(MB_OK);
        return 0;
    }
    ApplySpacing(n, stepped, true);
    // The opposite step is handed to the again record, 0x1402 for 0x1401 and the other way round.
    SetAgainReverseCommand(oppositeId);
    return 0;
}

void ParagraphCommands::ApplySpacing(int n, int tenths, bool showMessage)
{
    if (showMessage)
    {
        char* shown = FormatTenths(tenths);
        MessageBarPrintf(SpacingMessage(n), shown);
        FreeBlock(shown);
    }
    SetAttributeValue(false, n, TenthsToDocUnits(tenths));
}

int ParagraphCommands::RunSpacingDialog(int n, int increaseId, int decreaseId)
{
    if (RunShiftCtrlVariant(increaseId, decreaseId))
        return 0;
    if (IsAgainReplaying())
    {
        ApplySpacing(n, GetAgainValue(0), false);
        return 0;
    }
    NumberDialog dialog(SpacingTemplate(n), 0, MaximumSpacingTenths, DocUnitsToTenths(GetCurrentValue(n)));
    dialog.SetDecimals(1);
    if (dialog.RunModal() != 1)
    {
        // A result other than 1 counts as cancelled. The again record is dropped, so there is
        // nothing to repeat.
        CancelAgainRecord();
        return 0;
    }
    // Recorded in tenths, as the replay above expects. RunTabDialog differs: it converts first and
    // records document units, so its replay uses the value directly.
    SetAgainValue(dialog.GetValue(), 0);
    ApplySpacing(n, dialog.GetValue(), true);
    return 0;
}

// A width of 0 is never given: it would stop every tab.
int ParagraphCommands::RunTabDialog()
{
    int width = 0;
    if (IsAgainReplaying())
    {
        width = GetAgainValue(0);
    }
    else
    {
        NumberDialog dialog("Tab", MinimumTabTenths, MaximumSpacingTenths, DocUnitsToTenths(GetCurrentValue(ParaAttr::TabWidth)));
        dialog.SetDecimals(1);
        if (dialog.RunModal() != 1)
        {
            CancelAgainRecord();
            return 0;
        }
        width = TenthsToDocUnits(dialog.GetValue());
        SetAgainValue(width, 0);
    }
    // The dialog takes nothing below MinimumTabTenths; the test also covers a replayed value of 0.
    if (width != 0)
        SetAttributeValue(false, ParaAttr::TabWidth, width);
    return 0;
}

int ParagraphCommands::RunLinesDialog()
{
    int lineKind = 0;
    if (IsAgainReplaying())
    {
        lineKind = GetAgainValue(0);
    }
    else
    {
        PBorderDlg dialog(GetCurrentValue(ParaAttr::LineKind));
        if (dialog.RunModal() != 1)
        {
            CancelAgainRecord();
            return 0;
        }
        lineKind = dialog.GetBorderIndex();
        SetAgainValue(lineKind, 0);
    }
    return SetAttributeValue(false, ParaAttr::LineKind, lineKind);
}

// Cancel leaves the again record as the router made it; OK records the replay of the triple.
int ParagraphCommands::RunIndentDialog()
{
    IndentDialog dialog(GetCurrentValue(ParaAttr::FirstLineIndent), GetCurrentValue(ParaAttr::StartIndent),
                        GetCurrentValue(ParaAttr::EndIndent));
    if (dialog.RunModal() != 1)
        return 0;
    // All three flags are set, so the selected paragraphs get all three indents, even those the
    // user left as they were.
    const int32_t flagsAndValues[IndentValueCount] = {
        1, dialog.FirstLineInDocUnits(), 1, dialog.StartInDocUnits(), 1, dialog.EndInDocUnits(),
    };
    BeginIndentAgainRecord(flagsAndValues);
    SetIndentValues(flagsAndValues);
    return 0;
}

int ParagraphCommands::ToggleBoxLine(bool isQuery)
{
    // A kind with sides counts as boxed, whichever it is, and the toggle clears it to 0; a kind
    // without sides is replaced by the box.
    const bool hasSides = LineKindHasSides(GetCurrentValue(ParaAttr::LineKind));
    if (isQuery)
        return hasSides ? CommandChecked : 0;
    return SetAttributeValue(false, ParaAttr::LineKind, hasSides ? 0 : BoxLineKind);
}

int ParagraphCommands::CopyAttribute(bool isQuery)
{
    // The query and the call use the same test, so the command is greyed where the call would show
    // the mixed message.
    const WORD common = GetCommonDerivation();
    if (isQuery)
        return common == 0 ? CommandGrayed : 0;
    if (common == 0)
        ShowMixedStyleMessage();
    else
        CopiedParagraphAttribute = common;
    return 0;
}

int ParagraphCommands::PasteAttribute(bool isQuery)
{
    if (CopiedParagraphAttribute == 0)
        return RefuseCommand(isQuery);
    // Passes the whole copied derivation rather than one value, unlike SetAttributeValue.
    if (!isQuery)
        ApplyAttribute(ReplaceDerivCallback, 0, CopiedParagraphAttribute, KindPasteAttribute);
    return 0;
}

// The common character attributes become the paragraphs' own, and every character of those
// paragraphs takes them.
int ParagraphCommands::TakeCharacterStyle()
{
    const WORD characters = GetEditor()->GetCharacterCommands()->GetCommonDerivation();
    if (characters == 0)
    {
        ShowMixedStyleMessage();
        return 0;
    }
    SelectionList* list = GetSelections();
    UndoHistory* history = GetHistory();
    GetEditor()->BeginEdit();
    if (list->First())
    {
        history->BeginGroup(list, KindOfValue(ParaAttr::CharDeriv));
        MapSelections(SetDerivValueCallback, ParaAttr::CharDeriv, characters);
        // A selection of one word still changes its whole paragraph, as the attributes now belong
        // to the paragraph. The list may be null and is freed here; the paragraph value was set
        // through the plain selections just before, in the same undo group.
        SelectionList* wholes = list->WholeParagraphs();
        for (Selection* whole = wholes ? wholes->First() : nullptr; whole; whole = GetFirstOrNextSelection(wholes, whole))
        {
            history->RecordChange(whole, ChangeCharacterAttributes);
            whole->MapCharacterAttributes(ReplaceDerivCallback, 0, characters);
        }
        history->EndGroup(list);
        delete wholes;
    }
    GetEditor()->EndEdit();
    return 0;
}

// Makes a style from the selection's common derivation, or redefines the one the user named, then
// gives it to the selected paragraphs. Both branches open the undo group that MapSelections needs
// and EndGroup below closes, so one undo step covers the definition and the paragraphs.
int ParagraphCommands::DefineStyle()
{
    const WORD common = GetCommonDerivation();
    std::unique_ptr<DefStyle> dialog = AskStyleName(common, true);
    if (!dialog)
        return 0;
    SelectionList* list = GetSelections();
    UndoHistory* history = GetHistory();
    int style = dialog->GetExistingStyle();
    if (style != 0)
    {
        // Read before the redefinition; comparing it afterwards spares the walk through the
        // documents when the style's character derivation did not change.
        const LONG charactersBefore = GetStyleValue(style, ParaAttr::CharDeriv);
        MessageBarPrintf(GetRedefinedMessage(), GetStyleName(style));
        history->BeginGroup(list, KindRedefineStyle);
        // The old definition has to be recorded before RedefineParaStyle replaces it. A new style
        // is recorded after DefineParaStyle, since its number is not known until then.
        history->RecordChange(nullptr, ChangeStyleDefinition, style);
        RedefineParaStyle(style, common);
        BroadcastStyleChange(WORD(style));
        if (GetStyleValue(style, ParaAttr::CharDeriv) != charactersBefore)
            ReapplyStyleCharacters(style);
    }
    else
    {
        history->BeginGroup(list, KindDefineStyle);
        style = DefineParaStyle(dialog->GetName(), common);
        history->RecordChange(nullptr, ChangeStyleShown, style);
    }
    GetEditor()->BeginEdit();
    MapSelections(ApplyStyleCallback, 0, style);
    history->EndGroup(list);
    GetEditor()->EndEdit();
    return 0;
}

int ParagraphCommands::RedefineStyle()
{
    const WORD common = GetCommonDerivation();
    if (common == 0)
    {
        ShowMixedStyleMessage();
        return 0;
    }
    const int style = GetDerivStyle(common);
    if (style == 0)
    {
        MessageBarPrintf("スタイル「無し」は再定義できません。");
        return 0;
    }
    MessageBarPrintf(GetRedefinedMessage(), GetStyleName(style));
    // No return may come between this and EndBusy, or the busy state would stay on.
    BeginBusy();
    const LONG charactersBefore = GetStyleValue(style, ParaAttr::CharDeriv);
    SelectionList* list = GetSelections();
    UndoHistory* history = GetHistory();
    GetEditor()->BeginEdit();
    history->BeginGroup(list, KindRedefineStyle);
    history->RecordChange(nullptr, ChangeStyleDefinition, style);
    RedefineParaStyle(style, common);
    BroadcastStyleChange(WORD(style));
    MapSelections(ApplyStyleCallback, 0, style);
    if (GetStyleValue(style, ParaAttr::CharDeriv) != charactersBefore)
        ReapplyStyleCharacters(style);
    history->EndGroup(list);
    GetEditor()->EndEdit();
    EndBusy();
    return 0;
}

int ParagraphCommands::Command(int id, int code, LPARAM argument)
{
    (void)argument;
    const bool isQuery = IsStateQuery(code);
    // The methods below use the history without a check, so a call without one is refused here, as
    // is a call without a selection.
    if (!GetSelections()->First() || !GetHistory())
        return RefuseCommand(isQuery);
    switch (id)
    {
    // Commands that open a dialog have no state to show; they answer a query with 0, so asking for
    // the state never opens one.
    case 0x1400: return isQuery ? 0 : RunSpacingDialog(ParaAttr::LineSpacing, 0x1401, 0x1402);
    case 0x1401: return StepSpacing(isQuery, ParaAttr::LineSpacing, 1, 0x1402);
    case 0x1402: return StepSpacing(isQuery, ParaAttr::LineSpacing, -1, 0x1401);
    case 0x1403: return isQuery ? 0 : RunSpacingDialog(ParaAttr::ParaSpacing, 0x1404, 0x1405);
    case 0x1404: return StepSpacing(isQuery, ParaAttr::ParaSpacing, 1, 0x1405);
    case 0x1405: return StepSpacing(isQuery, ParaAttr::ParaSpacing, -1, 0x1404);
    case 0x1406: return isQuery ? 0 : RunIndentDialog();
    case CommandReplayIndents: {
        if (isQuery)
            return 0;
        int32_t flagsAndValues[IndentValueCount];
        // Reads the slots in the order BeginIndentAgainRecord wrote them and applies them to the
        // present selections.
        for (int slot = 0; slot < IndentValueCount; ++slot)
            flagsAndValues[slot] = GetAgainValue(slot);
        SetIndentValues(flagsAndValues);
        return 0;
    }
    case 0x1408: return SetAttributeValue(isQuery, ParaAttr::Align, AlignLeft);
    case 0x1409: return SetAttributeValue(isQuery, ParaAttr::Align, AlignCentre);
    case 0x140a: return SetAttributeValue(isQuery, ParaAttr::Align, AlignRight);
    case 0x140b: return SetAttributeValue(isQuery, ParaAttr::Align, AlignBothEnds);
    case 0x140c: return SetAttributeValue(isQuery, ParaAttr::Align, AlignDistributed);
    case 0x140d: return isQuery ? 0 : RunLinesDialog();
    case 0x140e: return ToggleBoxLine(isQuery);
    case 0x140f: return isQuery ? 0 : RunTabDialog();
    case 0x1410: return Toggle(isQuery, ParaAttr::DontSplit);
    case 0x1411: return SetAttributeValue(isQuery, ParaAttr::Placement, PlacementNormal);
    case 0x1412: return SetAttributeValue(isQuery, ParaAttr::Placement, PlacementFrameStart);
    case 0x1413: return SetAttributeValue(isQuery, ParaAttr::Placement, PlacementPageStart);
    case 0x1414: return CopyAttribute(isQuery);
    case 0x1415: return PasteAttribute(isQuery);
    case 0x1416: return isQuery ? 0 : TakeCharacterStyle();
    case 0x1417: return isQuery ? 0 : DefineStyle();
    case 0x1418: return isQuery ? 0 : RedefineStyle();
    case 0x1419:
        // Goes through ApplyAttribute, so the stripping is one undo step with a kind of its own.
        if (!isQuery)
            ApplyAttribute(StripOwnAttsCallback, 0, 0, KindPurifyStyle);
        return 0;
    case 0x141a: return GetEditor()->SearchStyle(isQuery, DynamicMenuParaStyles, "段落スタイル検索");
    default: return RefuseCommand(isQuery);
    }
}
