/*
 * Creates, moves and orders places in the text, and keeps each attached one linked on its
 * paragraph's ring. A step within a paragraph works on character offsets, turns the result into a
 * raw index and has the paragraph restore the ring order; a move to a different paragraph
 * detaches, sets raw_ and attaches again. Character and word motion are built from single steps,
 * line motion goes through the laid-out lines, and MoveCommand maps the cursor commands onto all
 * of these. The stepping methods need an attached position and return false at the ends of the
 * flow.
 */
#include "foundation/TextPos.h"

#include "document/PageFrame.h"
#include "document/TextLine.h"
#include "editing/CaretLocation.h"
#include "editing/Search.h"
#include "foundation/AttributeAccess.h"
#include "foundation/RecordPool.h"
#include "foundation/StoredPos.h"
#include "foundation/TextFlow.h"
#include "foundation/WordClass.h"

namespace {
constinit RecordPool positionRecords(sizeof(TextPos));
}

// The size argument is ignored: the pool hands out records of sizeof(TextPos), so a subclass with
// more fields would not fit.
void* TextPos::operator new(size_t) { return positionRecords.Take(); }

void TextPos::operator delete(void* record) { positionRecords.Return(record); }

TextPos::TextPos() : paragraph_(nullptr), raw_(0) { next = prev = this; }

TextPos::TextPos(::Paragraph* paragraph, int raw) : paragraph_(nullptr), raw_(raw) {
  next = prev = this;
  if (paragraph) paragraph->AttachPosition(this);
}

TextPos::TextPos(const TextPos& other) : paragraph_(nullptr), raw_(other.raw_) {
  next = prev = this;
  if (other.paragraph_) other.paragraph_->AttachBeside(this, &other);
}

TextPos::TextPos(::Paragraph* paragraph, int raw, const TextPos* near) : paragraph_(nullptr), raw_(raw) {
  next = prev = this;
  if (paragraph) paragraph->AttachNear(this, near);
}

TextPos* TextPos::FromStoredPos(const StoredPos& stored, TextFlow* flow, const TextPos* near) {
  ::Paragraph* paragraph = flow ? flow->ParagraphByNumber(LONG(stored.ParagraphNumber())) : nullptr;
  // With no flow or no paragraph found, the result is a detached position at raw 0, so the caller
  // gets an object to delete in either case.
  if (!paragraph) return new TextPos();
  return new TextPos(paragraph, paragraph->RawOfOffset(stored.Offset()), near);
}

TextPos::~TextPos() {
  if (paragraph_) Detach();
}

void TextPos::Detach() {
  prev->next = next;
  next->prev = prev;
  next = prev = this;
  paragraph_ = nullptr;
}

TextFlow* TextPos::Flow() const { return paragraph_ ? paragraph_->Flow() : nullptr; }

void TextPos::Assign(const TextPos& other) {
  if (other.paragraph_ == paragraph_ && other.raw_ == raw_) return;
  if (paragraph_ && paragraph_ == other.paragraph_) {
    raw_ = other.raw_;
    paragraph_->KeepInOrder(this, &other);
    return;
  }
  if (paragraph_) Detach();
  // raw_ must be set before attaching, because the ring is ordered by it. A detached other leaves
  // this one detached with the copied index.
  raw_ = other.raw_;
  if (other.paragraph_) other.paragraph_->AttachBeside(this, &other);
}

void TextPos::MoveToParagraph(::Paragraph* paragraph) {
  if (paragraph == paragraph_) return;
  if (paragraph_) Detach();
  if (paragraph) paragraph->AttachPosition(this);
}

void TextPos::MaxWith(const TextPos& other) {
  if (TextPosBefore(this, &other)) Assign(other);
}

// 0 stands for no character at the paragraph end; word motion relies on this and reads without
// testing the bounds first.
CharCode TextPos::CharAfter() const {
  int offset = Offset();
  return offset < paragraph_->Length() ? paragraph_->CodeAt(offset) : 0;
}

CharCode TextPos::CharBefore() const {
  int offset = Offset();
  return offset > 0 ? paragraph_->CodeAt(offset - 1) : 0;
}

