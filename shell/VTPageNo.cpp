#include "shell/VTPageNo.h"

#include "platform/win32/User.h"
#include "shell/PennMsg.h"

int PageNumberForm = 512;

int VTPageNo::RunModal()
{
    return ShowMessage("頁番号形式", MB_OKCANCEL) == IDOK ? PageNumberForm : 0;
}
