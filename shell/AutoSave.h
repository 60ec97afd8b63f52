#pragma once
// The auto-save: a one-minute timer counts down `auto-save-frequency` minutes and marks the save
// as due; the idle loop then saves every modified document, asking first when
// `auto-save-confirm` is on. The `AutoSave` dialog edits the three settings.

#include "shell/DialogBase.h"

class AutoSave : public ImeOffDialog
{
public:
    AutoSave();
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // IDOK or 0; the countdown starts again after OK.
    int Run();

private:
    void EnableByCheck();
    bool PeriodIsValid();
};

// From the message loop before its first message, and after the dialog's OK.
void RestartAutoSaveTimer();
// Once a minute.
void AutoSaveTick();
void AutoSaveTimerCallback(HWND window, UINT message, UINT_PTR id, DWORD time);
bool GetAutoSaveDue();
// From the idle loop while a document window is current and no button is held in it.
void RunDueAutoSave();
// Whether the timer runs now, and the minutes left until the save is due.
bool IsAutoSaveTimerRunning();
int GetAutoSaveCountdown();
// Timer, countdown and flags back to their start, for tests.
void ResetAutoSave();

enum AutoSaveItem
{
    AutoSaveCheck = 304,
    AutoSaveConfirmCheck = 305,
    AutoSavePeriodLabel = 306,
    AutoSaveMinutesLabel = 307,
    AutoSavePeriodEdit = 1200,
};
