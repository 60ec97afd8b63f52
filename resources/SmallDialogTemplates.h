#pragma once
// The templates of the search box, the document dialogs, the About boxes and the dialogs that
// edit one setting each.

bool RegisterSmallDialogTemplates();
