#include "shell/SaveAsDialog.h"

#include "foundation/PathName.h"
#include "foundation/SjisText.h"
#include "platform/win32/User.h"
#include "shell/PennMsg.h"

SaveAsDialog::SaveAsDialog(const char* initialName, const char* filter, bool saveAsText)
    : filter_(filter), textFlag_(saveAsText)
{
    CopyBoundedSjis(name_, initialName ? initialName : "", NameCapacity);
}

bool SaveAsDialog::Run()
{
    if (ShowMessageF("名前を付けて保存: %s", MB_OKCANCEL, name_) != IDOK)
        return false;
    return name_[0] != 0 && !HasWildcards(name_);
}
