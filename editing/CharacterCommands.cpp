#include "editing/CharacterCommands.h"

#include "editing/CommandRouter.h"

int CharacterCommands::Command(int id, int code, LPARAM argument)
{
    (void)id;
    (void)argument;
    return RefuseCommand(IsStateQuery(code));
}

int CharacterCommands::SetAttributeValue(bool isQuery, int number, int value)
{
    (void)number;
    (void)value;
    return RefuseCommand(isQuery);
}

int CharacterCommands::SetStyle(bool isQuery, int style)
{
    (void)style;
    return RefuseCommand(isQuery);
}

int CharacterCommands::SetSizePoints(bool isQuery, int points)
{
    (void)points;
    return RefuseCommand(isQuery);
}
