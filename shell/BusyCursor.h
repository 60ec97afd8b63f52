#pragma once
// PLACEHOLDER until cursors are built: the busy counter alone. There is no cursor to refresh.

// Above zero while long operations run.
extern int BusyCount;

void BeginBusy();
void EndBusy();
