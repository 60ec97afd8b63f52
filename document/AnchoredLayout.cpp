/*
 * Keeps a private section inside an object that stands as one character in the text, and passes
 * changes of size, edges and position on to that section. The object owns the section and makes
 * itself known to it as owner. The grid's border lines take room outside the stored size, which
 * the extra extents and the inner offset account for. Write and ReadBody mirror each other: count,
 * layout, section, then the cell flows. Reading builds the object only after all of these have
 * succeeded.
 */
#include "document/AnchoredLayout.h"

#include "document/FrameGrid.h"
#include "document/InlineSection.h"
#include "document/Layout.h"
#include "document/Page.h"
#include "foundation/BufferedStream.h"
#include "foundation/ContentStream.h"
#include "foundation/LineKind.h"
#include "foundation/PointerSet.h"
#include "foundation/TextFlow.h"

namespace {
// The line kind of a border's first segment: that of the segment leaving its first node.
int FirstSegmentKind(const GridLine* line) {
  const GridNode* first = line ? line->First() : nullptr;
  // A missing border, or one without nodes, counts as line kind 0.
  if (!first) return 0;
  return line->IsHorizontal() ? first->HorizontalLineKind() : first->VerticalLineKind();
}
}  // namespace

AnchoredLayout::AnchoredLayout(DocumentBody* body, TextPos* anchor, LONG width, LONG height, InlineSection* section,
                               WORD wantedId)
    : AnchoredObject(body, anchor, width, height, wantedId), section_(section) {
  if (section_) section_->SetOwnerObject(this);
}

// The member is cleared before the section is deleted. The base destructor, which unregisters the
// object, runs only afterwards, so the body can still find the object meanwhile; PrivateSection
// and GetPage then answer null instead of a half-deleted section.
AnchoredLayout::~AnchoredLayout() {
  InlineSection* section = section_;
  section_ = nullptr;
  delete section;
}

AnchoredLayout* AnchoredLayout::CreateTable(DocumentBody* body, TextPos* anchor, LONG width, LONG height,
                                            int columns, int rows) {
  // The constructor gets no section here and registers the object first. The owner must therefore
  // be set by hand below, and the character goes into the text last, when the section is in place.
  AnchoredLayout* object = new AnchoredLayout(body, anchor, width, height, nullptr);
  object->section_ = InlineSection::CreateTable(body, width, height, columns, rows);
  if (object->section_) object->section_->SetOwnerObject(object);
  object->InsertIntoText();
  return object;
}

AnchoredLayout* AnchoredLayout::CreateForBitmap(DocumentBody* body, TextPos* anchor, LONG width, LONG height,
                                                DibPicture* picture) {
  AnchoredLayout* object = new AnchoredLayout(body, anchor, width, height, nullptr);
  // If no section comes back, the object is still returned, but IsValid answers false for it.
  object->section_ = InlineSection::CreateBitmap(body, width, height, picture);
  if (object->section_) object->section_->SetOwnerObject(object);
  return object;
}

AnchoredLayout* AnchoredLayout::CreateForMetafile(DocumentBody* body, TextPos* anchor, LONG width, LONG height,
                                                  MetafilePicture* picture) {
  AnchoredLayout* object = new AnchoredLayout(body, anchor, width, height, nullptr);
  object->section_ = InlineSection::CreateMetafile(body, width, height, picture);
  if (object->section_) object->section_->SetOwnerObject(object);
  return object;
}

AnchoredLayout* AnchoredLayout::CreateAroundSection(DocumentBody* body, TextPos* anchor, Layout* layout,
                                                    InlineSection* section, WORD wantedId) {
  return new AnchoredLayout(body, anchor, layout->Width(), layout->Height(), section, wantedId);
}

// Only the first segment of each border is measured, so a border of mixed line kinds gets the room
// of its first one. A left room of 20 and a right room of 30 give 50.
LONG AnchoredLayout::ExtraWidth() const {
  FrameGrid* grid = section_ ? section_->GetLayout()->Grid() : nullptr;
  if (!grid) return 0;
  return LineKindLeftRoom(FirstSegmentKind(grid->LeftBorder())) +
         LineKindRightRoom(FirstSegmentKind(grid->RightBorder()));
}

LONG AnchoredLayout::ExtraHeight() const {
  FrameGrid* grid = section_ ? section_->GetLayout()->Grid() : nullptr;
  if (!grid) return 0;
  return LineKindTopRoom(FirstSegmentKind(grid->TopBorder())) +
         LineKindBottomRoom(FirstSegmentKind(grid->BottomBorder()));
}

POINT AnchoredLayout::InnerOffset() const {
  FrameGrid* grid = section_ ? section_->GetLayout()->Grid() : nullptr;
  if (!grid) return POINT{0, 0};
  return POINT{LineKindLeftRoom(FirstSegmentKind(grid->LeftBorder())),
               LineKindTopRoom(FirstSegmentKind(grid->TopBorder()))};
}

void AnchoredLayout::SetSize(LONG width, LONG height) {
  AnchoredObject::SetSize(width, height);
  if (section_) section_->ResizeGrid(width, height);
}

void AnchoredLayout::MoveEdges(LONG top, LONG bottom, LONG left, LONG right) {
  AnchoredObject::MoveEdges(top, bottom, left, right);
  if (section_) section_->MoveGridEdges(top, bottom, left, right);
}

void AnchoredLayout::SetPosition(LONG x, LONG y) {
  AnchoredObject::SetPosition(x, y);
  if (!section_) return;
  const POINT inner = InnerOffset();
  // With x at 100 and a left room of 20 the private page starts at 120, while X() still answers
  // 100.
  section_->SetPagePosition(x + inner.x, y + inner.y);
}

Section* AnchoredLayout::PrivateSection() const { return section_; }

