#include "shell/Bars.h"

#include "editing/CommandRouter.h"

int BarCommand(int id, bool isQuery)
{
    (void)id;
    return RefuseCommand(isQuery);
}

void CreateBars() {}

void SaveBars() {}

void UpdateButtonUnit() {}

void FreeStandardButtonIcons() {}
