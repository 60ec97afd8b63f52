/*
 * Carries out the character formatting commands by number and answers state queries for the same
 * numbers. A typical command works out one value from the first selection and hands it through
 * SetAttributeValue to ApplyToSelection, which opens an undo group; ApplyInOpenGroup then maps
 * every selection and closes the group. Defining or redefining a style opens its own group,
 * because the style change must be undone together with the text change. Dialog commands store
 * their answer in the repeat record, so a replay applies it without asking again.
 */
#include "editing/CharacterCommands.h"

#include "document/DocumentBody.h"
#include "editing/Again.h"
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
#include "shell/DefStyle.h"
#include "shell/DocumentList.h"
#include "shell/DocumentWindow.h"
#include "shell/DynamicMenu.h"
#include "shell/LineKindDialog.h"
#include "shell/MainFrame.h"
#include "shell/NumberDialog.h"
#include "shell/Settings.h"
#include "shell/SizeAdjDlg.h"

// Derivation taken by CopyAttribute and given out by PasteAttribute; 0 means nothing has been
// copied yet.
WORD CopiedCharacterAttribute = 0;

namespace {

constexpr int KindMakePlain = 49;
constexpr int KindDefineStyle = 51;
constexpr int KindPurifyStyle = 53;
constexpr int KindRedefineStyle = 55;
constexpr int KindApplyStyle = 57;
constexpr int KindPasteAttribute = 59;

// Spacing is handled in tenths of a millimetre, so 1000 is 100.0 mm.
constexpr int MaximumSpacingTenths = 1000;
// Base of the point-size command numbers: the size is added to it, so 12 points is 0x180C.
constexpr int FirstSizeCommand = 0x1800;

// Undo kind for a change of a single attribute value: attribute 4, for instance, is recorded as
// kind 5.
int KindOfValue(int n)
{
    return n + 1;
}

} // namespace

const char* CharacterCommands::GetRedefinedMessage() const
{
    return "文字スタイル「%s」を再定義しました。";
}

// The first selection stands for the whole list in checks, toggles and dialog defaults, even when
// later selections differ. Without a selection the result is 0.
WORD CharacterCommands::GetCurrentDerivation() const
{
    Selection* first = GetSelections()->First();
    return first ? first->GetTypingDerivation() : 0;
}

// Finds the one derivation all the selected text shares, or 0 when it differs. Selections of
// derivations 5 and 5 give 5, while 5 and 7 give 0. When there are only carets, the typing
// derivation of the first one is the answer.
WORD CharacterCommands::GetCommonDerivation() const
{
    SelectionList* list = GetSelections();
    if (list->AllEmpty())
        return GetCurrentDerivation();
    WORD common = 0;
    bool any = false;
    for (Selection* selection = list->First(); selection; selection = GetFirstOrNextSelection(list, selection))
    {
        WORD shared = 0;
        // A selection that reports no attribute is passed over and does not make the result mixed.
        if (!selection->CommonCharacterAttribute(&shared))
            continue;
        // Zero from a single selection already means mixed text. The flag keeps the first
        // derivation found from being compared with the initial 0.
        if (shared == 0 || (any && shared != common))
            return 0;
        common = shared;
        any = true;
    }
    return common;
}

void CharacterCommands::MapSelections(Selection::AttributeMapper callback, int a, int b)
{
    SelectionList* list = GetSelections();
    UndoHistory* history = GetHistory();
    for (Selection* selection = list->First(); selection; selection = GetFirstOrNextSelection(list, selection))
    {
        // The undo record must come before the mapping, while the selection still has its old
        // attributes. The caller must have opened a group.
        history->RecordChange(selection, ChangeCharacterAttributes);
        selection->MapCharacterAttributes(callback, a, b);
    }
}

// Second half of an attribute change: the caller has already begun the undo group, possibly with a
// style change recorded in it, and this method ends it. BeginEdit and EndEdit are paired on the
// same flag, read once before the mapping.
void CharacterCommands::ApplyInOpenGroup(Selection::AttributeMapper callback, int a, int b)
{
    SelectionList* list = GetSelections();
    const bool caretsOnly = list->AllEmpty();
    if (!caretsOnly)
        GetEditor()->BeginEdit();
    MapSelections(callback, a, b);
    GetHistory()->EndGroup(list);
    // Carets change only what typing will give: nothing to repaint, but the caret is shown.
    if (caretsOnly)
    {
        if (DocumentWindow* window = GetEditor()->GetWindow())
            window->ScrollCaretIntoView();
    }
    else
    {
        GetEditor()->EndEdit();
    }
}

