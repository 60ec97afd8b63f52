#include "editing/MouseModes.h"

#include "editing/MouseModeContext.h"

int MouseModeHandler(int mode, MouseModeContext* context, DocumentWindow* window, UINT message, WPARAM keys,
                     LPARAM lParam)
{
    (void)mode, (void)message, (void)keys, (void)lParam;
    context->SetWindow(window);
    return 0;
}

void CancelModeGesture(int mode, MouseModeContext* context)
{
    (void)mode, (void)context;
}

void PaintModeOverlay(int mode, MouseModeContext* context, PageDrawContext* paint)
{
    (void)mode, (void)context, (void)paint;
}

void EnterSelectFrameMode(MouseModeContext* context)
{
    (void)context;
}
