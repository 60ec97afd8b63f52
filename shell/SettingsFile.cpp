/*
 * Moves the program's settings between their variables and a private profile file in the Windows
 * directory. Loading walks the settings tables once, turns each profile text into a value within
 * the row's rules, and records it both in the variable and as the row's startup value. Saving
 * walks the same tables and writes only what differs from that startup value, so untouched entries
 * keep their text in the file. Profile reads share one global buffer, which has to be allocated
 * before reading and released afterwards.
 */
#include "shell/SettingsFile.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "document/DocumentFile.h"
#include "document/PageDefaults.h"
#include "foundation/MemoryManager.h"
#include "foundation/NumberText.h"
#include "foundation/PathName.h"
#include "foundation/SjisText.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/Kernel.h"
#include "platform/win32/Profile.h"
#include "platform/win32/Strings.h"
#include "shell/Application.h"
#include "shell/Bars.h"
#include "shell/HistoryList.h"

char* SettingsBuffer = nullptr;

namespace {

// Handle behind SettingsBuffer. Both are set together and cleared together, so a null handle means
// there is no buffer.
HGLOBAL settingsBlock = nullptr;

bool IsBlank(char c)
{
    return c == ' ' || (c >= 9 && c <= 13);
}

} // namespace

// Calls don't nest: a second call finds the block and succeeds, but a single FreeSettingsBuffer
// then releases it for everyone.
bool AllocSettingsBuffer()
{
    if (settingsBlock != nullptr)
        return true;
    settingsBlock = GlobalAlloc(GMEM_MOVEABLE, SettingsBufferSize);
    if (settingsBlock == nullptr)
    {
        GlobalCompact(SettingsBufferSize);
        settingsBlock = GlobalAlloc(GMEM_MOVEABLE, SettingsBufferSize);
    }
    if (settingsBlock == nullptr)
        return false;
    SettingsBuffer = static_cast<char*>(GlobalLock(settingsBlock));
    if (SettingsBuffer == nullptr)
    {
        // The block is given back when it can't be locked; otherwise the next call would see a
        // handle and report success with SettingsBuffer still null.
        GlobalFree(settingsBlock);
        settingsBlock = nullptr;
        return false;
    }
    // GlobalAlloc doesn't clear movable memory, so the buffer is made an empty string before
    // anyone reads it.
    SettingsBuffer[0] = 0;
    return true;
}

void FreeSettingsBuffer()
{
    if (settingsBlock == nullptr)
        return;
    GlobalUnlock(settingsBlock);
    GlobalFree(settingsBlock);
    settingsBlock = nullptr;
    SettingsBuffer = nullptr;
}

// The result usually points into SettingsBuffer, so the next read overwrites it and
// FreeSettingsBuffer invalidates it; copy it to keep it. Without a buffer the file isn't consulted
// and the default itself comes back.
const char* ReadProfileString(const char* key, const char* defaultValue)
{
    if (SettingsBuffer == nullptr)
        return defaultValue;
    GetPrivateProfileStringA(SettingsSection, key, defaultValue, SettingsBuffer, SettingsBufferSize, SettingsFileName);
    return SettingsBuffer;
}

// With an empty default, a missing key and an empty value look the same to the caller.
const char* ReadProfileValue(const char* key)
{
    return ReadProfileString(key, "");
}

void WriteProfileString(const char* key, const char* value)
{
    // Empty text is stored as one blank, which the profile reader strips again, so it reads back
    // as empty.
    WritePrivateProfileStringA(SettingsSection, key, value[0] != 0 ? value : " ", SettingsFileName);
}

// Case is ignored. The table must end with a row whose name is empty, which also means an empty
// name is never found.
const SettingNameValue* FindName(const SettingNameValue* names, const char* name)
{
    for (const SettingNameValue* row = names; row->name[0] != 0; ++row)
        if (lstrcmpiA(row->name, name) == 0)
            return row;
    return nullptr;
}

// The default held in the end row isn't used here; the caller's fallback decides.
int ValueForName(const SettingNameValue* names, const char* name, int fallback)
{
    const SettingNameValue* row = FindName(names, name);
    return row != nullptr ? row->value : fallback;
}

