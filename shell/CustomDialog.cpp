/*
 * Edits settings on copies: RunCustomDialog puts each editable live value into its row's editor
 * fields, runs the dialog on those, then applies or discards them all. In the dialog,
 * SelectSetting makes the row of the picked key current, and the row's kind decides which controls
 * show it. Validate carries the controls' content back into the copy and enables OK by the result.
 * Filling the controls sends notifications of its own, so filling_ keeps WndProc from taking them
 * for user input.
 */
#include "shell/CustomDialog.h"

#include "document/PageDefaults.h"
#include "foundation/DialogNumbers.h"
#include "foundation/MemoryManager.h"
#include "platform/win32/Strings.h"
#include "shell/Settings.h"

#include <cstring>

namespace {

// The row whose value the controls show, kept between the messages of one run; the key index
// is kept from one run to the next.
SettingRecord* currentRow = nullptr;
// Table type and kind belong to currentRow and change only together with it in SelectSetting.
int currentTableType = -1;
int currentKind = 0;
int rememberedKeyIndex = 0;

const char* const UnitLabels[] = {"mm", "行", "列", "分割", "ドット", "ポイント"};
constexpr int ChoiceTextLimit = 100;

// The copying, applying and discarding callbacks all ask this, so they treat the same rows. Table
// types are compared by order: one placed after StringSettings is not edited.
bool IsEdited(int tableType, const SettingRecord* row)
{
    return row->kind != HiddenSetting && tableType <= StringSettings;
}

// Null is copied as an empty string. The caller owns the block and releases it with FreeBlock;
// null comes back when there is no memory.
char* DuplicateText(const char* text)
{
    const size_t size = strlen(text != nullptr ? text : "") + 1;
    char* copy = static_cast<char*>(AllocBlock(size));
    if (copy != nullptr)
        memcpy(copy, text != nullptr ? text : "", size);
    return copy;
}

void FreeEditorText(SettingRecord* row)
{
    if (row->editorText != nullptr)
        FreeBlock(row->editorText);
    row->editorText = nullptr;
}

// The context is the list box's window handle.
void AddKey(int tableType, SettingRecord* row, void* context)
{
    if (IsEdited(tableType, row))
        SendMessageA(static_cast<HWND>(context), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row->key));
}

// When several names share a value, the first one wins. The list of names ends at an empty name,
// and a value without a name gives "".
const char* FirstNameOf(const SettingRecord* row, int value)
{
    for (const SettingNameValue* name = row->names; name != nullptr && name->name[0] != 0; ++name)
        if (name->value == value)
            return name->name;
    return "";
}

// The low three bits name the control class: 1 the two radios, 2 the combo, 3 the number edit with
// its unit, 4 the text edit.
int ControlClassOf(int kind)
{
    return kind & 7;
}

} // namespace

SettingRecord* FindSettingRecord(const char* key, int* tableType)
{
    return FindSettingByKey(key, tableType);
}

void CopySettingForEdit(int tableType, SettingRecord* row, void*)
{
    if (!IsEdited(tableType, row))
        return;
    if (tableType == StringSettings)
        row->editorText = DuplicateText(*row->Text());
    else
        row->editorValue = *row->Number();
}

void ApplyEditedSetting(int tableType, SettingRecord* row, void*)
{
    if (!IsEdited(tableType, row))
        return;
    if (tableType != StringSettings)
    {
        // The callback does the writing and is called only for a value that differs; a row without
        // a callback keeps its live value.
        if (row->change != nullptr && row->editorValue != *row->Number())
            row->change(row->Number(), row->editorValue);
        return;
    }
    // The comparison must precede the release below, since the live text may be the very block
    // that variableText holds.
    const char* live = *row->Text() != nullptr ? *row->Text() : "";
    if (row->change != nullptr && row->editorText != nullptr && strcmp(row->editorText, live) != 0)
    {
        // The changed copy becomes the variable's own text.
        if (row->variableText != nullptr)
            FreeBlock(row->variableText);
        // Ownership of the block moves from the editor to the variable. Clearing editorText
        // afterwards keeps a later FreeEditorText from releasing text that is in use.
        row->variableText = row->editorText;
        *row->Text() = row->variableText;
        row->editorText = nullptr;
        return;
    }
    FreeEditorText(row);
}

void DiscardEditedSetting(int tableType, SettingRecord* row, void*)
{
    if (IsEdited(tableType, row) && tableType == StringSettings)
        FreeEditorText(row);
}

int RunCustomDialog()
{
    ForEachSetting(CopySettingForEdit, nullptr);
    CustomDialog dialog;
    const INT_PTR result = dialog.RunModal();
    currentRow = nullptr;
    currentTableType = -1;
    // Cleared right before the rows are applied, so the test below answers for this pass alone,
    // and the defaults are computed once however many rows raised the flag.
    PageDefaultsChanged = false;
    // Anything but IDOK discards the copies, including the -1 of a dialog that could not be
    // created.
    ForEachSetting(result == IDOK ? ApplyEditedSetting : DiscardEditedSetting, nullptr);
    if (PageDefaultsChanged)
        ComputePageDefaults();
    return result == IDOK ? 1 : 0;
}

