#include "document/PlainTextImport.h"

#include "foundation/BufferedStream.h"
#include "foundation/MemoryManager.h"
#include "foundation/SjisText.h"
#include "foundation/TextPos.h"
#include "shell/Settings.h"

namespace {
// The buffer is one 4096-byte block of the pools.
constexpr int ImportBufferClass = 12;
static_assert((1 << ImportBufferClass) == ImportBufferCodes * int(sizeof(CharCode)));

constexpr int CarriageReturn = 13;
constexpr int LineFeed = 10;
constexpr int Tab = 9;

BufferedStream* importSource = nullptr;
// A separate flag: a zero byte after CR is a byte like any other, not "no look-ahead".
int lookAhead = 0;
bool lookAheadPresent = false;
TextImportLoss loss;

// The bytes the codes stood for in the file.
long ByteCount(const CharCode* codes, int count) {
  long bytes = 0;
  for (int n = 0; n < count; ++n) bytes += CodeKindOf(codes[n]) == CodeKindDoubleByte ? 2 : 1;
  return bytes;
}

// A paragraph end at the position. Text imported into the middle of a paragraph must keep that
// paragraph's tail behind it: the first break moves the tail into a paragraph of its own, later
// breaks come before that paragraph, and the end of the import joins the last line to it again.
// So the tail moves twice, whatever the number of lines.
void BreakParagraph(TextPos* position, Paragraph** tailParagraph) {
  if (!*tailParagraph && !position->AtParagraphEnd()) {
    TextPos from(*position);
    TextPos tailStart(*position);
    *tailParagraph = tailStart.NewParagraphAfter();
    MoveParagraphTail(&tailStart, &from);
  }
  position->NewParagraphAfter();
  // The line just read is done with: its text keeps only its own size.
  position->Paragraph()->Previous()->Compact();
}

void JoinTail(TextPos* position, Paragraph* tailParagraph) {
  if (!tailParagraph) return;
  TextPos tailStart(tailParagraph, 0);
  DeleteRange(position, &tailStart);
}
}  // namespace

void SetImportSource(BufferedStream* stream) {
  importSource = stream;
  lookAhead = 0;
  lookAheadPresent = false;
  loss = TextImportLoss();
}

int NextImportByte() {
  int byte;
  if (lookAheadPresent) {
    lookAheadPresent = false;
    byte = lookAhead;
  } else {
    byte = importSource->ReadByte();
  }
  if (byte == LineFeed && importSource->Error() == StreamOk) ++loss.changedLineEnds;
  if (byte != CarriageReturn) return byte;
  int following = importSource->ReadByte();
  if (importSource->Error() != StreamOk) {
    // The end of the data right behind a CR ends the import before the line end is taken.
    ++loss.droppedBytes;
  } else if (following != LineFeed) {
    lookAhead = following;
    lookAheadPresent = true;
    ++loss.changedLineEnds;
  }
  return LineFeed;
}

TextImportLoss ImportText(TextPos* position, BufferedStream* stream, int mode, bool stopAtZeroByte, CharCode* buffer) {
  SetImportSource(stream);
  WORD derivation = position->AttrForTyping(true);
  bool highAnsi = ReadHighAnsi != 0;
  int count = 0;
  Paragraph* tailParagraph = nullptr;
  // A refused block ends the line's text: a shorter block behind it could still fit, and the
  // line would lose its middle but keep its end.
  bool lineRefused = false;
  auto insertBuffered = [&]() {
    if (count > 0 && !lineRefused) {
      position->Insert(buffer, count, derivation);
      lineRefused = position->Paragraph()->IsFull();
    }
    if (lineRefused) loss.droppedBytes += ByteCount(buffer, count);
    count = 0;
  };
  auto breakParagraph = [&]() {
    BreakParagraph(position, &tailParagraph);
    lineRefused = false;
  };
  int d = NextImportByte();
  while (stream->Error() == StreamOk) {
    if (d >= 0x80) {
      if (highAnsi) {
        buffer[count++] = SingleByteCharCode(d);
      } else if (IsSjisLeadByte((unsigned char)d)) {
        int trail = stream->ReadByte();
        if (stream->Error() != StreamOk) {
          ++loss.droppedBytes;
          break;
        }
        if (!IsSjisTrailByte((unsigned char)trail)) {
          // A byte that cannot end a pair is not swallowed: a line end or a terminating zero
          // stays what it is. The lead byte is lost, as at the end of the data.
          ++loss.droppedBytes;
          lookAhead = trail;
          lookAheadPresent = true;
          d = NextImportByte();
          continue;
        }
        buffer[count++] = DoubleByteCharCode(d, trail);
      } else {
        buffer[count++] = HalfWidthCharCode(d);
      }
      d = NextImportByte();
    } else if (d >= 0x20 || d == Tab) {
      buffer[count++] = CharCode(d);
      d = NextImportByte();
    } else if (d == LineFeed) {
      if (mode == LineBreaksToLines) {
        buffer[count++] = LineFeedCode;
        d = NextImportByte();
      } else if (mode == DoubleBreaksToParagraphsDropSingle || mode == DoubleBreaksToParagraphsKeepSingle) {
        d = NextImportByte();
        if (stream->Error() != StreamOk) {
          if (mode == DoubleBreaksToParagraphsKeepSingle) buffer[count++] = LineFeedCode;
          break;
        }
        if (d == LineFeed) {
          insertBuffered();
          breakParagraph();
          d = NextImportByte();
        } else if (mode == DoubleBreaksToParagraphsKeepSingle) {
          buffer[count++] = LineFeedCode;
        }
      } else {
        insertBuffered();
        breakParagraph();
        d = NextImportByte();
      }
    } else {
      if (d == 0 && stopAtZeroByte) break;
      ++loss.droppedBytes;
      d = NextImportByte();
    }
    if (count >= ImportBufferCodes) insertBuffered();
  }
  insertBuffered();
  JoinTail(position, tailParagraph);
  return loss;
}

TextImportLoss ImportTextAt(TextPos* position, BufferedStream* stream, int mode, bool stopAtZeroByte) {
  CharCode* buffer = static_cast<CharCode*>(PopFreeBlock(ImportBufferClass));
  TextImportLoss result = ImportText(position, stream, mode, stopAtZeroByte, buffer);
  PushFreeBlock(buffer, ImportBufferClass);
  if (stream->Error() == StreamEndsEarly) stream->SetError(StreamOk);
  return result;
}
