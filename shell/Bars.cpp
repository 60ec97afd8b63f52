#include "shell/Bars.h"

#include "editing/CommandRouter.h"
#include "shell/Application.h"
#include "shell/PopupMessage.h"
#include "shell/Settings.h"

int BarCommand(int id, bool isQuery)
{
    (void)id;
    return RefuseCommand(isQuery);
}

void LayoutBars(RECT*) {}

void ToggleToolboxes() {}

void EnableToolboxes(bool) {}

void UpdateButtonStates() {}

void ShowButtonGuide(int) {}

void ShowStatusText(const char* text, bool persistent)
{
    // Status texts come during start-up already, before there is a popup to show them.
    if (!PopupMessageReady || NoMessageBox)
        return;
    if (persistent)
        GetMessagePopup()->ShowSticky(text);
    else
        GetMessagePopup()->ShowTimed(text);
}

void ReleaseBarResources() {}

void FreeBarResources() {}
void CreateBars() {}

void SaveBars() {}

void UpdateButtonUnit() {}

void FreeStandardButtonIcons() {}
