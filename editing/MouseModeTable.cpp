/*
 * Keeps the one mouse mode that is in force for the whole program and carries each change to the
 * page box, the open documents, the message bar and the buttons. A command id enters at
 * MouseModeCommand, which turns it into a mode and passes it through SelectMouseMode to
 * SetMouseMode; after that the active window's document enters the mode. The guide-line word is
 * derived from the current mode and the display settings, so it has to be recomputed after either
 * changes.
 */
#include "editing/MouseModeTable.h"

#include "document/Document.h"
#include "editing/Again.h"
#include "editing/CommandRouter.h"
#include "editing/CommandTable.h"
#include "editing/MouseModeContext.h"
#include "shell/About.h"
#include "shell/Application.h"
#include "shell/Bars.h"
#include "shell/CustomDialog.h"
#include "shell/DocumentList.h"
#include "shell/DocumentWindow.h"
#include "shell/EuroCharPalette.h"
#include "shell/MainFrame.h"
#include "shell/PageBox.h"
#include "shell/SearchState.h"
#include "shell/Settings.h"
#include "shell/VTTime.h"
#include "shell/WindowList.h"

// The row index is the mode number, and the command ids do not follow that order (mode 3 has
// 0x2121, mode 5 has 0x211A), so a mode has to be looked up, not calculated. A new mode also needs
// MouseModeCount raised and a look at the switch in UpdateDisplayLineFlags.
const MouseModeRow MouseModeTable[11] = {
    {0, 0},
    {0x2119, 0}, // select-text-mode
    {0x211C, 1}, // select-frame-mode
    {0x2121, 2}, // frame-margin-mode
    {0x2122, 2}, // para-margin-mode
    {0x211A, 1}, // make-table-mode
    {0x211B, 2}, // move-line-mode
    {0x211D, 2}, // draw-line-mode
    {0x211E, 0}, // cut-line-mode
    {0x211F, 0}, // set-flow-mode
    {0x2120, 0}, // exchange-flow-mode
};

namespace {

constexpr int NextModeCommand = 0x2123;
constexpr int PrevModeCommand = 0x2124;

int currentMode = SelectTextMode;

// Answers 0 for an id that is no mode's command, which is free for this because modes start at 1.
int ModeOfCommand(int id)
{
    for (int mode = 1; mode <= MouseModeCount; ++mode)
        if (MouseModeTable[mode].command == id)
            return mode;
    return 0;
}

} // namespace

int GetMouseMode()
{
    return currentMode;
}

int GetMouseModeCommand()
{
    return MouseModeTable[currentMode].command;
}

void SetMouseMode(int mode, bool showName)
{
    if (mode >= 1 && mode <= MouseModeCount)
    {
        const int type = MouseModeTable[mode].pageBoxType;
        if (PageBoxObject && PageBoxObject->GetDisplayType() != type)
        {
            PageBoxObject->SetDisplayType(type);
            // The caret's page and line can be shown at once; a size or a position has to wait
            // until the mode reports one.
            if (type == 0)
                PageBoxObject->Refresh();
        }
        // Set before UpdateDisplayLineFlags runs below, as that reads the current mode.
        currentMode = mode;
        for (Document* document = GetFirstDocument(); document; document = document->NextLink())
            if (MouseModeContext* context = document->GetMouseModeContext())
                context->ChangeMode(mode);
        if (showName)
            if (const CommandRecord* record = FindCommandById(MouseModeTable[mode].command))
                ShowMessageBarText(record->description);
        UpdateButtonStates();
    }
    // Outside the range check, so a mode out of range changes no mode but still brings the word up
    // to date with the settings.
    UpdateDisplayLineFlags();
}

void SelectMouseMode(int mode)
{
    if (mode != currentMode)
        SetMouseMode(mode, true);
    // Runs even when the mode was already current, so choosing its command again enters it afresh.
    if (CurrentDocumentWindow)
        if (Document* document = CurrentDocumentWindow->GetDocument())
            if (MouseModeContext* context = document->GetMouseModeContext())
                context->EnterMode(mode);
}

void ResetMouseMode()
{
    currentMode = SelectTextMode;
    for (Document* document = GetFirstDocument(); document; document = document->NextLink())
        if (MouseModeContext* context = document->GetMouseModeContext())
            context->ChangeMode(SelectTextMode);
    UpdateDisplayLineFlags();
}

int MouseModeCommand(int id, bool isQuery)
{
    int mode = 0;
    // Both steps wrap round within 1 to 10. Next from 10 gives 10 % 10 + 1 = 1; previous from 1
    // gives (1 + 10 - 2) % 10 + 1 = 10.
    if (id == NextModeCommand)
        mode = currentMode % MouseModeCount + 1;
    else if (id == PrevModeCommand)
        mode = (currentMode + MouseModeCount - 2) % MouseModeCount + 1;
    else
    {
        mode = ModeOfCommand(id);
        if (mode == 0)
            return RefuseCommand(isQuery);
        if (!isQuery)
            CancelAgainRecord();
    }
    // A query changes nothing and answers 8 only for the command of the mode in force; next and
    // previous answer 0.
    if (isQuery)
        return id != NextModeCommand && id != PrevModeCommand && mode == currentMode ? 8 : 0;
    SelectMouseMode(mode);
    return 0;
}

int ToggleDisplaySetting(bool isQuery, int* setting)
{
    if (isQuery)
        return *setting ? 8 : 0;
    *setting = !*setting;
    UpdateDisplayLineFlags();
    return 0;
}

// The settings give the base bits, and the automatic lines only add to them: with paragraph
// indents switched on, move-line mode yields 4 | 1 = 5.
void UpdateDisplayLineFlags()
{
    int flags = (DisplayFrameLine ? 1 : 0) | (DisplayFrameMargin ? 2 : 0) | (DisplayParaMargin ? 4 : 0) |
                (DisplayFlowLine ? 8 : 0);
    if (DisplayAutoLines)
        switch (currentMode)
        {
        case 2:
        case 6: flags |= 1; break;
        case 3: flags |= 2; break;
        case 4: flags |= 4; break;
        case 7:
        case 8:
        case 9:
        case 10: flags |= 1 | 8; break;
        default: break;
        }
    // An unchanged word ends here without repainting, as when going from mode 7 to mode 8 under
    // the same settings.
    if (flags == DisplayLineFlags)
        return;
    DisplayLineFlags = flags;
    for (Document* document = GetFirstDocument(); document; document = document->NextLink())
        if (WindowList* windows = document->GetWindowList())
            windows->InvalidateAll();
}

int ToolCommand(int id)
{
    switch (id)
    {
    case 0x2009: RunCustomDialog(); break;
    case 0x210A:
        if (EuroCharPaletteObject)
            EuroCharPaletteObject->Show();
        break;
    case 0x210D:
        if (VTTimeObject)
            VTTimeObject->Show();
        break;
    case 0x221B: GetSearchState()->Show(); break;
    case 0x2306: RunAbout(IsCtrlDown() ? 0 : 2); break;
    case 0x2308: RunAbout(0); break;
    default: break;
    }
    return 0;
}

void ShowMessageBarText(const char* text)
{
    // The text goes in as an argument, so a percent sign in it is printed and not read as a
    // format.
    MessageBarPrintf("%s", text);
}

void ShowMessageBarTextKept(const char* text)
{
    MessageBarPrintfSticky("%s", text);
}
