#pragma once
// PLACEHOLDER until printing is built: the current printer. No printer driver exists yet, so no
// printer device context can be made and printing stops with "no printer".
#include "platform/win32/Types.h"

class PrinterDescription
{
public:
    HDC CreateDC() const { return nullptr; }
    const char* GetDeviceName() const { return ""; }
    const char* GetPort() const { return ""; }
};

extern PrinterDescription CurrentPrinter;
// The remembered print-reverse choice of the print dialog.
extern bool PrintReverseOrder;