// The first row with the value wins, so a later synonym can be read but is never written. Null
// means that no row has the value.
const char* NameForValue(const SettingNameValue* names, int value)
{
    for (const SettingNameValue* row = names; row->name[0] != 0; ++row)
        if (row->value == value)
            return row->name;
    return nullptr;
}

int ReadNamedSetting(const char* key, const SettingNameValue* names, int fallback)
{
    const char* text = ReadProfileValue(key);
    while (IsBlank(*text))
        ++text;
    char word[256];
    CopyBoundedSjis(word, text, sizeof word);
    // Names that hold a blank ("10 x 14 インチ") are written whole: the whole value is tried first.
    int length = static_cast<int>(std::strlen(word));
    while (length > 0 && IsBlank(word[length - 1]))
        word[--length] = 0;
    if (const SettingNameValue* row = length > 0 ? FindName(names, word) : nullptr)
        return row->value;
    // No whole match, so the text is cut at the first blank: "Yes please" is looked up as "Yes".
    // Shift-JIS trail bytes start at 0x40, so this bytewise test can't split a two-byte character.
    for (int i = 0; i < length; ++i)
    {
        if (IsBlank(word[i]))
        {
            word[i] = 0;
            break;
        }
    }
    if (word[0] == 0)
        return fallback;
    return ValueForName(names, word, fallback);
}

namespace {

int Clamp(int value, int minimum, int maximum)
{
    if (value < minimum)
        return minimum;
    if (value > maximum)
        return maximum;
    return value;
}

// A number too large for 32 bits saturates to the row's bounds instead of overflowing.
bool ReadInteger(const char* text, const SettingRecord* row, int* value)
{
    if (ParseInteger(text, value))
    {
        *value = Clamp(*value, row->minimum, row->maximum);
        return true;
    }
    double real = 0;
    if (!ParseReal(text, &real) || real != std::floor(real))
        return false;
    *value = real < 0 ? row->minimum : row->maximum;
    return true;
}

// Millimetres with any number of decimals, rounded to tenths; clamped before any conversion.
bool ReadTenths(const char* text, const SettingRecord* row, int* value)
{
    double millimetres = 0;
    if (!ParseReal(text, &millimetres))
        return false;
    // Halves round upwards: "0.25" gives 2.5 + 0.5 = 3 tenths, and "-0.25" gives -2.5 + 0.5 = -2.
    double tenths = std::floor(millimetres * 10 + 0.5);
    if (tenths < row->minimum)
        tenths = row->minimum;
    if (tenths > row->maximum)
        tenths = row->maximum;
    *value = static_cast<int>(tenths);
    return true;
}

void ReadSetting(int tableType, SettingRecord* row, void*)
{
    int value = row->standardValue;
    switch (tableType)
    {
    case YesNoSettings:
        value = ReadNamedSetting(row->key, YesNoNames, row->standardValue);
        break;
    case ChoiceSettings:
        value = ReadNamedSetting(row->key, row->names, row->standardValue);
        break;
    case IntegerSettings:
        if (!ReadInteger(ReadProfileValue(row->key), row, &value))
            value = row->standardValue;
        break;
    case LengthSettings:
        if (!ReadTenths(ReadProfileValue(row->key), row, &value))
            value = row->standardValue;
        break;
    case StringSettings:
    {
        const char* text = ReadProfileString(row->key, row->standardText);
        if (static_cast<int>(std::strlen(text)) > LongestSettingText)
            text = row->standardText;
        // Two separate copies are needed: startupText stays as the reference for saving, while
        // variableText is the one the variable points to. The text read may lie in the shared
        // buffer.
        row->startupText = DuplicateString(text);
        row->variableText = DuplicateString(text);
        *row->Text() = row->variableText;
        return;
    }
    case HistorySettings:
    {
        HistoryList* list = row->History();
        char key[64];
        // Slots are pushed from the highest digit down, so slot 0 goes in last.
        for (int digit = HistoryList::SlotCount - 1; digit >= 0; --digit)
        {
            std::snprintf(key, sizeof key, "%s%d", row->key, digit);
            const char* text = ReadProfileValue(key);
            // An empty or over-long value is an empty slot.
            if (text[0] != 0 && static_cast<int>(std::strlen(text)) <= LongestSettingText)
                list->Push(text);
        }
        // Filling the list from the file isn't a change to be saved.
        list->SetModified(false);
        return;
    }
    default:
        return;
    }
    row->startupValue = value;
    *row->Number() = value;
}

// A value the profile reader would strip of its quotes or of its blanks at either end gets a pair
// of quotes, so it reads back whole.
void WriteWholeText(const char* key, const char* text)
{
    size_t length = std::strlen(text);
    // The length test keeps a lone quote mark from counting as a pair.
    bool quoted = length >= 2 && ((text[0] == '"' && text[length - 1] == '"') || (text[0] == '\'' && text[length - 1] == '\''));
    bool blankEdged = length > 0 && (IsBlank(text[0]) || IsBlank(text[length - 1]));
    if (!quoted && !blankEdged)
    {
        WriteProfileString(key, text);
        return;
    }
    std::string wrapped = std::string("\"") + text + "\"";
    WriteProfileString(key, wrapped.c_str());
}

void WriteSetting(int tableType, SettingRecord* row, void*)
{
    switch (tableType)
    {
    case YesNoSettings:
        // Compared as truth values, so a change from 1 to another nonzero number writes nothing.
        if ((*row->Number() != 0) != (row->startupValue != 0))
            WriteProfileString(row->key, NameForValue(YesNoNames, *row->Number() != 0 ? 1 : 0));
        return;
    case ChoiceSettings:
        if (*row->Number() != row->startupValue)
        {
            // A value without a name leaves the file's entry as it was.
            if (const char* name = NameForValue(row->names, *row->Number()))
                WriteProfileString(row->key, name);
        }
        return;
    case IntegerSettings:
        if (*row->Number() != row->startupValue)
        {
            char text[16];
            std::snprintf(text, sizeof text, "%d", *row->Number());
            WriteProfileString(row->key, text);
        }
        return;
    case LengthSettings:
        if (*row->Number() != row->startupValue)
        {
            char* text = FormatTenths(*row->Number());
            WriteProfileString(row->key, text);
            // The formatted text is a block owned by this caller.
            FreeBlock(text);
        }
        return;
    case StringSettings:
    {
        const char* text = *row->Text() != nullptr ? *row->Text() : "";
        const char* startup = row->startupText != nullptr ? row->startupText : "";
        if (std::strcmp(text, startup) != 0)
            WriteWholeText(row->key, text);
        return;
    }
    case HistorySettings:
    {
        HistoryList* list = row->History();
        // Picture files are kept for the run only: nothing adds to them.
        if (!list->IsModified() || list == &PictureFiles)
            return;
        char key[64];
        for (int digit = 0; digit < HistoryList::SlotCount; ++digit)
        {
            std::snprintf(key, sizeof key, "%s%d", row->key, digit);
            WriteWholeText(key, list->GetAt(digit));
        }
        list->SetModified(false);
        return;
    }
    default:
        return;
    }
}

} // namespace

