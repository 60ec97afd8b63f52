#pragma once
// The program's one input-method context, that of the main window, and everything the program
// asks of the input method: open and close it, keep its status across minimising and switching
// applications, give it the composition font and place the composition window at the caret, and
// open its word-registration dialog. Nothing else of the program calls the input method.
#include "platform/win32/Types.h"

// Once: the window's context, and the ascent of the system font.
void ImeAttach(HWND window);
void ImeRelease();
// 0 or 1; 0 without a context.
int IsImeOpen();
void SetImeOpen(int open);
void CloseIme();
// Minimising and restoring the main window.
void ImeSaveOpen();
void ImeRestoreOpen();
// Switching to another application and back; the first activation leaves the status alone.
void ImeOnDeactivate();
void ImeOnActivate();
// Ignored in system-font mode, where the caller keeps its font; else the font (or none) is held
// and the one held before deleted.
void SetImeCompositionFont(HFONT font);
void SetImeSystemFontMode(int on);
// In client coordinates of the context's window; offset is the ascent of the composition font.
void SetImeCompositionWindow(const RECT& area, POINT point, int offset, bool vertical);
// A window that takes only numbers: its keys reach it plain, whatever the input method's status.
void ImeKeepOut(HWND window);
// The input method's own registration dialog, with the text as the word and no reading.
void ImeRegisterWord(const char* text);
void ImeNoOp();
// Back to the state before the first attach (tests).
void ResetImeControl();
