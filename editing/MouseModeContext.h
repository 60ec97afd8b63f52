#pragma once
// PLACEHOLDER until the mouse-mode context is built: the notices a layout and a page give when
// they go, and the handlers of the modes 2 to 10, which take the window's mouse messages and do
// nothing with them yet.
#include "editing/SelectionTracker.h"

class DocumentWindow;
class Layout;
class Page;

class MouseModeContext
{
public:
    // Selections that refer to the layout are forgotten; none exist yet.
    void OnLayoutDeleted(Layout*) {}
    // A drag pending on the page is cancelled; none can be pending yet.
    void OnPageDeleted(Page*) {}
    // The handler of mode 2 to 10 for a message of the window.
    int Mouse(int mode, DocumentWindow* window, UINT message, WPARAM keys, LPARAM lParam)
    {
        RecordMouse(window, mode, message, keys, lParam);
        return 0;
    }
};
