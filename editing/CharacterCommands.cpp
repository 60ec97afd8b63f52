#include "editing/CharacterCommands.h"

#include "editing/CommandRouter.h"

int CharacterCommands::Command(int id, int code, LPARAM argument)
{
    (void)id;
    (void)argument;
    return RefuseCommand(IsStateQuery(code));
}

int CharacterCommands::SetSizePoints(bool isQuery, int points)
{
    (void)points;
    return RefuseCommand(isQuery);
}
