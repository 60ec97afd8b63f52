#include "editing/CommandRouter.h"

#include "platform/win32/User.h"

bool IsStateQuery(int code)
{
    return (code & 0xFFFF) == 7;
}

int RefuseCommand(bool isQuery)
{
    if (isQuery)
        return 1;
    MessageBeep(MB_OK);
    return 0;
}
