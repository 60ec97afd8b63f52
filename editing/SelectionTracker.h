#pragma once
// PLACEHOLDER until the text-selection mode is built: the editor's tracker of the mouse in mode 1
// takes the messages the document window passes and does nothing with them; a recorder (for
// tests) sees each one.
#include "platform/win32/Types.h"

class DocumentWindow;

class SelectionTracker
{
public:
    // WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK with the client point in lParam.
    int Mouse(DocumentWindow* window, UINT message, WPARAM keys, LPARAM lParam);
};

typedef void (*MouseRecorder)(DocumentWindow* window, int mode, UINT message, WPARAM keys, LPARAM lParam);
// Answers the recorder that was set before.
MouseRecorder SetMouseRecorder(MouseRecorder recorder);
// Every mode's handler passes its call here until the modes are built.
void RecordMouse(DocumentWindow* window, int mode, UINT message, WPARAM keys, LPARAM lParam);
