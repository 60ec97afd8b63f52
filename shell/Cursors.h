#pragma once
// PLACEHOLDER until the cursors are built: the busy counter of long operations. No cursor is
// loaded yet, so nothing is shown. The cursor work replaces it.

extern int BusyCount;

void BeginBusy();
void EndBusy();
