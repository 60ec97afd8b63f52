#pragma once
// The layer's printer properties dialog: paper, orientation and copies.

#include "platform/print/Printer.h"

namespace pn::print {

// Shows the dialog over owner with settings; true (settings changed as chosen) on OK.
bool RunPropertiesDialog(HWND owner, const Printer& printer, DEVMODEA& settings);

}  // namespace pn::print
