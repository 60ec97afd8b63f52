// The stream forms of paragraph text: 'pa' with its 'bu', the 'pl' runs and 'il' lists of a
// paste, plain text and the used-attribute pass.
#include "document/AnchoredObject.h"
#include "document/DocumentBody.h"
#include "foundation/AttributeAccess.h"
#include "foundation/ContentStream.h"
#include "foundation/Paragraph.h"
#include "foundation/RunListShape.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"

namespace {
const WORD ParagraphTag = 0x7061;  // 'pa'
const WORD BufferTag = 0x6275;     // 'bu'
const WORD RunTag = 0x706C;        // 'pl'
const WORD RunListTag = 0x696C;    // 'il'

void WriteDerivation(ContentStream* stream, WORD derivation) {
  if (stream->Flags() & ContentStream::ContentCompactTableRefs) WriteDerivRef(stream, derivation);
  else stream->WriteUnsigned(derivation);
}

// Files and the clipboard name their derivations through compact references, which are checked;
// undo snapshots hold the text's own indices.
WORD ReadDerivation(ContentStream* stream, int kind) {
  WORD derivation = (stream->Flags() & ContentStream::ContentCompactTableRefs) ? ReadDerivRef(stream, kind)
                                                                                : stream->ReadUInt16();
  return derivation & AttrDerivMask;
}
}  // namespace

void Paragraph::Write(ContentStream* stream, int from, int to) const {
  const DWORD flags = stream->Flags();
  stream->BeginChunkTagged(ParagraphTag);
  if (flags & ContentStream::ContentParaAttributes) WriteDerivation(stream, attribute_);
  if (stream->Error()) return;
  stream->BeginChunkTagged(BufferTag);
  stream->WriteUnsigned(DWORD(CountRange(from, to)));
  if (stream->Error()) return;
  auto writePiece = [&](int begin, int end) {
    for (int raw = begin; raw < end; ++raw) {
      if (flags & ContentStream::ContentCharacters) {
        CharCode code = codes_[raw];
        stream->WriteUnsigned(code);
        if (stream->Error()) return false;
        if (IsObjectCode(code)) {
          if (AnchoredObject* object = ObjectOfCode(code)) object->Write(stream);
          if (stream->Error()) return false;
        }
      }
      if (flags & ContentStream::ContentCharAttributes) {
        WriteDerivation(stream, RawAttr(raw) & AttrDerivMask);
        if (stream->Error()) return false;
      }
    }
    return true;
  };
  if (!writePiece(from, to < gapStart_ ? to : gapStart_)) return;
  if (!writePiece(from > gapEnd_ ? from : gapEnd_, to)) return;
  stream->EndChunk();
  stream->EndChunk();
}

// Reads n characters into the room at the gap. Each character joins the text as soon as it is
// read, so that an object's anchor is a valid position just after its character. On an error the
// characters read so far, and the objects made for them, are taken out again.
bool Paragraph::ReadCharacters(ContentStream* stream, TextPos* pos, int n, bool* objects) {
  const bool withAttributes = (stream->Flags() & ContentStream::ContentCharAttributes) != 0;
  const int start = gapStart_;
  FillAttributes(start, n, 0);
  for (int i = 0; i < n; ++i) {
    const int slot = gapStart_;
    CharCode code = stream->ReadUInt16();
    bool ok = !stream->Error();
    if (ok) {
      codes_[slot] = IsObjectCode(code) ? 0 : code;
      gapStart_ = WORD(slot + 1);
      if (IsObjectCode(code)) {
        *objects = true;
        TextPos anchor(this, gapStart_);
        AnchoredObject* object = AnchoredObject::Read(Body(), &anchor, stream);
        if (object) codes_[slot] = Body()->ObjectCharCode(object);
        else if (!stream->Error()) stream->SetError(StreamTooLong);
        ok = !stream->Error();
      }
    }
    if (ok && withAttributes) {
      WORD derivation = ReadDerivation(stream, CharAttsKind);
      ok = !stream->Error();
      if (ok) attrs_[slot] = AttrWord((attrs_[slot] & AttrHighlightMask) | derivation);
    }
    if (!ok) {
      ReleaseObjects(start, gapStart_);
      CollapsePositions(start, gapStart_);
      gapStart_ = WORD(start);
      return false;
    }
  }
  pos->PlaceAt(gapStart_);
  return true;
}

