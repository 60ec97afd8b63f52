/*
 * Runs the registration of the dialog templates and pictures and joins the results, true only if
 * each group succeeded.
 */
#include "resources/Resources.h"

#include "resources/CommandDialogTemplates.h"
#include "resources/DialogTemplates.h"
#include "resources/Pictures.h"
#include "resources/PrintDialogTemplates.h"

bool RegisterResources()
{
    bool templates = RegisterDialogTemplates();
    bool commandTemplates = RegisterNumberDialogTemplates();
    // The call stands left of && so that it runs even when an earlier group has failed.
    commandTemplates = RegisterLineKindDialogTemplates() && commandTemplates;
    commandTemplates = RegisterNameDialogTemplates() && commandTemplates;
    commandTemplates = RegisterVariableTextDialogTemplates() && commandTemplates;
    commandTemplates = RegisterPageDialogTemplates() && commandTemplates;
    commandTemplates = RegisterPrintDialogTemplates() && commandTemplates;
    bool pictures = RegisterPictures();
    return templates && commandTemplates && pictures;
}
