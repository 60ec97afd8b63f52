#pragma once
// The classes every program finds registered: the dialog class and the system controls.

namespace pn::controls {

// Registers them once; later calls do nothing.
void RegisterStandardClasses();

}  // namespace pn::controls
