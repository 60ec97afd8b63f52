#pragma once
// The settings file "pn.ini", section "pn3": read once at start-up, written at exit for the
// values that changed since.

#include "shell/Settings.h"

constexpr const char SettingsFileName[] = "pn.ini";
constexpr const char SettingsSection[] = "pn3";
constexpr int SettingsBufferSize = 0x7C00;
// A longer string or history value from the file is not taken: paths must fit the program's
// 261-byte buffers.
constexpr int LongestSettingText = 260;

// Every profile read returns its text here; the call-list codec builds and parses its texts
// here. Exists only during a load or a save.
extern char* SettingsBuffer;
bool AllocSettingsBuffer();
void FreeSettingsBuffer();

// The key's text in the buffer, or the default itself when there is no buffer.
const char* ReadProfileString(const char* key, const char* defaultValue);
const char* ReadProfileValue(const char* key);
// An empty value is written as one blank.
void WriteProfileString(const char* key, const char* value);

// The first row whose name equals the name without regard to case; none when there is none.
const SettingNameValue* FindName(const SettingNameValue* names, const char* name);
// `fallback` when no row has the name.
int ValueForName(const SettingNameValue* names, const char* name, int fallback);
// The first name with the value; none when there is none.
const char* NameForValue(const SettingNameValue* names, int value);
// The key's word looked up in the names; `fallback` for an empty word or one that names nothing.
int ReadNamedSetting(const char* key, const SettingNameValue* names, int fallback);

void LoadSettings();
// The settings' values alone, for a run of the program's code without its windows and bars.
void LoadSettingValues();
void SaveSettings();
