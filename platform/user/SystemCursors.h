#pragma once
// The system's own cursors (IDC_ARROW, IDC_IBEAM, ...) as LoadCursorA gives them.

#include "platform/win32/User.h"

namespace pn::user {

// The IDC_ number of a system cursor, 0 for any other handle (a resource cursor or none).
WORD SystemCursorId(HCURSOR cursor);

}  // namespace pn::user
