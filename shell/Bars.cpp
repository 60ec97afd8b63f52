#include "shell/Bars.h"

#include "editing/CommandRouter.h"

int BarCommand(int id, bool isQuery)
{
    (void)id;
    return RefuseCommand(isQuery);
}

void UpdateButtonStates() {}

void CreateBars() {}

void SaveBars() {}

void UpdateButtonUnit() {}

void FreeStandardButtonIcons() {}
