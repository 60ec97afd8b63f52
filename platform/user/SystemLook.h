#pragma once
// The metrics and colours the layer draws with, as GetSystemMetrics and GetSysColor report them.

#include "platform/win32/User.h"

namespace pn::user {

class SystemLook {
public:
    static int Metric(int index);
    static COLORREF Colour(int index);
    static HBRUSH ColourBrush(int index);
    // Changes colours and tells every top-level window (WM_SYSCOLORCHANGE).
    static bool SetColours(int count, const INT* elements, const COLORREF* colours);
    static void ResetColours();
};

}  // namespace pn::user