// Reads and drops n characters that found no room, still reading every object and derivation
// so that the table entries they define get their stream numbers.
bool Paragraph::SkipCharacters(ContentStream* stream, int n, bool* objects) {
  const DWORD flags = stream->Flags();
  TextPos anchor(this, 0);
  for (int i = 0; i < n; ++i) {
    if (flags & ContentStream::ContentCharacters) {
      CharCode code = stream->ReadUInt16();
      if (stream->Error()) return false;
      if (IsObjectCode(code)) {
        *objects = true;
        AnchoredObject* object = AnchoredObject::Read(Body(), &anchor, stream);
        if (!object) {
          if (!stream->Error()) stream->SetError(StreamTooLong);
          return false;
        }
        delete object;
      }
    }
    if (flags & ContentStream::ContentCharAttributes) {
      ReadDerivation(stream, CharAttsKind);
      if (stream->Error()) return false;
    }
  }
  return true;
}

void Paragraph::Read(ContentStream* stream, TextPos* pos) {
  if (ReadWithoutMarking(stream, pos)) MarkChanged();
}

bool Paragraph::ReadWithoutMarking(ContentStream* stream, TextPos* pos, int* length, bool* objects) {
  int lengthRead = 0;
  bool objectsRead = false;
  if (!length) length = &lengthRead;
  if (!objects) objects = &objectsRead;
  bool attributeSet = false;
  const DWORD flags = stream->Flags();
  const bool withCharacters = (flags & ContentStream::ContentCharacters) != 0;
  const bool withAttributes = (flags & ContentStream::ContentCharAttributes) != 0;
  uint16_t version = 0;
  stream->EnterChunk(ParagraphTag, &version);
  if (stream->Error()) return attributeSet;
  if (flags & ContentStream::ContentParaAttributes) {
    WORD attribute = ReadDerivation(stream, ParaAttsKind);
    if (stream->Error()) return attributeSet;
    if ((flags & ContentStream::ContentReplaceParaAttributes) || !withCharacters || Length() == 0) {
      SetAttributeRaw(attribute);
      attributeSet = true;
    }
  }
  stream->EnterChunk(BufferTag, &version);
  if (stream->Error()) return attributeSet;
  const int n = stream->ReadUInt16();
  if (stream->Error()) return attributeSet;
  *length = n;
  // No paragraph holds more, so a longer piece is damage, not a paragraph to warn about.
  if (n > MaxLength) {
    stream->SetError(StreamOutOfRange);
    return attributeSet;
  }
  if (n > 0 && withCharacters) {
    MoveGap(pos);
    Grow(n);
    if (IsFull()) {
      if (!SkipCharacters(stream, n, objects)) return attributeSet;
    } else if (!ReadCharacters(stream, pos, n, objects)) {
      return attributeSet;
    }
  } else if (n > 0 && withAttributes) {
    int raw = pos->raw_;
    for (int i = 0; i < n; ++i) {
      WORD derivation = ReadDerivation(stream, CharAttsKind);
      if (stream->Error()) return attributeSet;
      if (raw == gapStart_) raw = gapEnd_;
      if (raw < capacity_) {
        SetRawAttr(raw, AttrWord((RawAttr(raw) & AttrHighlightMask) | derivation));
        ++raw;
      }
    }
  }
  stream->LeaveChunk();
  if (stream->Error()) return attributeSet;
  stream->LeaveChunk();
  return attributeSet;
}

void Paragraph::ReadRun(TextPos* pos, ContentStream* stream, RunListShape* learning, bool splitFirst) {
  uint16_t tag = 0, version = 0;
  stream->ReadChunkHead(&tag, &version);
  if (stream->Error()) return;
  if (tag != RunTag) {
    stream->SetError(StreamWrongTag);
    return;
  }
  // The writer gives the count 32 bits: a run of a whole long text has more than 65535 paragraphs.
  const DWORD count = stream->ReadUInt32();
  if (stream->Error()) return;
  if (count == 0) {
    stream->SetError(StreamOutOfRange);
    return;
  }
  const bool characters = (stream->Flags() & ContentStream::ContentCharacters) != 0;
  Paragraph* tail = nullptr;
  if (splitFirst && characters && count > 1) {
    Paragraph* head = pos->Paragraph();
    tail = pos->SplitParagraph();
    pos->SetToParagraphEnd(head);
  }
  Paragraph* first = pos->Paragraph();
  int firstLength = 0;
  bool firstHasObjects = false;
  bool attributesSet = first->ReadWithoutMarking(stream, pos, &firstLength, &firstHasObjects);
  for (DWORD i = 1; i < count && !stream->Error(); ++i) {
    if (tail && i == count - 1) pos->SetToParagraphStart(tail);
    else if (characters || !pos->Paragraph()->Next()) pos->SplitParagraph();
    else pos->SetToParagraphStart(pos->Paragraph()->Next());
    pos->Paragraph()->PrefetchFollowing();
    if (pos->Paragraph()->ReadWithoutMarking(stream, pos)) attributesSet = true;
  }
  // The paragraph attributes read are laid out again as one range, not with one walk through
  // the frames for each paragraph.
  if (attributesSet) first->MarkChangedThrough(pos->Paragraph());
  if (stream->Error()) return;
  stream->LeaveChunk();
  if (learning && !stream->Error()) learning->AddRun(count, firstLength, firstHasObjects);
}