Page* AnchoredLayout::GetPage() const { return section_ ? section_->GetPage() : nullptr; }

// An object without a section is not valid either. AnchoredObject::Read deletes an object that
// fails this test.
bool AnchoredLayout::IsValid() const { return section_ && section_->GetLayout()->HasNoLostPictures(); }

void AnchoredLayout::Write(ContentStream* stream) const {
  WriteBase(stream);
  if (stream->Error()) return;
  stream->WriteUInt16(RecordMark);
  if (stream->Error() || !section_) return;
  const int n = section_->SlotCount();
  stream->WriteUInt16(uint32_t(n));
  if (stream->Error()) return;
  Layout* layout = section_->GetLayout();
  layout->Write(stream);
  if (stream->Error()) return;
  // The section is written against a set holding just this layout, and ReadBody hands
  // Section::Read a set made the same way. The layout record must come first, since the section
  // read needs the finished layout.
  PointerSet layouts;
  layouts.Add(layout);
  section_->Write(stream, &layouts);
  for (int slot = 1; slot <= n && !stream->Error(); ++slot) section_->FlowAt(slot)->Write(stream);
}

void AnchoredLayout::WriteText(BufferedStream* stream) const {
  if (!section_) return;
  for (int slot = 1; slot <= section_->SlotCount() && !stream->Error(); ++slot) {
    if (TextFlow* flow = section_->FlowAt(slot)) flow->WriteText(stream);
    // A slot without a flow still gets its line end, so it shows as an empty line.
    if (!stream->Error()) stream->PutNewline();
  }
}

void AnchoredLayout::MarkUsedAttributes(ContentStream* marks) const {
  if (!section_) return;
  for (int slot = 1; slot <= section_->SlotCount(); ++slot)
    if (TextFlow* flow = section_->FlowAt(slot)) flow->MarkUsedAttributes(marks);
}

namespace {
// Deletes what a failed read made: the section (with its use of the layout), the layout when
// nothing else holds it, and every flow made for the object, read or not.
void DiscardPartialRead(InlineSection* section, Layout* layout, bool layoutHeld, PointerList* flows) {
  // A set, because a flow that the section read has put into a slot is also in the list, and it
  // must be deleted only once.
  PointerSet doomed;
  for (int i = 1; i <= flows->Count(); ++i) doomed.Add(flows->ItemAt(i));
  if (section) {
    for (int slot = 1; slot <= section->SlotCount(); ++slot)
      if (TextFlow* flow = section->FlowAt(slot)) doomed.Add(flow);
    // The slots were collected above because the table is given up here. The flows themselves are
    // deleted at the very end, after the section and the layout.
    section->DropFlowTable();
    delete section;
  }
  if (layout) {
    // A held layout loses the use that ReadBody added. One that was never held has no use to
    // release and is deleted directly.
    if (layoutHeld) layout->Release();
    else Layout::Delete(layout);
  }
  for (int i = 1; i <= doomed.Count(); ++i) delete static_cast<TextFlow*>(doomed.ItemAt(i));
}
}  // namespace

AnchoredLayout* AnchoredLayout::ReadBody(DocumentBody* body, TextPos* anchor, ContentStream* stream, WORD wantedId) {
  const WORD mark = stream->ReadUInt16();
  // A wrong mark answers null without setting a stream error; nothing has been allocated yet.
  if (stream->Error() || mark != RecordMark) return nullptr;
  const uint16_t n = stream->ReadUInt16();
  if (stream->Error()) return nullptr;
  PointerList flows;
  // The flows are made empty before the section is read, so that its record can refer to them by
  // number. Their contents follow at the end of the record.
  for (uint16_t i = 0; i < n; ++i) flows.Append(new TextFlow(body));

  Layout* layout = Layout::Read(stream, body);
  InlineSection* section = nullptr;
  bool layoutHeld = false;
  // Another kind of layout becomes a stream error, which skips the section read and leads to the
  // common clean-up below.
  if (layout && !stream->Error() && layout->Kind() != LayoutInline) stream->SetError(StreamOutOfRange);
  if (layout && !stream->Error()) {
    // Held through the section read, so that a failing section record cannot take it along.
    layout->AddUse();
    layoutHeld = true;
    section = InlineSection::InitForReading(body);
    PointerSet layouts;
    layouts.Add(layout);
    Section::Read(section, stream, body, &layouts, &flows);
  }
  if (section && !stream->Error()) {
    // The writer names the cell flows 1 to n in slot order, and the object has one page; any
    // other record would leave flows unread, read twice or lost.
    bool sound = section->GetLayout() == layout && section->SlotCount() == n && section->GetPageCount() == 1;
    for (int slot = 1; sound && slot <= n; ++slot) sound = section->FlowAt(slot) == flows.ItemAt(slot);
    if (!sound) stream->SetError(StreamOutOfRange);
  }
  // The check above has matched each slot with its flow, so no slot is null here.
  for (int slot = 1; section && slot <= n && !stream->Error(); ++slot) section->FlowAt(slot)->Read(stream);
  if (!layout || !section || stream->Error()) {
    // A layout or section that came back null without a stream error is turned into one, so the
    // caller does not go on reading from the middle of a record.
    if (!stream->Error()) stream->SetError(StreamOutOfRange);
    DiscardPartialRead(section, layout, layoutHeld, &flows);
    return nullptr;
  }
  // The id is asked for only now, after the cell flows have been read; objects inside them may
  // already have taken the wanted one.
  AnchoredLayout* object = CreateAroundSection(body, anchor, layout, section, wantedId);
  section->SetOwnerObject(object);
  section->CreateStoredPages();
  section->SetPage(section->GetFirstPage());
  // Gives back the use added for the read; the section's own use keeps the layout alive.
  layout->Release();
  return object;
}
