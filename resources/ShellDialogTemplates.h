#pragma once
// The templates of the file-dialog extensions, the settings editor, the auto-save dialog and the
// European-character palette.

bool RegisterShellDialogTemplates();
