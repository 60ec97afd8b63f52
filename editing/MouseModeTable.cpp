#include "editing/MouseModeTable.h"

#include "editing/CommandRouter.h"
#include "shell/About.h"
#include "shell/Application.h"
#include "shell/CustomDialog.h"
#include "shell/EuroCharPalette.h"
#include "shell/SearchState.h"

int MouseModeCommand(int id, bool isQuery)
{
    (void)id;
    return RefuseCommand(isQuery);
}

int ToolCommand(int id)
{
    switch (id)
    {
    case 0x221B:
        GetSearchState()->Show();
        return 0;
    case 0x2306:
        RunAbout(IsCtrlDown() ? 0 : 2);
        return 0;
    case 0x2308:
        RunAbout(0);
        return 0;
    case 0x2009:
        RunCustomDialog();
        return 0;
    case 0x210A:
        if (EuroCharPaletteObject == nullptr)
            return RefuseCommand(false);
        EuroCharPaletteObject->Show();
        return 0;
    default:
        return RefuseCommand(false);
    }
}

int ToggleDisplaySetting(bool isQuery, int* setting)
{
    (void)setting;
    return RefuseCommand(isQuery);
}

namespace {
int CurrentMouseMode = 1;
} // namespace

void SetMouseMode(int mode, bool showName)
{
    (void)showName;
    if (mode >= 1 && mode <= 10)
        CurrentMouseMode = mode;
}

int GetMouseMode()
{
    return CurrentMouseMode;
}

int GetMouseModeCommand()
{
    static const int ModeCommands[] = {0, 0x2119, 0x211C, 0x2121, 0x2122, 0x211A, 0x211B, 0x211D, 0x211E, 0x211F, 0x2120};
    return ModeCommands[CurrentMouseMode];
}
