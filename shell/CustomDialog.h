#pragma once
// The settings editor: every shown setting picked by its key, edited on a copy and applied
// through its change callback when the dialog ends with OK.

#include "shell/DialogBase.h"

struct SettingRecord;

class CustomDialog : public ImeOffDialog
{
public:
    CustomDialog();
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    void FillKeyList();
    // Takes the key selected in the list when it is another than the one shown.
    void SelectSetting();
    void ShowValue();
    // Takes the control's value into the row's copy when it is acceptable; OK is enabled
    // exactly then.
    bool Validate();

private:
    void ShowUnitAndChoices();
    void ShowControlClass(int controlClass);
    void ResetValue(int button);

    bool filling_ = false;
    int shownIndex_ = -1;
    // The copy's value as the controls last showed it; a rejected value being typed is given up
    // for it when another key is picked, so that no acceptable part of it stays behind.
    int shownValue_ = 0;
};

// The command `custom`: 1 after OK, 0 after Cancel.
int RunCustomDialog();

// The row of a key, and its table type.
SettingRecord* FindSettingRecord(const char* key, int* tableType);

// The callbacks of ForEachSetting around the run.
void CopySettingForEdit(int tableType, SettingRecord* row, void* context);
void ApplyEditedSetting(int tableType, SettingRecord* row, void* context);
void DiscardEditedSetting(int tableType, SettingRecord* row, void* context);

// The editor's controls.
enum CustomDialogItem
{
    CustomKeyList = 1000,
    CustomHelpText = 1001,
    CustomStandardButton = 1002,
    CustomStartupButton = 1003,
    CustomCurrentButton = 1004,
    CustomYesRadio = 1005,
    CustomNoRadio = 1006,
    CustomChoiceCombo = 1007,
    CustomUnitLabel = 1008,
    CustomNumberEdit = 1009,
    CustomTextEdit = 1010,
};
