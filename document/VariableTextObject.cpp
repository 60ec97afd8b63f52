/*
 * Keeps an anchored object's text in step with the value that gives it, and stores and reads both.
 * The object owns the value and a zero-terminated text block, which Update replaces as a whole.
 * Write puts out the base record, a mark, the value, a count and the codes; ReadBody starts at the
 * mark and must follow the same order.
 */
#include "document/VariableTextObject.h"

#include "document/DocumentBody.h"
#include "editing/Selection.h"
#include "foundation/BufferedStream.h"
#include "foundation/ContentStream.h"
#include "foundation/MemoryManager.h"
#include "foundation/SjisText.h"
#include "foundation/TextPos.h"
#include "foundation/VariableTextValue.h"

namespace {
int CodeLength(const CharCode* text) {
  int n = 0;
  while (text[n]) ++n;
  return n;
}
}  // namespace

VariableTextObject::VariableTextObject(DocumentBody* body, TextPos* anchor, VariableTextValue* value, WORD wantedId)
    : AnchoredObject(body, anchor, 0, 0, wantedId), value_(value) {}

// The first text is computed for page number 0; a later Update can pass another.
VariableTextObject* VariableTextObject::Create(DocumentBody* body, TextPos* anchor, VariableTextValue* value) {
  VariableTextObject* object = new VariableTextObject(body, anchor, value);
  object->Update(0);
  return object;
}

VariableTextObject* VariableTextObject::CreateForReading(DocumentBody* body, TextPos* anchor, WORD wantedId) {
  return new VariableTextObject(body, anchor, nullptr, wantedId);
}

VariableTextObject::~VariableTextObject() { FreeMembers(); }

// Both pointers are cleared, so the destructor's call after an earlier one frees nothing twice.
void VariableTextObject::FreeMembers() {
  delete value_;
  value_ = nullptr;
  FreeBlock(text_);
  text_ = nullptr;
}

int VariableTextObject::ValueKind() const { return value_ ? value_->GetKind() : 0; }

// The old text is kept until the new one has been compared with it. Without an old text, a new
// text or a value there is nothing to compare, and the answer stays true.
bool VariableTextObject::Update(int pageNumber) {
  CharCode* old = text_;
  text_ = value_ ? value_->Text(pageNumber) : nullptr;
  bool changed = true;
  if (old && value_ && value_->GetKind() != VariableTextValue::PageNumberKind && text_) {
    // Lengths first, then codes up to the first difference: "12" against "13" has equal lengths
    // and differs at index 1.
    int length = CodeLength(text_);
    changed = length != CodeLength(old);
    for (int i = 0; !changed && i < length; ++i) changed = text_[i] != old[i];
  }
  FreeBlock(old);
  return changed;
}

// Does nothing without an anchor. A temporary selection just before the anchor marks the place
// dirty; the position made for it is deleted here.
void VariableTextObject::RelayoutParagraph() {
  if (!Anchor()) return;
  TextPos* position = NewPositionBeforeAnchor();
  Selection selection;
  selection.InitAt(position);
  selection.MarkDirty();
  delete position;
}

// Stops at the first stream error. Without a value the record ends after the mark.
void VariableTextObject::Write(ContentStream* stream) const {
  WriteBase(stream);
  if (stream->Error()) return;
  stream->WriteUInt16(RecordMark);
  if (stream->Error() || !value_) return;
  value_->Write(stream);
  if (stream->Error()) return;
  const int length = text_ ? CodeLength(text_) : 0;
  // The count includes the terminating 0: a text of 3 codes is stored as count 4 and 8 bytes.
  stream->WriteUInt16(uint32_t(length + 1));
  if (stream->Error()) return;
  // Little-endian codes with the terminating 0, whatever the host's order.
  const uint32_t size = 2u * uint32_t(length + 1);
  uint8_t* bytes = static_cast<uint8_t*>(AllocBlock(int(size)));
  for (int i = 0; i <= length; ++i) {
    const CharCode code = i < length ? text_[i] : 0;
    bytes[2 * i] = uint8_t(code & 0xFF);
    bytes[2 * i + 1] = uint8_t(code >> 8);
  }
  // An ordinary blob has a 16-bit length, so 32767 codes with the terminator, 65534 bytes, are the
  // most it takes.
  if (size <= 0xFFFF) stream->WriteBlob(bytes, uint16_t(size));
  else stream->WriteLargeBlob(bytes, size);
  FreeBlock(bytes);
}

// Writes nothing when there is no text or the conversion gives none; the converted block is freed
// here.
void VariableTextObject::WriteText(BufferedStream* stream) const {
  if (!text_) return;
  int byteCount = 0;
  char* bytes = CodesToSjis(text_, CodeLength(text_), &byteCount);
  if (!bytes) return;
  stream->WriteBytes(bytes, uint32_t(byteCount));
  FreeBlock(bytes);
}

// Gives null on a wrong mark, an unknown value or a stream error; otherwise the caller gets the
// new object.
VariableTextObject* VariableTextObject::ReadBody(DocumentBody* body, TextPos* anchor, ContentStream* stream,
                                                 WORD wantedId) {
  const WORD mark = stream->ReadUInt16();
  if (stream->Error() || mark != RecordMark) return nullptr;
  VariableTextObject* object = CreateForReading(body, anchor, wantedId);
  object->value_ = VariableTextValue::ReadRecord(stream, body->GetDocument());
  // A value of a kind this program does not know gives no object.
  if (!object->value_) {
    delete object;
    return nullptr;
  }
  const uint16_t n = stream->ReadUInt16();
  if (!stream->Error()) {
    // One code more than the stored count, always 0: the stored text need not end in 0, and a
    // count of 0 gives an empty text.
    object->text_ = static_cast<CharCode*>(AllocBlock(2 * (int(n) + 1)));
    object->text_[n] = 0;
    if (n > 0) {
      uint8_t* bytes = static_cast<uint8_t*>(AllocBlock(2 * int(n)));
      stream->ReadBlob(bytes, 2u * n);
      // The low byte comes first on any host: bytes 0x41, 0x30 give code 0x3041.
      for (int i = 0; i < n; ++i) object->text_[i] = CharCode(bytes[2 * i] | bytes[2 * i + 1] << 8);
      FreeBlock(bytes);
    } else {
      // The empty blob is still read, so that the stream moves past it.
      stream->ReadBlob(nullptr, 0);
    }
  }
  // Covers errors in both the count and the blob; deleting the object also frees its value and any
  // text.
  if (stream->Error()) {
    delete object;
    return nullptr;
  }
  return object;
}