void CharacterCommands::ApplyToSelection(Selection::AttributeMapper callback, int a, int b, int undoKind)
{
    SelectionList* list = GetSelections();
    // Both tests come before BeginGroup, so an early return leaves no group open.
    if (!list->First() || !GetHistory())
        return;
    GetHistory()->BeginGroup(list, undoKind);
    ApplyInOpenGroup(callback, a, b);
}

// A query compares only the first selection's value; otherwise the value is set on all selections,
// as one undo group named by the attribute.
int CharacterCommands::SetAttributeValue(bool isQuery, int n, LONG value)
{
    if (isQuery)
        return GetCurrentValue(n) == value ? CommandChecked : 0;
    ApplyToSelection(SetDerivValueCallback, n, value, KindOfValue(n));
    return 0;
}

int CharacterCommands::SetStyle(bool isQuery, int style)
{
    if (isQuery)
        return GetDerivStyle(GetCurrentDerivation()) == style ? CommandChecked : 0;
    ApplyToSelection(ApplyStyleCallback, 0, style, KindApplyStyle);
    return 0;
}

int CharacterCommands::SetSizePoints(bool isQuery, int points)
{
    return SetAttributeValue(isQuery, CharAttr::Size, points);
}

// The new value depends on the first selection alone, so mixed text becomes uniform: if the first
// is bold, bold is removed everywhere, otherwise it is set everywhere.
int CharacterCommands::Toggle(bool isQuery, int n)
{
    const LONG current = GetCurrentValue(n);
    if (isQuery)
        return current != 0 ? CommandChecked : 0;
    return SetAttributeValue(false, n, current == 0 ? 1 : 0);
}

int CharacterCommands::SetScript(bool isQuery, int level)
{
    const LONG current = GetCurrentValue(CharAttr::Script);
    if (isQuery)
        return current == level ? CommandChecked : 0;
    // Choosing the level already in force returns to normal text: with level 1 current, command 1
    // gives 0, while command -2 gives -2.
    return SetAttributeValue(false, CharAttr::Script, current == level ? 0 : level);
}

int CharacterCommands::MakePlain(bool isQuery)
{
    if (isQuery)
    {
        const int plainValues[] = {CharAttr::Bold,   CharAttr::Italic,  CharAttr::StrikeOut,
                                   CharAttr::Script, CharAttr::Spacing, CharAttr::Inverted};
        for (int n : plainValues)
        {
            if (GetCurrentValue(n) != 0)
                return 0;
        }
        // A line kind without sides also counts as plain, so this test is looser than the 0 that
        // MakePlainCallback sets.
        const LONG line = GetCurrentValue(CharAttr::LineKind);
        return line == 0 || !LineKindHasSides(line) ? CommandChecked : 0;
    }
    ApplyToSelection(MakePlainCallback, 0, 0, KindMakePlain);
    return 0;
}

int CharacterCommands::ToggleUnderline(bool isQuery)
{
    // Any line kind with sides counts as on, so the command clears other lines as well as the
    // plain underline.
    const bool hasSides = LineKindHasSides(GetCurrentValue(CharAttr::LineKind));
    if (isQuery)
        return hasSides ? CommandChecked : 0;
    return SetAttributeValue(false, CharAttr::LineKind, hasSides ? 0 : UnderlineLineKind);
}

// At the end of the steps the size stays, with a beep, and is still given to the whole selection.
int CharacterCommands::StepSize(bool isQuery, int direction, int oppositeId)
{
    const int current = GetCurrentValue(CharAttr::Size);
    // The step starts from the first selection's size and the one result goes to all the text, so
    // differing sizes become equal.
    const int stepped = StepCharSize(current, direction);
    if (isQuery)
        return stepped == current ? CommandGrayed : 0;
    if (stepped == current)
        MessageBeep(MB_OK);
    else
        MessageBarPrintf("文字サイズ: %d ポイント", stepped);
    SetAttributeValue(false, CharAttr::Size, stepped);
    // Names the command that steps the other way as the reverse of this one for the repeat record.
    SetAgainReverseCommand(oppositeId);
    return 0;
}

int CharacterCommands::StepSpacing(bool isQuery, int direction, int oppositeId)
{
    const int current = DocUnitsToTenths(GetCurrentValue(CharAttr::Spacing));
    // One step is a tenth of a millimetre, held within 0 to 1000. From 1000 a step up gives 1001,
    // is cut back to 1000 and so counts as no change, which greys the command or beeps.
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
    ApplySpacing(stepped, true);
    SetAgainReverseCommand(oppositeId);
    return 0;
}

