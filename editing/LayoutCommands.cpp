#include "editing/LayoutCommands.h"

#include "editing/CommandRouter.h"

int LayoutCommands::FrameCommand(int id, int code, LPARAM argument)
{
    (void)id;
    (void)argument;
    return RefuseCommand(IsStateQuery(code));
}

int LayoutCommands::PageCommand(int id, int code, LPARAM argument)
{
    (void)id;
    (void)argument;
    return RefuseCommand(IsStateQuery(code));
}
