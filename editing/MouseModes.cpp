#include "editing/MouseModes.h"

#include "editing/MouseModeContext.h"

namespace {

MouseRecorder recorder = nullptr;

} // namespace

MouseRecorder SetMouseRecorder(MouseRecorder newRecorder)
{
    MouseRecorder previous = recorder;
    recorder = newRecorder;
    return previous;
}

int MouseModeHandler(int mode, MouseModeContext* context, DocumentWindow* window, UINT message, WPARAM keys,
                     LPARAM lParam)
{
    context->SetWindow(window);
    if (recorder)
        recorder(window, mode, message, keys, lParam);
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
