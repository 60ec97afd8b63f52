#pragma once
// Where GetTickCount reads its time. The host's monotonic clock serves until a backend installs
// its own source (the headless backend's virtual clock, which tests advance).

#include "platform/win32/Types.h"

namespace pn::kernel {

typedef DWORD (*TickSource)();

// A null source puts the host clock back.
void SetTickSource(TickSource source);
DWORD HostTickCount();

} // namespace pn::kernel
