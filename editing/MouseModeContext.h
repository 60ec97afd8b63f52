#pragma once
// PLACEHOLDER until the mouse-mode context is built: only the notices a layout and a page give
// when they go.

class Layout;
class Page;

class MouseModeContext
{
public:
    // Selections that refer to the layout are forgotten; none exist yet.
    void OnLayoutDeleted(Layout*) {}
    // A drag pending on the page is cancelled; none can be pending yet.
    void OnPageDeleted(Page*) {}
};
