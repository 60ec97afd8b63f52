/*
 * Lets an unused name through at once; a name already found needs OK to the question.
 */
#include "shell/RegAbbDlg.h"

#include "foundation/AbbrevTable.h"
#include "shell/DocumentList.h"
#include "shell/PennMsg.h"

bool RegAbbDlg::AcceptName()
{
    if (TheAbbrevTable.Find(GetName(), CurrentDocument) == 0)
        return true;
    return ShowMessage("短文を再定義してよろしいですか", MB_OKCANCEL | MB_ICONQUESTION) == IDOK;
}
