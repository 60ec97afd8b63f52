#pragma once
// The layer's own modal loops: moving and sizing a window, pressing a caption button, tracking
// a window scroll bar. Each retrieves its messages through the message-filter hook.

#include "platform/user/Window.h"

namespace pn::user {

class SystemLoops {
public:
    // Runs until the left button is released (true) or the loop is cancelled (false); every
    // mouse move reaches `onMove` with the screen point.
    typedef void (*MoveHandler)(Window* window, POINT screen, void* context);
    static bool TrackMouse(Window* window, int filterCode, MoveHandler onMove, void* context);

    static void MoveOrSize(Window* window, UINT command, POINT start);
    // True when the button was released over the box it was pressed on.
    static bool PressCaptionButton(Window* window, int hit);
    static void TrackScrollBar(Window* window, int bar, POINT start);

    // The part of a window scroll bar under a screen point, as the request a press there makes
    // (SB_THUMBTRACK for the thumb); -1 off the bar.
    static int PartAt(Window* window, int bar, POINT screen);
    // The scroll bar's thumb position for a screen point (for SB_THUMBTRACK).
    static int ThumbPositionAt(Window* window, int bar, POINT screen);
};

}  // namespace pn::user
