#pragma once
// The templates of the page dialogs: paper, headers, first page number and the layout dialogs.

bool RegisterPageDialogTemplates();
