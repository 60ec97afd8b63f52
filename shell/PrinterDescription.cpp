#include "shell/PrinterDescription.h"

PrinterDescription CurrentPrinter;
bool PrintReverseOrder = false;
