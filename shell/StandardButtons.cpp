/*
 * Keeps one shared table of buttons, in which a button's number is its row. Both lookups first
 * make sure that the command ids have been filled in from the command names. Callers get pointers
 * into the table itself, so a state or an icon set through one is seen by all. Icons are loaded on
 * demand into their row and stay there until FreeStandardButtonIcons empties it.
 */
#include "shell/StandardButtons.h"

#include "editing/CommandTable.h"
#include "platform/win32/Gdi.h"
#include "platform/win32/Strings.h"
#include "shell/Application.h"

namespace {

// Moving a row changes its button's number, and the first ten rows must remain the mode buttons.
StandardButton Buttons[StandardButtonCount] = {
    {"select-text-mode", 0, 0, "text", nullptr},   {"make-table-mode", 0, 0, "table", nullptr},
    {"select-frame-mode", 0, 0, "frame", nullptr}, {"cut-line-mode", 0, 0, "hasami", nullptr},
    {"draw-line-mode", 0, 0, "pencil", nullptr},   {"move-line-mode", 0, 0, "hand", nullptr},
    {"para-margin-mode", 0, 0, "pmarg", nullptr},  {"frame-margin-mode", 0, 0, "fmarg", nullptr},
    {"set-flow-mode", 0, 0, "setfl", nullptr},     {"exchange-flow-mode", 0, 0, "exchfl", nullptr},
    {"file-new", 0, 0, "new", nullptr},            {"file-open", 0, 0, "open", nullptr},
    {"file-save", 0, 0, "save", nullptr},          {"print", 0, 0, "print", nullptr},
    {"undo", 0, 0, "undo", nullptr},               {"redo", 0, 0, "redo", nullptr},
    {"again", 0, 0, "again", nullptr},             {"copy", 0, 0, "copy", nullptr},
    {"cut", 0, 0, "cut", nullptr},                 {"paste", 0, 0, "paste", nullptr},
    {"char-plain", 0, 0, "plain", nullptr},        {"char-bold", 0, 0, "bold", nullptr},
    {"char-italic", 0, 0, "italic", nullptr},      {"char-underline", 0, 0, "uline", nullptr},
    {"char-size-dec", 0, 0, "sized", nullptr},     {"char-size-inc", 0, 0, "sizei", nullptr},
    {"char-spacing-dec", 0, 0, "chard", nullptr},  {"char-spacing-inc", 0, 0, "chari", nullptr},
    {"para-align-left", 0, 0, "pleft", nullptr},   {"para-align-center", 0, 0, "pcente", nullptr},
    {"para-align-right", 0, 0, "pright", nullptr}, {"para-align-equality", 0, 0, "pflush", nullptr},
    {"line-spacing-dec", 0, 0, "lined", nullptr},  {"line-spacing-inc", 0, 0, "linei", nullptr},
    {"window-zoom-in", 0, 0, "zoomi", nullptr},    {"window-zoom-out", 0, 0, "zoomd", nullptr},
    {"no-operation", 0, 0, "null", nullptr},
};

// The ids come from the command table by name, once.
void ResolveCommands()
{
    // The lookup is not repeated, so the command table must be ready before the first call. A name
    // it does not know keeps the id 0.
    static bool resolved = false;
    if (resolved)
        return;
    for (StandardButton& button : Buttons)
    {
        const CommandRecord* record = FindCommandByName(button.commandName);
        button.command = record != nullptr ? int(record->id) : 0;
    }
    resolved = true;
}

} // namespace

StandardButton* GetStandardButton(int number)
{
    if (number < 0 || number >= StandardButtonCount)
        return nullptr;
    ResolveCommands();
    return &Buttons[number];
}

// The lowest number wins if two rows have the same command.
int FindStandardButton(int command)
{
    ResolveCommands();
    for (int number = 0; number < StandardButtonCount; ++number)
    {
        if (Buttons[number].command == command)
            return number;
    }
    return -1;
}

HICON LoadStandardButtonIcon(StandardButton* button, int unit)
{
    // The unit counts just when the icon is loaded; a kept icon is returned for any unit, which is
    // why the icons must be freed when the unit changes. A failed load leaves null and is tried
    // again at the next call.
    if (button->icon == nullptr)
    {
        char name[32];
        // "cut" becomes "cut27" at unit 8 and "cut17" at others. The longest base has six
        // characters, so the name fits easily.
        wnsprintfA(name, int(sizeof name), "%s%s", button->iconBase, unit == 8 ? "27" : "17");
        button->icon = LoadIconA(AppInstance, name);
    }
    return button->icon;
}

void FreeStandardButtonIcons()
{
    for (StandardButton& button : Buttons)
    {
        if (button.icon != nullptr)
            DestroyIcon(button.icon);
        // An empty slot makes the next request load the picture again.
        button.icon = nullptr;
    }
}