void CharacterCommands::ApplySpacing(int tenths, bool showMessage)
{
    if (showMessage)
    {
        char* shown = FormatTenths(tenths);
        MessageBarPrintf("文字間: %s mm", shown);
        // The formatted text belongs to this method and must be released after the message is
        // printed.
        FreeBlock(shown);
    }
    SetAttributeValue(false, CharAttr::Spacing, TenthsToDocUnits(tenths));
}

// The chosen size runs as its own point-size command, so that again repeats the size.
int CharacterCommands::RunSizeDialog()
{
    // When one of the two step commands is run in place of the dialog, nothing is left to do here.
    if (RunShiftCtrlVariant(0x1305, 0x1306))
        return 0;
    NumberDialog dialog("TextSize", 1, Over128PointCharSize ? 255 : 128, GetCurrentValue(CharAttr::Size));
    if (dialog.RunModal() != 1)
    {
        // A cancelled dialog changed nothing, so no repeat record may remain of it.
        CancelAgainRecord();
        return 0;
    }
    RunCommandId(FirstSizeCommand + dialog.GetValue());
    return 0;
}

int CharacterCommands::RunSpacingDialog()
{
    if (RunShiftCtrlVariant(0x1318, 0x1319))
        return 0;
    // A replay takes the stored tenths from slot 0 and shows neither dialog nor message.
    if (IsAgainReplaying())
    {
        ApplySpacing(GetAgainValue(0), false);
        return 0;
    }
    NumberDialog dialog("CompressDlg", 0, MaximumSpacingTenths, DocUnitsToTenths(GetCurrentValue(CharAttr::Spacing)));
    // The dialog works on whole tenths but shows one decimal, so 15 reads as 1.5.
    dialog.SetDecimals(1);
    if (dialog.RunModal() != 1)
    {
        CancelAgainRecord();
        return 0;
    }
    SetAgainValue(dialog.GetValue(), 0);
    ApplySpacing(dialog.GetValue(), true);
    return 0;
}

int CharacterCommands::RunSizeAdjustDialog()
{
    int steps = 0;
    if (IsAgainReplaying())
    {
        steps = GetAgainValue(0);
    }
    else
    {
        SizeAdjDlg dialog(GetCurrentValue(CharAttr::Size), GetCurrentValue(CharAttr::SizeAdjust));
        if (dialog.RunModal() != 1)
        {
            CancelAgainRecord();
            return 0;
        }
        steps = dialog.GetValue();
        // Stored as the dialog's result and not as a change from the old value, so a replay sets
        // the same adjustment on other text.
        SetAgainValue(steps, 0);
    }
    return SetAttributeValue(false, CharAttr::SizeAdjust, steps);
}

int CharacterCommands::RunLinesDialog()
{
    int lineKind = 0;
    if (IsAgainReplaying())
    {
        lineKind = GetAgainValue(0);
    }
    else
    {
        tborderDlg dialog(GetCurrentValue(CharAttr::LineKind));
        if (dialog.RunModal() != 1)
        {
            CancelAgainRecord();
            return 0;
        }
        lineKind = dialog.GetBorderIndex();
        SetAgainValue(lineKind, 0);
    }
    return SetAttributeValue(false, CharAttr::LineKind, lineKind);
}

int CharacterCommands::CopyAttribute(bool isQuery)
{
    const WORD common = GetCommonDerivation();
    if (isQuery)
        return common == 0 ? CommandGrayed : 0;
    // Mixed text has no single derivation to copy; the earlier copy stays available for pasting.
    if (common == 0)
        ShowMixedStyleMessage();
    else
        CopiedCharacterAttribute = common;
    return 0;
}

int CharacterCommands::PasteAttribute(bool isQuery)
{
    if (CopiedCharacterAttribute == 0)
        return RefuseCommand(isQuery);
    // Pasting replaces the whole derivation of the text; nothing of the old one is merged in.
    if (!isQuery)
        ApplyToSelection(ReplaceDerivCallback, 0, CopiedCharacterAttribute, KindPasteAttribute);
    return 0;
}

// Makes a style from the selected text, or redefines an existing one if the dialog names it, then
// applies it to the selections. Both branches leave the undo group open for ApplyInOpenGroup to
// close, so one undo covers style and text.
int CharacterCommands::DefineStyle()
{
    const WORD common = GetCommonDerivation();
    std::unique_ptr<DefStyle> dialog = AskStyleName(common, false);
    if (!dialog)
        return 0;
    SelectionList* list = GetSelections();
    UndoHistory* history = GetHistory();
    int style = dialog->GetExistingStyle();
    if (style != 0)
    {
        history->BeginGroup(list, KindRedefineStyle);
        // Recorded before RedefineCharStyle, while the old definition still exists.
        history->RecordChange(nullptr, ChangeStyleDefinition, style);
        RedefineCharStyle(style, common);
        BroadcastStyleChange(WORD(style));
    }
    else
    {
        history->BeginGroup(list, KindDefineStyle);
        // Here the record follows the definition, because the new style's number is known only
        // once it is made.
        style = DefineCharStyle(dialog->GetName(), common);
        history->RecordChange(nullptr, ChangeStyleShown, style);
    }
    ApplyInOpenGroup(ApplyStyleCallback, 0, style);
    return 0;
}