WORD TextPos::AttrAfter() const {
  int offset = Offset();
  return offset < paragraph_->Length() ? paragraph_->AttrAt(offset) : 0;
}

WORD TextPos::AttrBefore() const {
  int offset = Offset();
  return offset > 0 ? paragraph_->AttrAt(offset - 1) : 0;
}

bool TextPos::NextChar() {
  if (AtParagraphEnd()) return false;
  SetOffset(Offset() + 1);
  return true;
}

bool TextPos::PrevChar() {
  if (AtParagraphStart()) return false;
  SetOffset(Offset() - 1);
  return true;
}

void TextPos::SetToParagraphStart(::Paragraph* paragraph) {
  if (paragraph_ == paragraph) {
    PlaceAt(0);
    return;
  }
  if (paragraph_) Detach();
  raw_ = 0;
  paragraph->AttachPosition(this);
}

void TextPos::SetToParagraphEnd(::Paragraph* paragraph) {
  if (paragraph_ == paragraph) {
    PlaceAt(paragraph->EndIndex());
    return;
  }
  if (paragraph_) Detach();
  raw_ = paragraph->EndIndex();
  paragraph->AttachPosition(this);
}

bool TextPos::Forward() {
  if (NextChar()) return true;
  // The paragraph boundary counts as one step: from the end of a paragraph the position goes to
  // offset 0 of the next, crossing no character.
  if (!paragraph_->Next()) return false;
  SetToParagraphStart(paragraph_->Next());
  return true;
}

bool TextPos::Backward() {
  if (PrevChar()) return true;
  if (!paragraph_->Previous()) return false;
  SetToParagraphEnd(paragraph_->Previous());
  return true;
}

bool TextPos::MoveChars(int n) {
  for (; n > 0; --n)
    if (!Forward()) return false;
  for (; n < 0; ++n)
    if (!Backward()) return false;
  return true;
}

namespace {
// Two codes of WordClassOther join only when equal, so !! is one word and !? is two.
bool SameWord(CharCode crossed, WordClass crossedClass, CharCode candidate) {
  if (crossedClass != WordClassOther) return WordClassOf(candidate) == crossedClass;
  return candidate == crossed;
}
}  // namespace

// Each count crosses one character and then goes on while the next one belongs with it. In "ab
// 12", going back from offset 5 crosses 2 and 1 and stops at 3; the space is a word of its own, so
// the next count stops at 2. Reaching the end of the flow inside a run still counts as a full
// word.
bool TextPos::MoveWords(int n) {
  for (; n < 0; ++n) {
    if (!Backward()) return false;
    CharCode crossed = CharAfter();
    WordClass crossedClass = WordClassOf(crossed);
    while (SameWord(crossed, crossedClass, CharBefore()))
      if (!Backward()) break;
  }
  for (; n > 0; --n) {
    if (!Forward()) return false;
    CharCode crossed = CharBefore();
    WordClass crossedClass = WordClassOf(crossed);
    while (SameWord(crossed, crossedClass, CharAfter()))
      if (!Forward()) break;
  }
  return true;
}

bool TextPos::MoveLines(int n) {
  if (n == 0) return true;
  POINT point;
  TextLine* line = FindCaretPoint(this, &point);
  if (!line) return false;
  POINT origin = line->Frame()->GetOriginInDocument();
  // The point is made relative to the frame, so that the column is kept when the target line lies
  // in a frame elsewhere in the document.
  point.x -= origin.x;
  point.y -= origin.y;
  for (int step = n < 0 ? -n : n; step > 0; --step) {
    line = n < 0 ? line->PrevAcrossFrames() : line->NextAcrossFrames();
    if (!line || line->IsSentinel()) return false;
  }
  origin = line->Frame()->GetOriginInDocument();
  point.x += origin.x;
  point.y += origin.y;
  line->HitTest(point, this);
  return true;
}