CustomDialog::CustomDialog() : ImeOffDialog("CustomDialog") {}

void CustomDialog::FillKeyList()
{
    HWND list = GetItem(CustomKeyList);
    ForEachSetting(AddKey, list);
    const int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
    // The index comes from an earlier run and may no longer fit the list. In an empty list it
    // becomes 0, nothing gets selected, and SelectSetting returns without a row.
    if (rememberedKeyIndex < 0 || rememberedKeyIndex >= count)
        rememberedKeyIndex = 0;
    SendMessageA(list, LB_SETCURSEL, WPARAM(rememberedKeyIndex), 0);
    SelectSetting();
}

void CustomDialog::SelectSetting()
{
    HWND list = GetItem(CustomKeyList);
    const int index = int(SendMessageA(list, LB_GETCURSEL, 0, 0));
    if (index < 0 || index == shownIndex_)
        return;
    // The list sorts its keys, so the row is found by the text, never by the index.
    char key[64];
    // The length excludes the terminator: a key of 63 bytes just fits, one of 64 is refused.
    if (SendMessageA(list, LB_GETTEXTLEN, WPARAM(index), 0) >= LRESULT(sizeof key))
        return;
    SendMessageA(list, LB_GETTEXT, WPARAM(index), reinterpret_cast<LPARAM>(key));
    int tableType = -1;
    SettingRecord* row = FindSettingRecord(key, &tableType);
    if (row == nullptr)
        return;
    // This must run while currentRow is still the old row, because Validate writes there. Say the
    // range is 1 to 100 and 50 was shown: typing 120 has stored 1, then 12, and 120 is rejected,
    // so the copy goes back to 50 and not to 12. Text rows need no such step.
    if (currentRow != nullptr && currentTableType != StringSettings && !Validate())
        currentRow->editorValue = shownValue_;
    shownIndex_ = index;
    rememberedKeyIndex = index;
    // With no earlier row the class is -1, which matches no control class, so the first selection
    // shows its controls.
    const int previousClass = currentRow != nullptr ? ControlClassOf(currentKind) : -1;
    currentRow = row;
    currentTableType = tableType;
    currentKind = row->kind;
    // The former state is restored, not simply cleared, because WM_INITDIALOG calls this with
    // filling already on.
    const bool wasFilling = filling_;
    filling_ = true;
    SetItemText(CustomHelpText, row->help != nullptr ? row->help : "");
    ShowUnitAndChoices();
    ShowValue();
    // Controls get their new content before they become visible, and stay untouched when the class
    // is the same.
    if (ControlClassOf(currentKind) != previousClass)
        ShowControlClass(ControlClassOf(currentKind));
    filling_ = wasFilling;
    Validate();
}

void CustomDialog::ShowUnitAndChoices()
{
    if (currentTableType == ChoiceSettings)
    {
        HWND combo = GetItem(CustomChoiceCombo);
        SendMessageA(combo, CB_RESETCONTENT, 0, 0);
        // Only the first name of each value is listed; the pointer comparison recognizes it. With
        // two names for the value 1 the combo offers the first, while Validate accepts either.
        for (const SettingNameValue* name = currentRow->names; name != nullptr && name->name[0] != 0; ++name)
            if (FirstNameOf(currentRow, name->value) == name->name)
                SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name->name));
    }
    else if (ControlClassOf(currentKind) == 3)
    {
        // The bits above the class select the unit: kind 19 is 2 * 8 + 3, so class 3 with label 2,
        // "列". An index outside the table shows no unit.
        const int unit = currentKind >> 3;
        SetItemText(CustomUnitLabel, unit >= 0 && unit < int(sizeof UnitLabels / sizeof UnitLabels[0]) ? UnitLabels[unit] : "");
    }
}

void CustomDialog::ShowControlClass(int controlClass)
{
    // The loop relies on the consecutive ids of the value controls; an id without a control is
    // skipped.
    for (int id = CustomYesRadio; id <= CustomTextEdit + 1; ++id)
        if (HWND item = GetItem(id))
            ShowWindow(item, SW_HIDE);
    // SW_SHOWNA shows a control without activating it.
    auto show = [this](int id) { ShowWindow(GetItem(id), SW_SHOWNA); };
    switch (controlClass)
    {
    case 1:
        show(CustomYesRadio);
        show(CustomNoRadio);
        break;
    case 2:
        show(CustomChoiceCombo);
        break;
    case 3:
        show(CustomNumberEdit);
        show(CustomUnitLabel);
        break;
    case 4:
        show(CustomTextEdit);
        break;
    default:
        break;
    }
}