int CharacterCommands::RedefineStyle()
{
    const WORD common = GetCommonDerivation();
    if (common == 0)
    {
        ShowMixedStyleMessage();
        return 0;
    }
    const int style = GetDerivStyle(common);
    // Style 0 means that the text has no style, so there is nothing to redefine.
    if (style == 0)
    {
        MessageBarPrintf("スタイル「無し」は再定義できません。");
        return 0;
    }
    MessageBarPrintf(GetRedefinedMessage(), GetStyleName(style));
    SelectionList* list = GetSelections();
    UndoHistory* history = GetHistory();
    // The edit bracket encloses the definition, the mapping and the broadcast, and is used for
    // carets too, since a changed style can affect text outside the selections.
    GetEditor()->BeginEdit();
    history->BeginGroup(list, KindRedefineStyle);
    history->RecordChange(nullptr, ChangeStyleDefinition, style);
    RedefineCharStyle(style, common);
    MapSelections(ApplyStyleCallback, 0, style);
    history->EndGroup(list);
    BroadcastStyleChange(WORD(style));
    GetEditor()->EndEdit();
    return 0;
}

int CharacterCommands::Command(int id, int code, LPARAM argument)
{
    (void)argument;
    const bool isQuery = IsStateQuery(code);
    // Past this test a selection and an undo history exist; DefineStyle, RedefineStyle and
    // MapSelections use the history without testing it again.
    if (!GetSelections()->First() || !GetHistory())
        return RefuseCommand(isQuery);
    switch (id)
    {
    case 0x1300: return MakePlain(isQuery);
    case 0x1301: return Toggle(isQuery, CharAttr::Bold);
    case 0x1302: return Toggle(isQuery, CharAttr::Italic);
    case 0x1303: return ToggleUnderline(isQuery);
    // Dialog commands answer a query with 0, neither checked nor greyed, and must not open the
    // dialog for it.
    case 0x1304: return isQuery ? 0 : RunSizeDialog();
    case 0x1305: return StepSize(isQuery, 1, 0x1306);
    case 0x1306: return StepSize(isQuery, -1, 0x1305);
    case 0x1307: return isQuery ? 0 : RunSizeAdjustDialog();
    case 0x1308:
    // These two numbers are accepted without any effect, unlike unknown ones, which are refused.
    case 0x1309: return 0;
    case 0x130a: return isQuery ? 0 : RunLinesDialog();
    case 0x130b: return SetAttributeValue(isQuery, CharAttr::TabKind, TabLeft);
    case 0x130c: return SetAttributeValue(isQuery, CharAttr::TabKind, TabRight);
    case 0x130d: return SetAttributeValue(isQuery, CharAttr::TabKind, TabDecimal);
    case 0x130e: return SetAttributeValue(isQuery, CharAttr::TabKind, TabCentre);
    case 0x130f: return Toggle(isQuery, CharAttr::Inverted);
    case 0x1310: return Toggle(isQuery, CharAttr::StrikeOut);
    case 0x1311: return SetScript(isQuery, -2);
    case 0x1312: return SetScript(isQuery, -1);
    case 0x1313: return SetScript(isQuery, 2);
    case 0x1314: return SetScript(isQuery, 1);
    case 0x1315: return Toggle(isQuery, CharAttr::NoWrap);
    case 0x1316: return Toggle(isQuery, CharAttr::Hidden);
    case 0x1317: return isQuery ? 0 : RunSpacingDialog();
    case 0x1318: return StepSpacing(isQuery, 1, 0x1319);
    case 0x1319: return StepSpacing(isQuery, -1, 0x1318);
    case 0x131a: return CopyAttribute(isQuery);
    case 0x131b: return PasteAttribute(isQuery);
    case 0x131c: return isQuery ? 0 : DefineStyle();
    case 0x131d: return isQuery ? 0 : RedefineStyle();
    case 0x131e:
        if (!isQuery)
            ApplyToSelection(StripOwnAttsCallback, 0, 0, KindPurifyStyle);
        return 0;
    case 0x131f: return GetEditor()->SearchStyle(isQuery, DynamicMenuCharStyles, "文字スタイル検索");
    default: return RefuseCommand(isQuery);
    }
}
