#include "shell/RegAbbDlg.h"

#include "platform/win32/Strings.h"
#include "platform/win32/User.h"
#include "shell/PennMsg.h"

RegAbbDlg::RegAbbDlg(const char* proposed)
{
    lstrcpynA(name_, proposed, sizeof name_);
}

int RegAbbDlg::RunModal()
{
    if (name_[0] == '\0')
        return 0;
    return ShowMessageF("短文登録: 「%s」", MB_OKCANCEL, name_) == IDOK ? 1 : 0;
}
