#include "editing/MouseModeTable.h"

#include "editing/CommandRouter.h"

int MouseModeCommand(int id, bool isQuery)
{
    (void)id;
    return RefuseCommand(isQuery);
}

int ToolCommand(int id)
{
    (void)id;
    return RefuseCommand(false);
}

int ToggleDisplaySetting(bool isQuery, int* setting)
{
    (void)setting;
    return RefuseCommand(isQuery);
}
