#pragma once
// The program's one input-method context, that of the main window, and everything the program
// asks of the input method: open and close it, keep its status across minimising and switching
// applications, give it the composition font and place the composition window at the caret, and
// open its word-registration dialog.
// PLACEHOLDER until the layer's input method lands: the open state is kept here and no input
// method is told of it.
#include "platform/win32/Types.h"

void ImeAttach(HWND window);
void ImeRelease();
// 0 or 1.
int IsImeOpen();
void SetImeOpen(int open);
void CloseIme();
void ImeSaveOpen();
void ImeRestoreOpen();
void ImeOnDeactivate();
void ImeOnActivate();
// Ignored in system-font mode, where the caller keeps its font; else the font (or none) is held
// and the one held before deleted.
void SetImeCompositionFont(HFONT font);
void SetImeSystemFontMode(int on);
// The point and area in the client coordinates of the main window; offset is the ascent of the
// composition font.
void SetImeCompositionWindow(const RECT& area, POINT point, int offset, bool vertical);
void ImeRegisterWord(const char* text);
void ImeNoOp();
