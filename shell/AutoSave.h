#pragma once
// PLACEHOLDER until the auto-save is built: there is no minute timer, so an auto-save never
// becomes due, and the settings dialog shows nothing and answers Cancel.

class AutoSave
{
public:
    // 1 for OK, 0 otherwise.
    int Run() { return 0; }
};

// From the message loop before its first message, and after the dialog's OK.
inline void RestartAutoSaveTimer() {}
inline bool GetAutoSaveDue() { return false; }
// From the idle loop while a document window is current and no button is held in it.
inline void RunDueAutoSave() {}
