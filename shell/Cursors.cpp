#include "shell/Cursors.h"

int BusyCount = 0;

// The count is not clamped: the calls must pair.
void BeginBusy()
{
    ++BusyCount;
}

void EndBusy()
{
    --BusyCount;
}
