#include "editing/MouseModes.h"

#include "editing/MakeTableMode.h"
#include "editing/MouseModeContext.h"
#include "editing/SelectFrameMode.h"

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
    switch (mode)
    {
    case 5: return MakeTableMode::Mouse(context, window, message, keys, lParam);
    default: return 0;
    }
}

void CancelModeGesture(int mode, MouseModeContext* context)
{
    switch (mode)
    {
    case 5: MakeTableMode::Cancel(context, false); break;
    default: break;
    }
}

void PaintModeOverlay(int mode, MouseModeContext* context, PageDrawContext* paint)
{
    switch (mode)
    {
    case 5: MakeTableMode::DrawBand(context, paint); break;
    default: break;
    }
}

void EnterSelectFrameMode(MouseModeContext* context)
{
    SelectFrameMode(context).SelectFromText();
}
