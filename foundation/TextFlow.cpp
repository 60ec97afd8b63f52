/*
 * Keeps one text as a linked chain of paragraphs and numbers, counts, stores and reads it.
 * Numbering is lazy: MarkNumbersStale remembers the earliest changed paragraph and cuts byNumber_
 * there, and ParagraphByNumber repairs numbers from that point as far as asked. The frame pointers
 * are borrowed, so ForgetPageFrame has to clear them when a frame goes away. Write and Read share
 * one field order, in which the trailing vertical flag and identity may be absent on reading.
 */
#include "foundation/TextFlow.h"
#include "document/Document.h"
#include "editing/EditController.h"
#include "editing/SelectionKeeper.h"
#include "shell/DocumentWindow.h"
#include "shell/WindowList.h"

#include "document/DocumentBody.h"
#include "document/DocumentStatistics.h"
#include "document/PageFrame.h"
#include "document/TextLine.h"
#include "foundation/AttributeAccess.h"
#include "foundation/ContentStream.h"
#include "editing/UndoHistory.h"
#include "foundation/MarkTable.h"
#include "foundation/TextPos.h"

namespace {
// Raised before use, so the first flow gets 1 and 0 can mean no identity, as StoredRange takes it.
DWORD lastIdentity = 0;
}  // namespace

TextFlow::TextFlow(DocumentBody* body)
    : body_(body), resumeFrame_(nullptr), nextFlow_(nullptr), previousFlow_(nullptr), nextMade_(nullptr),
      previousMade_(nullptr), first_(nullptr),
      last_(nullptr), flags_(FlagNeedsFormatting), number_(0), staleMark_(nullptr), firstFrame_(nullptr),
      identity_(++lastIdentity) {
  if (body_) body_->AppendFlow(this);
}

// The loop ends only because deleting a paragraph moves first_ on to the next one.
TextFlow::~TextFlow() {
  if (body_) body_->UnlinkFlow(this);
  while (first_) delete first_;
}

Paragraph* TextFlow::CreateFirstParagraph() { return Paragraph::Create(this, nullptr, GetEmptyDeriv(false)); }

TextPos* TextFlow::CreateStartPos() { return first_->CreateStartPos(); }
TextPos* TextFlow::CreateEndPos() { return last_->CreateEndPos(); }

// Needs at least one paragraph, since first_ is followed without a check.
bool TextFlow::IsEmpty() const { return first_ == last_ && first_->Length() == 0; }

// Null withdraws the mark and leaves byNumber_ alone. Otherwise only a paragraph before the
// present mark matters, as the entries from the mark on are already gone. With ten paragraphs
// numbered, a change at number 4 leaves three entries.
void TextFlow::MarkNumbersStale(Paragraph* paragraph) {
  if (!paragraph) {
    staleMark_ = nullptr;
    return;
  }
  if (!staleMark_ || paragraph->OrderKey() < staleMark_->OrderKey()) {
    staleMark_ = paragraph;
    // It stood before the old mark, so its number still tells the place it had before the change.
    DropNumberedFrom(paragraph->number_);
  }
}

Paragraph* TextFlow::ParagraphByNumber(LONG n) {
  if (n < 1) return nullptr;
  // Continues from the last entry kept. If 4 is the mark and 6 is asked for, paragraphs 4, 5 and 6
  // are renumbered and appended, and the mark ends on the seventh, or null if there is none.
  while (byNumber_.size() < size_t(n)) {
    Paragraph* next = byNumber_.empty() ? first_ : byNumber_.back()->next_;
    if (!next) return nullptr;
    // Up to the mark the numbers are right; the mark's is repaired and the mark moves on.
    if (next == staleMark_) {
      next->number_ = LONG(byNumber_.size()) + 1;
      staleMark_ = next->next_;
    }
    byNumber_.push_back(next);
  }
  return byNumber_[size_t(n - 1)];
}

// A failed search is not remembered, so the body is asked again on the next call.
PageFrame* TextFlow::FirstPageFrame() {
  if (!firstFrame_ && body_) firstFrame_ = body_->FindPageFrameOfFlow(this);
  return firstFrame_;
}

void TextFlow::ForgetPageFrame(PageFrame* frame) {
  if (firstFrame_ == frame) firstFrame_ = nullptr;
  // Formatting then resumes from the first frame, which is always sound.
  if (resumeFrame_ == frame) resumeFrame_ = nullptr;
}

void TextFlow::MarkUsedAttributes(ContentStream* stream) {
  for (Paragraph* paragraph = first_; paragraph; paragraph = paragraph->Next())
    paragraph->MarkUsedAttributes(stream, 0, paragraph->EndIndex());
}

