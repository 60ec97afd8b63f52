#pragma once
// Plain Shift-JIS (or single-byte European) text inserted at a text position, its line breaks
// turned into paragraph ends or line breaks by one of four modes.
#include "foundation/CharCode.h"

class TextPos;
class BufferedStream;

// The modes are the control numbers of the line-break choice in the text-form dialog; any other
// value acts as LineBreaksToParagraphs.
enum LineBreakMode : int {
  LineBreaksToParagraphs = 353,
  LineBreaksToLines = 354,
  DoubleBreaksToParagraphsDropSingle = 355,
  DoubleBreaksToParagraphsKeepSingle = 356,
};

// Codes gathered before one insertion.
constexpr int ImportBufferCodes = 2048;

// Imports from the stream's current place to its end (or to a zero byte when asked); running out
// of bytes is the normal end and leaves no error, other stream errors stay for the caller. The
// position moves along behind the inserted text.
void ImportTextAt(TextPos* position, BufferedStream* stream, int mode, bool stopAtZeroByte);
// The conversion itself, into a buffer of ImportBufferCodes codes.
void ImportText(TextPos* position, BufferedStream* stream, int mode, bool stopAtZeroByte, CharCode* buffer);

// One import runs at a time: its source and one byte of look-ahead are program-wide.
void SetImportSource(BufferedStream* stream);
// The next byte with CR LF and a lone CR both given as LF.
int NextImportByte();
