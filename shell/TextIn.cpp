#include "shell/TextIn.h"

#include "platform/win32/User.h"
#include "shell/PennMsg.h"

int TextIn::RunModal()
{
    switch (ShowMessage(message_, MB_YESNOCANCEL | MB_ICONQUESTION))
    {
    case IDYES: return 358;
    case IDNO: return 359;
    default: return 0;
    }
}
