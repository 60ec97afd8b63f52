/*
 * Accepts a name unasked when there is no mark table or no such bookmark; otherwise the person
 * decides.
 */
#include "shell/SetMarkDlg.h"

#include "shell/DocumentList.h"
#include "foundation/MarkTable.h"
#include "shell/PennMsg.h"

bool SetMarkDlg::AcceptName()
{
    if (TheMarkTable == nullptr || TheMarkTable->Find(GetName(), CurrentDocument) == 0)
        return true;
    return ShowMessageF("しおり「%s」は既に定義していますが、再定義しますか?", MB_OKCANCEL | MB_ICONQUESTION, GetName()) == IDOK;
}
