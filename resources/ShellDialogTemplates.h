#pragma once
// The templates of the file-dialog extensions, the settings editor, the auto-save dialog, the
// European-character palette and the page readout.

bool RegisterShellDialogTemplates();
