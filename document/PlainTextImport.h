#pragma once
// PLACEHOLDER until plain-text import is built: no text is inserted, and the stream is left as
// it was (a clean end of data).

class BufferedStream;
class TextPos;

void ImportTextAt(TextPos* position, BufferedStream* stream, int mode, bool stopAtZero);
