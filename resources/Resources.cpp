#include "resources/Resources.h"

#include "resources/DialogTemplates.h"
#include "resources/PageDialogTemplates.h"
#include "resources/Pictures.h"

bool RegisterResources()
{
    bool templates = RegisterDialogTemplates();
    templates = RegisterPageDialogTemplates() && templates;
    bool pictures = RegisterPictures();
    return templates && pictures;
}
