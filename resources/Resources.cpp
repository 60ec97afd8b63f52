#include "resources/Resources.h"

#include "resources/DialogTemplates.h"
#include "resources/Pictures.h"

bool RegisterResources()
{
    bool templates = RegisterDialogTemplates();
    bool pictures = RegisterPictures();
    return templates && pictures;
}
