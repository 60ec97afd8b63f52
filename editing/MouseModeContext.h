#pragma once
// PLACEHOLDER until the mouse-mode context is built: only the notice a layout gives when it goes.

class Layout;

class MouseModeContext
{
public:
    // Selections that refer to the layout are forgotten; none exist yet.
    void OnLayoutDeleted(Layout*) {}
};
