#pragma once
// Win32 cursors as X cursors on the shown window: the system shapes from the X cursor font,
// the program's picture cursors as image cursors, none as an empty cursor.

#include "platform/win32/User.h"

#include <unordered_map>

typedef struct _XDisplay Display;

namespace pn::backend {

class X11Cursors {
public:
    X11Cursors() = default;
    X11Cursors(const X11Cursors&) = delete;
    X11Cursors& operator=(const X11Cursors&) = delete;
    ~X11Cursors() { Detach(); }

    void Attach(Display* display, unsigned long window);
    void Detach();
    // Defines the cursor on the window when it is not the one shown already.
    void Show(HCURSOR cursor);
    // The X cursor that stands for a Win32 one (made on first use; 0 when none can be made).
    unsigned long CursorFor(HCURSOR cursor);

private:
    unsigned long MakeImageCursor(HCURSOR cursor);
    unsigned long MakeEmptyCursor();

    Display* display_ = nullptr;
    unsigned long window_ = 0;
    bool shownValid_ = false;
    HCURSOR shown_ = nullptr;
    std::unordered_map<HCURSOR, unsigned long> made_;
};

}  // namespace pn::backend