void TextPos::SetToFlowStart(TextFlow* flow) { SetToParagraphStart(flow->FirstParagraph()); }
void TextPos::ToFlowStart() { SetToFlowStart(Flow()); }
void TextPos::SetToFlowEnd(TextFlow* flow) { SetToParagraphEnd(flow->LastParagraph()); }
void TextPos::ToFlowEnd() { SetToFlowEnd(Flow()); }

bool TextPos::MoveCommand(WORD command) {
  switch (command) {
    case CmdLeft: return MoveChars(-1);
    case CmdRight: return MoveChars(1);
    case CmdUp: return MoveLines(-1);
    case CmdDown: return MoveLines(1);
    case CmdLeftParaOrWord: return MoveWords(-1);
    case CmdRightWordOrPara: return MoveWords(1);
    case CmdUpParaOrWord:
      // The step back comes first, so a position already at a paragraph start goes to the start of
      // the previous paragraph.
      if (!Backward()) return false;
      ToParagraphStart();
      return true;
    case CmdDownParaOrWord:
      if (!Forward()) return false;
      ToParagraphEnd();
      return true;
    case CmdBeginningOfLine: {
      TextLine* line = LineOfPosition(this);
      if (!line || line->IsSentinel()) return false;
      if (SameTextPos(this, line->StartPos())) return MoveLines(-1);
      Assign(*line->StartPos());
      return true;
    }
    case CmdEndOfLine: {
      TextLine* line = LineOfPosition(this);
      if (!line || line->IsSentinel()) return false;
      // Work on a copy: advancing the line's own start position would change the line.
      TextPos lineEnd(*line->StartPos());
      lineEnd.Advance(line->CharCount());
      // Already at this line's end, so the end of the next line is taken; with no next line the
      // command fails.
      if (SameTextPos(this, &lineEnd)) {
        TextLine* following = line->Next();
        if (!following || following->IsSentinel()) return false;
        lineEnd.Assign(*following->StartPos());
        lineEnd.Advance(following->CharCount());
      }
      Assign(lineEnd);
      return true;
    }
    case CmdBeginningOfText: ToFlowStart(); return true;
    case CmdEndOfText: ToFlowEnd(); return true;
    default: return false;
  }
}

WORD TextPos::AttrForTyping(bool preferFollowing) {
  if (paragraph_->Length() == 0) {
    LONG value = GetDerivValue(paragraph_->Attribute(), 10);
    if (value != 0 && value != AttrUnspecified) return WORD(value);
  }
  WORD found = 0;
  if (preferFollowing) {
    if (!AtParagraphEnd()) found = AttrAfter();
    else if (!AtParagraphStart()) found = AttrBefore();
    else if (paragraph_->Next()) found = paragraph_->Next()->AttrAt(0);
  } else {
    if (!AtParagraphStart()) found = AttrBefore();
    else if (!AtParagraphEnd()) found = AttrAfter();
  }
  if (found) return found;
  // A copy does the stepping, so the position itself stays where it is.
  TextPos back(*this);
  if (back.Backward()) found = back.AttrBefore();
  if (found) return found;
  return GetEmptyDeriv(true);
}

::Paragraph* TextPos::SplitParagraph() {
  ::Paragraph* old = paragraph_;
  ::Paragraph* created = ::Paragraph::Create(old->Flow(), old, ClearParaPlacement(old->Attribute()));
  {
    // The scope takes this temporary off the new paragraph's ring before the split position is
    // placed there.
    TextPos newStart(created, 0);
    MoveParagraphTail(&newStart, this);
  }
  SetToParagraphStart(created);
  return created;
}

::Paragraph* TextPos::NewParagraphAfter() {
  ::Paragraph* created = ::Paragraph::Create(paragraph_->Flow(), paragraph_, paragraph_->Attribute());
  SetToParagraphStart(created);
  return created;
}

SelectionList* TextPos::Find(const CharCode* string, bool backward) {
  return FindNextInFlow(Flow(), string, backward, this);
}

void OrderTextPosPair(TextPos*& a, TextPos*& b) {
  // -1 means a lies after b, so after the call a is the earlier one; equal positions are not
  // swapped.
  if (CompareTextPos(a, b) == -1) {
    TextPos* swap = a;
    a = b;
    b = swap;
  }
}
