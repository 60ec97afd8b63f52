#pragma once
// PLACEHOLDER until the text caret is built: no caret bitmap is ever made.

inline void DestroyCaretBitmap() {}
