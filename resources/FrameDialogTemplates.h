#pragma once
// The templates of the frame menu's dialogs and of the table dialogs.

bool RegisterFrameDialogTemplates();
