#include "shell/HVSetDialog.h"

#include "platform/win32/User.h"
#include "shell/PennMsg.h"

bool HVSwapMarginsFlag = false;

int HVSetDialog::RunModal()
{
    switch (ShowMessage("縦書き/横書き設定: 縦書き(はい) 横書き(いいえ)", MB_YESNOCANCEL))
    {
    case IDYES:
        vertical_ = true;
        return 1;
    case IDNO:
        vertical_ = false;
        return 1;
    default:
        return 0;
    }
}
