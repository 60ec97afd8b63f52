#include "shell/AutoSave.h"

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "platform/win32/Strings.h"
#include "shell/Application.h"
#include "shell/DocumentList.h"
#include "shell/MainFrame.h"
#include "shell/Settings.h"
#include "shell/TimerObject.h"

#include <string>
#include <vector>

namespace {

constexpr UINT MinuteMilliseconds = 60000;
constexpr int PeriodMaxCharacters = 2;

TimerObject* timer = nullptr;
int countdown = 0;
bool due = false;
// Set while the dialog is open and while an auto-save runs.
bool busy = false;

bool IsOpen(const Document* document)
{
    for (Document* each = GetFirstDocument(); each; each = each->NextLink())
        if (each == document)
            return true;
    return false;
}

// Every modified document from the newest, asking first when `auto-save-confirm` is on. A
// document whose save fails, or whose save dialog is cancelled, waits for the next round while
// the others are saved all the same; only Cancel at the question ends the round. A document
// whose file another program wrote meanwhile, before its save or while it was being written, is
// not written over without the person: it waits, and the message bar says so once the round is
// over (each save clears the bar).
void SaveModifiedDocuments()
{
    // The questions and dialogs run the message loop, in which a document may go away.
    std::vector<Document*> documents;
    for (Document* document = GetFirstDocument(); document; document = document->NextLink())
        documents.push_back(document);
    std::string changedOnDisk;
    for (Document* document : documents)
    {
        if (!IsOpen(document))
            continue;
        if (document->GetBody()->IsModified() && document->FileChangedOnDisk())
        {
            changedOnDisk += std::string("「") + document->GetTitle() + "」";
            continue;
        }
        char caption[Document::PathCapacity + 16];
        wnsprintfA(caption, int(sizeof caption), "自動保存: %s", document->GetTitle());
        document->SetAskBeforeWritingOver(false);
        const Document::SaveOutcome outcome = document->AskToSave(1, AutoSaveConfirm, caption);
        if (IsOpen(document))
        {
            if (document->PassedOverForOtherWrite())
                changedOnDisk += std::string("「") + document->GetTitle() + "」";
            document->SetAskBeforeWritingOver(true);
        }
        if (outcome == Document::SaveCancelled)
            break;
    }
    if (!changedOnDisk.empty())
        MessageBarPrintfSticky("%sは他のプログラムによって変更されているため、自動保存しませんでした。",
                               changedOnDisk.c_str());
}

} // namespace

void AutoSaveTimerCallback(HWND, UINT, UINT_PTR, DWORD)
{
    AutoSaveTick();
}

void RestartAutoSaveTimer()
{
    delete timer;
    timer = nullptr;
    if (AutoSaveEnabled)
        timer = new TimerObject(MainFrameObject, 0, MinuteMilliseconds, AutoSaveTimerCallback);
    countdown = AutoSaveFrequency;
}

void AutoSaveTick()
{
    if (--countdown > 0)
        return;
    due = true;
    countdown = AutoSaveFrequency;
}

bool GetAutoSaveDue()
{
    return due;
}

void RunDueAutoSave()
{
    if (!due || busy || GetMainFrameSizeType() == SIZE_MINIMIZED)
        return;
    // Under a dialog or another window the save stays due for a later idle moment.
    if (GetActiveWindow() != MainFrameHandle)
        return;
    busy = true;
    SaveModifiedDocuments();
    busy = false;
    // Also after a cancelled question: the next save comes after the next period.
    due = false;
}

bool IsAutoSaveTimerRunning()
{
    return timer != nullptr;
}

int GetAutoSaveCountdown()
{
    return countdown;
}

void ResetAutoSave()
{
    delete timer;
    timer = nullptr;
    countdown = 0;
    due = false;
    busy = false;
}

AutoSave::AutoSave() : ImeOffDialog("AutoSave") {}

int AutoSave::Run()
{
    busy = true;
    const int result = int(RunModal());
    if (result == IDOK)
        RestartAutoSaveTimer();
    busy = false;
    return result;
}

void AutoSave::EnableByCheck()
{
    const BOOL on = IsChecked(AutoSaveCheck) ? TRUE : FALSE;
    static const int dependents[] = {AutoSaveConfirmCheck, AutoSavePeriodEdit, AutoSavePeriodLabel, AutoSaveMinutesLabel};
    for (int id : dependents)
        EnableWindow(GetItem(id), on);
}

bool AutoSave::PeriodIsValid()
{
    bool parsed = false;
    const int minutes = GetItemNumber(AutoSavePeriodEdit, &parsed);
    return parsed && minutes >= 1 && minutes <= 99;
}

LRESULT AutoSave::WndProc(UINT message, WPARAM wParam, LPARAM)
{
    switch (message)
    {
    case WM_INITDIALOG:
        MarkNumberItems({AutoSavePeriodEdit});
        CheckDlgButton(GetHwnd(), AutoSaveCheck, AutoSaveEnabled ? BST_CHECKED : BST_UNCHECKED);
        CheckDlgButton(GetHwnd(), AutoSaveConfirmCheck, AutoSaveConfirm ? BST_CHECKED : BST_UNCHECKED);
        SetItemNumber(AutoSavePeriodEdit, AutoSaveFrequency);
        SendItemMessageWParam(AutoSavePeriodEdit, EM_LIMITTEXT, PeriodMaxCharacters);
        EnableByCheck();
        return 1;
    case WM_COMMAND:
        switch (LOWORD(wParam))
        {
        case AutoSaveCheck:
            if (HIWORD(wParam) == BN_CLICKED)
                EnableByCheck();
            return 1;
        case AutoSavePeriodEdit:
            if (HIWORD(wParam) == EN_CHANGE || HIWORD(wParam) == EN_UPDATE)
                EnableWindow(GetItem(IDOK), PeriodIsValid() ? TRUE : FALSE);
            return 1;
        case IDOK:
        {
            // Enter reaches the default button even while it is disabled.
            if (!PeriodIsValid())
            {
                MessageBeep(MB_OK);
                return 1;
            }
            bool parsed = false;
            AutoSaveFrequency = GetItemNumber(AutoSavePeriodEdit, &parsed);
            AutoSaveEnabled = IsChecked(AutoSaveCheck) ? 1 : 0;
            AutoSaveConfirm = IsChecked(AutoSaveConfirmCheck) ? 1 : 0;
            End(IDOK);
            return 1;
        }
        case IDCANCEL:
            End(0);
            return 1;
        default:
            return 0;
        }
    case WM_CLOSE:
        End(0);
        return 1;
    default:
        return 0;
    }
}
