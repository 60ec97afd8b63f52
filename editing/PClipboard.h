#pragma once
// The program's hold on the system clipboard.
// PLACEHOLDER: so far only the program-wide clipboard-open flag that the picture copies set;
// the clipboard commands bring PClipboard itself and CloseClipboardIfOpen.

// 1 while the program holds the clipboard open, else 0.
void SetClipboardOpenFlag(int open);
int ClipboardOpenFlag();
