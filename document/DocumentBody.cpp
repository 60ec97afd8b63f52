#include "document/DocumentBody.h"

#include "document/Layout.h"
#include "document/PageSetupSection.h"
#include "foundation/TextFlow.h"
#include "shell/PennMsg.h"

namespace {
const UINT WarningStyle = 16;  // MB_ICONHAND with OK
}  // namespace

DocumentBody::DocumentBody(Document* owner)
    : owner_(owner), firstFlow_(nullptr), lastFlow_(nullptr), needsFormatting_(false), paragraphFullWarned_(false),
      objectsFullWarned_(false), objects_() {}

DocumentBody::~DocumentBody() {
  for (int n = 1; n <= sections_.Count(); ++n) SectionAt(n)->GetLayout()->DeleteTextFrames();
  while (sections_.Count() > 0) {
    Section* section = SectionAt(1);
    sections_.RemoveAt(1);
    delete section;
  }
  if (pageSetup_) {
    pageSetup_->GetLayout()->DeleteTextFrames();
    PageSetupSection* section = pageSetup_;
    pageSetup_ = nullptr;
    delete section;
  }
  while (lastFlow_) delete lastFlow_;
}

void DocumentBody::AppendSection(Section* section) { sections_.Append(section); }

void DocumentBody::RemoveSection(Section* section) { sections_.Remove(section); }

Section* DocumentBody::SectionAt(int n) const {
  if (n < 1 || n > sections_.Count()) return nullptr;
  return static_cast<Section*>(sections_.ItemAt(n));
}

Frame* DocumentBody::GetPageBodyFrame() const { return pageSetup_ ? pageSetup_->GetBodyFrame() : nullptr; }

AnchoredLayout* DocumentBody::FindAnchoredLayoutFor(Layout*) const { return nullptr; }

void DocumentBody::AppendFlow(TextFlow* flow) {
  flow->SetFlowLinks(lastFlow_, nullptr);
  if (lastFlow_) lastFlow_->SetFlowLinks(lastFlow_->PreviousFlow(), flow);
  else firstFlow_ = flow;
  lastFlow_ = flow;
  needsFormatting_ = true;
}

void DocumentBody::UnlinkFlow(TextFlow* flow) {
  TextFlow* previous = flow->PreviousFlow();
  TextFlow* next = flow->NextFlow();
  if (previous) previous->SetFlowLinks(previous->PreviousFlow(), next);
  else if (firstFlow_ == flow) firstFlow_ = next;
  if (next) next->SetFlowLinks(previous, next->NextFlow());
  else if (lastFlow_ == flow) lastFlow_ = previous;
  flow->SetFlowLinks(nullptr, nullptr);
}

TextFlow* DocumentBody::FindFlowByNumber(DWORD n) const {
  for (TextFlow* flow = firstFlow_; flow; flow = flow->NextFlow())
    if (flow->Number() == n || flow->Number() == 0) return flow;
  return nullptr;
}

PageFrame* DocumentBody::FindPageFrameOfFlow(TextFlow*) const { return nullptr; }

bool DocumentBody::CanAddObject() {
  for (WORD id = 1; id <= MaxObjectId; ++id)
    if (!objects_[id]) return true;
  WarnObjectsFull();
  return false;
}

WORD DocumentBody::RegisterObject(AnchoredObject* object) {
  for (WORD id = 1; id <= MaxObjectId; ++id) {
    if (!objects_[id]) {
      objects_[id] = object;
      return id;
    }
  }
  return 0;
}

void DocumentBody::UnregisterObject(AnchoredObject* object) {
  WORD id = ObjectIdOf(object);
  if (id) objects_[id] = nullptr;
}

AnchoredObject* DocumentBody::FindObject(WORD id) const {
  return id >= 1 && id <= MaxObjectId ? objects_[id] : nullptr;
}

WORD DocumentBody::ObjectIdOf(const AnchoredObject* object) const {
  for (WORD id = 1; id <= MaxObjectId; ++id)
    if (objects_[id] == object) return id;
  return 0;
}

int DocumentBody::CountObjects() const {
  int count = 0;
  for (WORD id = 1; id <= MaxObjectId; ++id) count += objects_[id] != nullptr;
  return count;
}

void DocumentBody::WarnParagraphFull() {
  if (paragraphFullWarned_) return;
  paragraphFullWarned_ = true;
  ShowMessage("段落中の文字数が上限に達したため、これ以上の文字は入れられません。", WarningStyle);
}

void DocumentBody::WarnObjectsFull() {
  if (objectsFullWarned_) return;
  objectsFullWarned_ = true;
  ShowMessage("この文書ではこれ以上の表、図形、可変文字等を扱えません。", WarningStyle);
}
