#include "foundation/TextFlow.h"

#include "document/DocumentBody.h"
#include "document/DocumentStatistics.h"
#include "document/PageFrame.h"
#include "document/TextLine.h"
#include "foundation/AttributeAccess.h"
#include "editing/UndoHistory.h"
#include "foundation/MarkTable.h"
#include "foundation/TextPos.h"

TextFlow::TextFlow(DocumentBody* body)
    : body_(body), resumeFrame_(nullptr), nextFlow_(nullptr), previousFlow_(nullptr), first_(nullptr),
      last_(nullptr), flags_(FlagNeedsFormatting), number_(0), staleMark_(nullptr), firstFrame_(nullptr) {
  if (body_) body_->AppendFlow(this);
}

TextFlow::~TextFlow() {
  if (body_) body_->UnlinkFlow(this);
  while (first_) delete first_;
}

Paragraph* TextFlow::CreateFirstParagraph() { return Paragraph::Create(this, nullptr, GetEmptyDeriv(false)); }

TextPos* TextFlow::CreateStartPos() { return first_->CreateStartPos(); }
TextPos* TextFlow::CreateEndPos() { return last_->CreateEndPos(); }

bool TextFlow::IsEmpty() const { return first_ == last_ && first_->Length() == 0; }

void TextFlow::MarkNumbersStale(Paragraph* paragraph) {
  if (!paragraph) {
    staleMark_ = nullptr;
    return;
  }
  if (!staleMark_ || paragraph->OrderKey() < staleMark_->OrderKey()) staleMark_ = paragraph;
}

Paragraph* TextFlow::ParagraphByNumber(LONG n) {
  for (Paragraph* paragraph = first_; paragraph; paragraph = paragraph->Next())
    if (paragraph->Number() == n) return paragraph;
  return nullptr;
}

PageFrame* TextFlow::FirstPageFrame() {
  if (!firstFrame_ && body_) firstFrame_ = body_->FindPageFrameOfFlow(this);
  return firstFrame_;
}

void TextFlow::ForgetPageFrame(PageFrame* frame) {
  if (firstFrame_ == frame) firstFrame_ = nullptr;
}

void TextFlow::MarkUsedAttributes(ContentStream* stream) {
  for (Paragraph* paragraph = first_; paragraph; paragraph = paragraph->Next())
    paragraph->MarkUsedAttributes(stream, 0, paragraph->EndIndex());
}

void TextFlow::CountStatistics(DocumentStatistics* statistics) {
  if (PageFrame* frame = FirstPageFrame()) {
    for (TextLine* line = frame->FirstLine(); line && !line->IsSentinel(); line = line->NextAcrossFrames())
      ++statistics->lines;
  }
  for (Paragraph* paragraph = first_; paragraph; paragraph = paragraph->Next()) {
    ++statistics->paragraphs;
    paragraph->CountCharacters(statistics);
  }
}

void TextFlow::DropReferences(TextPos* fallback) {
  if (body_)
    if (UndoHistory* history = body_->GetUndoHistory()) history->DropObjectChanges(this);
  if (TheMarkTable) TheMarkTable->DropFlow(this);
  // Windows drop their selections in the flow through their selection keepers; the fallback is
  // where a window left without a selection puts its caret. No document window exists yet.
  (void)fallback;
}
