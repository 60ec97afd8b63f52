#pragma once
// PLACEHOLDER until IME control is built: the program holds no input context yet, so the IME
// reads as closed and opening or closing it changes nothing.

// 0 or 1.
int IsImeOpen();
void SetImeOpen(int open);
// The composition window takes the system font instead of the text's font.
void SetImeSystemFontMode(int on);
