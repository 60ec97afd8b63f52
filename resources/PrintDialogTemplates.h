#pragma once
// The templates of the print dialog, the box shown while printing and the printer-setup dialog.

bool RegisterPrintDialogTemplates();
