/*
 * Moves numbers between dialog edit items and integers. The public functions only pick a parser or
 * formatter; ReadItem fetches the text and parses it, while WriteItem shows the formatted text and
 * releases it.
 */
#include "foundation/DialogNumbers.h"

#include "foundation/MemoryManager.h"
#include "foundation/NumberText.h"
#include "platform/win32/Dialogs.h"

namespace {

constexpr int DialogTextSize = 256;

// The buffer size includes the closing NUL, so at most 255 bytes of the item's text reach the
// parser.
bool ReadItem(HWND dialog, int itemId, bool (*parse)(const char*, int*), int* value)
{
    char text[DialogTextSize];
    GetDlgItemTextA(dialog, itemId, text, DialogTextSize);
    return parse(text, value);
}

// Takes over the text block. The edit item keeps its own copy, so the block can be freed at once.
void WriteItem(HWND dialog, int itemId, char* text)
{
    SetDlgItemTextA(dialog, itemId, text);
    FreeBlock(text);
}

} // namespace

bool ReadDialogInteger(HWND dialog, int itemId, int* value)
{
    return ReadItem(dialog, itemId, ParseInteger, value);
}

void WriteDialogInteger(HWND dialog, int itemId, int value)
{
    WriteItem(dialog, itemId, FormatInteger(value));
}

bool ReadDialogTenths(HWND dialog, int itemId, int* value)
{
    return ReadItem(dialog, itemId, ParseTenths, value);
}

void WriteDialogTenths(HWND dialog, int itemId, int value)
{
    WriteItem(dialog, itemId, FormatTenths(value));
}

// Reading and writing an item need the same flag, or the value changes its unit.
bool ReadDialogNumber(HWND dialog, int itemId, bool tenths, int* value)
{
    return tenths ? ReadDialogTenths(dialog, itemId, value) : ReadDialogInteger(dialog, itemId, value);
}

void WriteDialogNumber(HWND dialog, int itemId, bool tenths, int value)
{
    if (tenths)
        WriteDialogTenths(dialog, itemId, value);
    else
        WriteDialogInteger(dialog, itemId, value);
}

bool ReadDialogQuarters(HWND dialog, int itemId, int* value)
{
    return ReadItem(dialog, itemId, ParseQuarters, value);
}

void WriteDialogQuarters(HWND dialog, int itemId, int value)
{
    WriteItem(dialog, itemId, FormatQuarters(value));
}
