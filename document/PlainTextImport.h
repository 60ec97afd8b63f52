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

// What of the bytes an import did not take over as they stood, so that writing the text again
// would not give them back: bytes left out (control bytes, a lead byte without its second byte,
// characters a full paragraph refused) and line ends other than CR LF (a lone CR or LF), which
// are written back as CR LF.
struct TextImportLoss {
  long droppedBytes = 0;
  long changedLineEnds = 0;
  bool Any() const { return droppedBytes != 0 || changedLineEnds != 0; }
};

// Imports from the stream's current place to its end (or to a zero byte when asked); running out
// of bytes is the normal end and leaves no error, other stream errors stay for the caller. The
// position moves along behind the inserted text.
TextImportLoss ImportTextAt(TextPos* position, BufferedStream* stream, int mode, bool stopAtZeroByte);
// The conversion itself, into a buffer of ImportBufferCodes codes.
TextImportLoss ImportText(TextPos* position, BufferedStream* stream, int mode, bool stopAtZeroByte, CharCode* buffer);

// One import runs at a time: its source, one byte of look-ahead and the tally of what was not
// taken over are program-wide.
void SetImportSource(BufferedStream* stream);
// The next byte with CR LF and a lone CR both given as LF.
int NextImportByte();
