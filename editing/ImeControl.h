#pragma once
// PLACEHOLDER until the IME control is built: the open state is kept here, and no input method
// is told of it.

bool IsImeOpen();
void SetImeOpen(bool open);
// The composition window takes the system font instead of the text's font; nothing is told of it
// yet either.
void SetImeSystemFontMode(bool on);
