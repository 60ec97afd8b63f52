#include "platform/print/PropertiesDialog.h"

namespace pn::print {

bool RunPropertiesDialog(HWND, const Printer&, DEVMODEA&) { return true; }

}  // namespace pn::print
