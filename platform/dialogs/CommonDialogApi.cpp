// The common file dialogs of the program.
#include "platform/dialogs/FileDialog.h"

BOOL GetOpenFileNameA(LPOPENFILENAMEA ofn) { return pn::dialogs::FileDialog::Run(ofn, false); }

BOOL GetSaveFileNameA(LPOPENFILENAMEA ofn) { return pn::dialogs::FileDialog::Run(ofn, true); }