void TextFlow::CountStatistics(DocumentStatistics* statistics) {
  // Lines are reached through the frames, so a flow without a frame adds paragraphs and characters
  // but no lines.
  if (PageFrame* frame = FirstPageFrame()) {
    for (TextLine* line = frame->FirstLine(); line && !line->IsSentinel(); line = line->NextAcrossFrames())
      ++statistics->lines;
  }
  for (Paragraph* paragraph = first_; paragraph; paragraph = paragraph->Next()) {
    ++statistics->paragraphs;
    paragraph->CountCharacters(statistics);
  }
}

// Makes the undo history, the mark table and the windows' selections let go of this flow. The
// destructor does not do this, so it has to be called beforehand, while the body and its document
// can still be reached.
void TextFlow::DropReferences(TextPos* fallback) {
  if (body_)
    if (UndoHistory* history = body_->GetUndoHistory()) history->DropObjectChanges(this);
  if (TheMarkTable) TheMarkTable->DropFlow(this);
  // A window left without a selection puts its caret at the fallback.
  if (body_ && body_->GetDocument())
    if (WindowList* windows = body_->GetDocument()->GetWindowList())
      for (DocumentWindow* window = windows->GetFirstWindow(); window; window = window->NextWindow())
        if (EditController* editor = window->GetEditController())
          if (SelectionKeeper* keeper = editor->GetKeeper()) keeper->DropFlow(this, fallback);
}

namespace {
const WORD FlowTag = 0x7466;  // 'tf'
const WORD FlowVersion = 1;
}  // namespace

void TextFlow::Write(ContentStream* stream) {
  // The count goes ahead of the paragraphs because Read uses it to know how many to create.
  DWORD count = 0;
  for (Paragraph* paragraph = first_; paragraph; paragraph = paragraph->Next()) ++count;
  stream->BeginChunk(FlowTag, FlowVersion);
  stream->WriteUnsigned(number_);
  if (stream->Error()) return;
  stream->WriteUnsigned(count);
  if (stream->Error()) return;
  for (Paragraph* paragraph = first_; paragraph; paragraph = paragraph->Next()) {
    paragraph->Write(stream, 0, paragraph->EndIndex());
    if (stream->Error()) return;
  }
  stream->WriteByte(IsVertical() ? 1 : 0);
  if (stream->Error()) return;
  if (stream->Flags() & ContentStream::ContentFlowIdentities) {
    stream->WriteUInt32(identity_);
    if (stream->Error()) return;
    stream->NoteWrittenFlow(identity_);
  }
  stream->EndChunk();
}

void TextFlow::Read(ContentStream* stream) {
  uint16_t version = 0;
  stream->EnterChunk(FlowTag, &version);
  if (!stream->Error() && version > 0) number_ = stream->ReadUInt32();
  // After an error the count is 0, so the loop is skipped and control falls through to the last
  // check.
  DWORD count = stream->Error() ? 0 : stream->ReadUInt32();
  for (DWORD i = 0; i < count && !stream->Error(); ++i) {
    // Each new paragraph goes behind the current last one, which keeps the stream's order.
    Paragraph* paragraph = Paragraph::Create(this, last_, 0);
    TextPos start(paragraph, 0);
    paragraph->Read(stream, &start);
    paragraph->Compact();
  }
  if (!stream->Error()) {
    BYTE vertical = stream->ReadUInt8();
    // A chunk that ends here has no vertical flag; that is accepted, and the error is cleared so
    // that reading can go on.
    if (stream->Error() == StreamChunkEnd) stream->SetError(StreamOk);
    else if (!stream->Error() && vertical) SetVertical(true);
  }
  if (!stream->Error() && (stream->Flags() & ContentStream::ContentFlowIdentities)) {
    const DWORD identity = stream->ReadUInt32();
    if (stream->Error() == StreamChunkEnd) stream->SetError(StreamOk);
    // Never two live flows of one identity, whatever the snapshot says.
    else if (!stream->Error() && identity != 0 && !(body_ && body_->FindFlowByIdentity(identity))) {
      identity_ = identity;
      // A flow brought back takes its old place among the flows made.
      if (body_) body_->PlaceInMakingOrder(this);
    }
  }
  if (!stream->Error()) stream->LeaveChunk();
  // Every user of a flow counts on one paragraph at least, also after a damaged or empty chunk.
  if (!first_) CreateFirstParagraph();
}

void TextFlow::WriteText(BufferedStream* stream) {
  for (Paragraph* paragraph = first_; paragraph; paragraph = paragraph->Next()) {
    // Newlines stand between paragraphs, not after the last: three paragraphs give two.
    if (paragraph != first_) stream->PutNewline();
    if (stream->Error()) return;
    paragraph->WriteText(stream, 0, paragraph->EndIndex());
    if (stream->Error()) return;
  }
}
