#pragma once
#include "platform/win32/Types.h"
// PLACEHOLDER until the IME control is built: the open state is kept here, and no input method
// is told of it.

bool IsImeOpen();
void SetImeOpen(bool open);
// The composition window takes the system font instead of the text's font; nothing is told of it
// yet either.
void SetImeSystemFontMode(bool on);

// PLACEHOLDER until the IME control is built: the main window's input context and the state kept
// around minimising and switching applications; no input method is told of any of it.
void ImeAttach(HWND window);
void ImeRelease();
void CloseIme();
void ImeNoOp();
void ImeSaveOpen();
void ImeRestoreOpen();
void ImeOnActivate();
void ImeOnDeactivate();
