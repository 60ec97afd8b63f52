#pragma once
// A failure switch of window creation, for tests of the program's paths when the system can make
// no more windows. Only tests call this; the program never does.

namespace pn::testing {

// The nth CreateWindowEx from now on (1 the next one) fails and makes nothing; 0 lifts the switch.
// Resetting the window system lifts it too.
void FailWindowCreation(int nth);

}  // namespace pn::testing
