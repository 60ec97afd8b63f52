/*
 * Holds a place in a text as two plain numbers, so it can be copied, compared and stored without
 * pointing at a paragraph object.
 */
#pragma once
// A text position as files and undo records keep it: paragraph number and character offset.
#include "platform/win32/Types.h"

class TextPos;
class RecordStream;

class StoredPos {
 public:
  StoredPos() : paragraphNumber_(0), offset_(0) {}
  StoredPos(DWORD paragraphNumber, WORD offset) : paragraphNumber_(paragraphNumber), offset_(offset) {}
  StoredPos(const StoredPos& other) = default;
  StoredPos& operator=(const StoredPos& other) = default;
  static StoredPos CopyConstruct(const StoredPos& other) { return other; }
  static StoredPos FromTextPos(const TextPos* position);

  DWORD ParagraphNumber() const { return paragraphNumber_; }
  WORD Offset() const { return offset_; }
  void Clear() { paragraphNumber_ = 0, offset_ = 0; }
  // The flow is not part of a position: paragraph 3, offset 5 of two flows compares equal here, so
  // StoredRange compares the flow number as well.
  bool Equals(const StoredPos& other) const {
    return paragraphNumber_ == other.paragraphNumber_ && offset_ == other.offset_;
  }
  void Read(RecordStream* stream);
  void Write(RecordStream* stream) const;

 private:
  DWORD paragraphNumber_;
  WORD offset_;
};
