#include "editing/SelectionTracker.h"

namespace {
MouseRecorder recorder = nullptr;
}

int SelectionTracker::Mouse(DocumentWindow* window, UINT message, WPARAM keys, LPARAM lParam)
{
    RecordMouse(window, 1, message, keys, lParam);
    return 0;
}

MouseRecorder SetMouseRecorder(MouseRecorder next)
{
    MouseRecorder previous = recorder;
    recorder = next;
    return previous;
}

void RecordMouse(DocumentWindow* window, int mode, UINT message, WPARAM keys, LPARAM lParam)
{
    if (recorder)
        recorder(window, mode, message, keys, lParam);
}
