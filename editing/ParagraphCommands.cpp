#include "editing/ParagraphCommands.h"

#include "editing/CommandRouter.h"

int ParagraphCommands::Command(int id, int code, LPARAM argument)
{
    (void)id;
    (void)argument;
    return RefuseCommand(IsStateQuery(code));
}

int ParagraphCommands::SetStyle(bool isQuery, int style)
{
    (void)style;
    return RefuseCommand(isQuery);
}
