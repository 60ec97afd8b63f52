#include "shell/TextForm.h"

#include "platform/win32/User.h"
#include "shell/PennMsg.h"

int TextForm::RunModal()
{
    return ShowMessage("改行変換: 全改行→段落", MB_OKCANCEL) == IDOK ? 353 : 0;
}