void InsertParagraphRun(TextPos* pos, ContentStream* stream, RunListShape* learning) {
  Paragraph::ReadRun(pos, stream, learning, false);
}

void RestoreParagraphRun(TextPos* pos, ContentStream* stream) {
  Paragraph::ReadRun(pos, stream, nullptr, true);
}

namespace {
// Whether pos's paragraph refuses every run from `run` on. It does when it has less room than the
// fewest characters one of them adds; one refusal then leaves the paragraph as all of them would
// (the gap at pos, the full mark, the warning once), and reading them would change nothing more.
bool RefusesEveryRunFrom(DWORD run, TextPos* pos, const RunListShape& shape) {
  Paragraph* paragraph = pos->Paragraph();
  const int fewest = shape.FewestFrom(run);
  // An empty paragraph takes the attribute of every run's first paragraph.
  if (fewest == 0 || paragraph->Length() == 0 || paragraph->Length() + fewest <= Paragraph::MaxLength) return false;
  if (fewest != RunListShape::NothingAdded) {
    paragraph->MoveGap(pos);
    paragraph->Grow(fewest);
  }
  return true;
}
}  // namespace

int InsertParagraphRuns(TextPos* pos, ContentStream* stream, RunListShape* shape, bool* stopped) {
  if (stopped) *stopped = false;
  uint16_t version = 0;
  stream->EnterChunk(RunListTag, &version);
  if (stream->Error()) return stream->Error();
  // A reading of attributes alone, or one whose paragraph attributes replace the text's own,
  // changes a paragraph that has no room: it reads every run.
  const DWORD flags = stream->Flags();
  const bool refusable = shape && stopped && (flags & ContentStream::ContentCharacters) &&
                         !(flags & ContentStream::ContentReplaceParaAttributes);
  RunListShape* learning = refusable && !shape->IsKnown() ? shape : nullptr;
  const bool known = refusable && shape->IsKnown();
  DWORD count = stream->ReadUInt32();
  for (DWORD i = 0; i < count && !stream->Error(); ++i) {
    if (known && RefusesEveryRunFrom(i, pos, *shape)) {
      *stopped = true;
      return StreamOk;
    }
    InsertParagraphRun(pos, stream, learning);
  }
  if (!stream->Error()) stream->LeaveChunk();
  if (learning) learning->Finish(!stream->Error());
  return stream->Error();
}

void Paragraph::WriteText(BufferedStream* stream, int from, int to) const {
  auto writePiece = [&](int begin, int end) {
    for (int raw = begin; raw < end; ++raw) {
      CharCode code = codes_[raw];
      switch (CodeKindOf(code)) {
        case CodeKindDoubleByte:
          stream->PutByte(uint8_t(code >> 8));
          stream->PutByte(uint8_t(code));
          break;
        case CodeKindSingleByte:
        case CodeKindHalfWidth:
          if (code == LineFeedCode) stream->PutNewline();
          else stream->PutByte(uint8_t(code));
          break;
        case CodeKindObject:
          if (AnchoredObject* object = ObjectOfCode(code)) object->WriteText(stream);
          break;
        default: break;
      }
      if (stream->Error()) return false;
    }
    return true;
  };
  if (writePiece(from, to < gapStart_ ? to : gapStart_)) writePiece(from > gapEnd_ ? from : gapEnd_, to);
}

void Paragraph::MarkUsedAttributes(ContentStream* stream, int from, int to) const {
  if (!stream || (stream->Flags() & ContentStream::ContentCompactTableRefs)) MarkDerivUsed(attribute_);
  auto markPiece = [&](int begin, int end) {
    for (int raw = begin; raw < end; ++raw) {
      MarkDerivUsed(RawAttr(raw) & AttrDerivMask);
      if (IsObjectCode(codes_[raw]))
        if (AnchoredObject* object = ObjectOfCode(codes_[raw])) object->MarkUsedAttributes(stream);
    }
  };
  markPiece(from, to < gapStart_ ? to : gapStart_);
  markPiece(from > gapEnd_ ? from : gapEnd_, to);
}
