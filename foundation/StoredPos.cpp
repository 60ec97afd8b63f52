/*
 * Turns a live text position into a paragraph number and offset and moves that pair through a
 * record stream, number first.
 */
#include "foundation/StoredPos.h"

#include "foundation/RecordStream.h"
#include "foundation/TextPos.h"

StoredPos StoredPos::FromTextPos(const TextPos* position) {
  return StoredPos(DWORD(position->Paragraph()->Number()), WORD(position->Offset()));
}

void StoredPos::Read(RecordStream* stream) {
  paragraphNumber_ = stream->ReadUInt32();
  // After a failed read the offset keeps its old value.
  if (stream->Error()) return;
  offset_ = stream->ReadUInt16();
}

void StoredPos::Write(RecordStream* stream) const {
  stream->WriteUnsigned(paragraphNumber_);
  if (stream->Error()) return;
  stream->WriteUnsigned(offset_);
}