void CustomDialog::ShowValue()
{
    if (currentRow == nullptr)
        return;
    const bool wasFilling = filling_;
    filling_ = true;
    // Remembers the value SelectSetting returns to when the input that follows is rejected.
    shownValue_ = currentRow->editorValue;
    switch (ControlClassOf(currentKind))
    {
    case 1:
        // Both radios are set: checking one does not clear the other.
        CheckDlgButton(GetHwnd(), CustomYesRadio, currentRow->editorValue != 0 ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(GetHwnd(), CustomNoRadio, currentRow->editorValue != 0 ? BST_UNCHECKED : BST_CHECKED);
        break;
    case 2:
        SetItemText(CustomChoiceCombo, FirstNameOf(currentRow, currentRow->editorValue));
        break;
    case 3:
        // The length flag is the same one Validate passes when reading, so a number is written and
        // read in one form.
        WriteDialogNumber(GetHwnd(), CustomNumberEdit, currentTableType == LengthSettings, currentRow->editorValue);
        break;
    case 4:
        SetItemText(CustomTextEdit, currentRow->editorText != nullptr ? currentRow->editorText : "");
        break;
    default:
        break;
    }
    filling_ = wasFilling;
    // Reads the value straight back from the controls, which also brings the OK button up to date.
    Validate();
}

// Rejected input leaves the row's copy as it was. Without a current row the answer is false and
// the OK button is not touched.
bool CustomDialog::Validate()
{
    if (currentRow == nullptr)
        return false;
    bool acceptable = false;
    switch (ControlClassOf(currentKind))
    {
    case 1:
        currentRow->editorValue = IsChecked(CustomYesRadio) ? 1 : 0;
        acceptable = true;
        break;
    case 2:
    {
        char text[ChoiceTextLimit + 1];
        GetItemText(CustomChoiceCombo, text, sizeof text);
        // Names are compared without regard to case, and text that matches none is rejected.
        for (const SettingNameValue* name = currentRow->names; name != nullptr && name->name[0] != 0; ++name)
            if (lstrcmpiA(name->name, text) == 0)
            {
                currentRow->editorValue = name->value;
                acceptable = true;
                break;
            }
        break;
    }
    case 3:
    {
        int value = 0;
        // Both limits belong to the allowed range.
        if (ReadDialogNumber(GetHwnd(), CustomNumberEdit, currentTableType == LengthSettings, &value) &&
            value >= currentRow->minimum && value <= currentRow->maximum)
        {
            currentRow->editorValue = value;
            acceptable = true;
        }
        break;
    }
    case 4:
    {
        HWND edit = GetItem(CustomTextEdit);
        const int length = GetWindowTextLengthA(edit);
        // The new block is obtained before the old text is released, so a failed allocation leaves
        // the copy intact and only disables OK.
        char* text = static_cast<char*>(AllocBlock(size_t(length) + 1));
        if (text != nullptr)
        {
            GetWindowTextA(edit, text, length + 1);
            FreeEditorText(currentRow);
            currentRow->editorText = text;
            acceptable = true;
        }
        break;
    }
    default:
        break;
    }
    EnableWindow(GetItem(IDOK), acceptable ? TRUE : FALSE);
    return acceptable;
}

void CustomDialog::ResetValue(int button)
{
    // Text rows have no number to go back to, so the three buttons do nothing for them.
    if (currentRow == nullptr || currentTableType == StringSettings)
        return;
    if (button == CustomStandardButton)
        currentRow->editorValue = currentRow->standardValue;
    else if (button == CustomStartupButton)
        currentRow->editorValue = currentRow->startupValue;
    else
        currentRow->editorValue = *currentRow->Number();
    // Showing the value also makes it the new shownValue_.
    ShowValue();
}

LRESULT CustomDialog::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        MarkNumberItems({CustomNumberEdit});
        filling_ = true;
        // No index equals -1, so the selection made by FillKeyList is taken as new and gets shown.
        shownIndex_ = -1;
        currentRow = nullptr;
        FillKeyList();
        filling_ = false;
        return 1;
    case WM_COMMAND:
    {
        const int id = LOWORD(wParam);
        // While the controls are being filled only OK and Cancel get through; other notifications
        // are answered as handled.
        if (filling_)
            return id == IDOK || id == IDCANCEL ? StdDialog::WndProc(message, wParam, lParam) : 1;
        if (id == CustomKeyList)
        {
            if (HIWORD(wParam) == LBN_SELCHANGE)
                SelectSetting();
        }
        else if (id >= CustomStandardButton && id <= CustomCurrentButton)
        {
            if (HIWORD(wParam) == BN_CLICKED)
                ResetValue(id);
        }
        else if (id == IDOK)
        {
            // Enter reaches the default button even while it is disabled.
            if (!Validate())
            {
                MessageBeep(MB_OK);
                return 1;
            }
        }
        else if (id != IDCANCEL)
            Validate();
        // A notification from another control has been validated by now, or a valid OK confirmed;
        // the base class ends the dialog for OK and Cancel.
        return StdDialog::WndProc(message, wParam, lParam);
    }
    default:
        return StdDialog::WndProc(message, wParam, lParam);
    }
}
