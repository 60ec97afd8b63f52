/*
 * Nested operations pair up, so the count reaches zero after the last.
 */
#include "shell/BusyCursor.h"

int BusyCount = 0;

void BeginBusy()
{
    ++BusyCount;
}

void EndBusy()
{
    --BusyCount;
}
