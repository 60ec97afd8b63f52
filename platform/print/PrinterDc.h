#pragma once
// Printer DCs and information contexts: CreateDCA and CreateICA for a printer's name.

#include "platform/win32/Print.h"

namespace pn::print {

// A DC (with its job) or an information context of the printer named by device (or else by
// driver) with the given settings; none when there is no such printer.
HDC CreatePrinterDc(LPCSTR driver, LPCSTR device, const DEVMODEA* settings, bool information);

}  // namespace pn::print