namespace {

void ReadSettingValues()
{
    // Copies from an earlier load are freed first, because ReadSetting overwrites the row pointers
    // to them.
    ReleaseSettingTexts();
    ForEachSetting(ReadSetting, nullptr);
    ComputePageDefaults();
}

} // namespace

void LoadSettings()
{
    if (!AllocSettingsBuffer())
        ReleaseApplication(TRUE);
    ReadSettingValues();
    // The bars are created while the buffer is held; after its release, ReadProfileString would
    // return only defaults.
    CreateBars();
    FreeSettingsBuffer();
}

// Reads the values again without creating the bars.
void LoadSettingValues()
{
    if (!AllocSettingsBuffer())
        ReleaseApplication(TRUE);
    ReadSettingValues();
    FreeSettingsBuffer();
}

void SaveSettings()
{
    // The settings go only into a file: a pipe, a socket or a device under the name stays.
    char path[MAX_PATH];
    const UINT length = GetWindowsDirectoryA(path, UINT(sizeof path));
    // The profile functions look for a bare file name in the Windows directory, so the check uses
    // the same path. If that path can't be built, the check is skipped and saving goes on.
    if (length > 0 && length < sizeof path && JoinPath(path, int(sizeof path), SettingsFileName) && IsOtherThanFile(path))
    {
        ReportOpenOrSaveFailure(path, true);
        return;
    }
    if (!AllocSettingsBuffer())
        return;
    SaveBars();
    ForEachSetting(WriteSetting, nullptr);
    FreeSettingsBuffer();
}
