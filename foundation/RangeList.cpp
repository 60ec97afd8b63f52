#include "foundation/RangeList.h"

#include "document/DocumentBody.h"
#include "editing/SelectionList.h"
#include "foundation/RecordStream.h"
#include "foundation/TextFlow.h"

#include <algorithm>

ObjListItem* RangeList::CloneItem(const ObjListItem& item) const {
  return StoredRange::FromSelection(static_cast<const Selection*>(&item));
}

void RangeList::Write(RecordStream* stream) const {
  stream->BeginChunkTagged(ChunkTag);
  // The count is 16 bits wide: a longer list keeps its head (a window's current selection
  // comes first) and drops the rest, so that the count always says what follows.
  const int count = std::min(Count(), MaxWritten);
  stream->WriteUInt16(uint32_t(count));
  ObjListIterator ranges(this);
  for (int written = 0; written < count; ++written) {
    if (stream->Error()) return;
    static_cast<StoredRange*>(ranges.Next())->Write(stream);
  }
  if (stream->Error()) return;
  stream->EndChunk();
}

void RangeList::Read(RecordStream* stream) {
  uint16_t version = 0;
  stream->EnterChunk(ChunkTag, &version);
  if (stream->Error()) return;
  WORD count = stream->ReadUInt16();
  // A damaged count must not make thousands of empty ranges once the data has ended; the
  // caller tests the error and discards the list.
  for (WORD i = 0; i < count && !stream->Error(); ++i) Append(StoredRange::FromStream(stream));
  stream->LeaveChunk();
}

SelectionList* RangeList::Resolve(DocumentBody* body) const {
  SelectionList* list = new SelectionList();
  // A range mostly lies near the one before it, so each is found from there.
  const TextPos* near = nullptr;
  ObjListIterator ranges(this);
  while (ObjListItem* item = ranges.Next()) {
    const StoredRange* range = static_cast<const StoredRange*>(item);
    TextFlow* flow = range->FindFlow(body);
    // A range of no flow, or with neither end in it, would become a selection without text.
    if (!flow) continue;
    if (!flow->ParagraphByNumber(LONG(range->Start().ParagraphNumber())) &&
        !flow->ParagraphByNumber(LONG(range->End().ParagraphNumber())))
      continue;
    Selection* selection = new Selection();
    if (selection->InitFromStoredRange(range, body, near)) {
      list->Append(selection);
      near = selection->GetEnd();
    } else
      delete selection;
  }
  return list;
}

void RangeList::RemoveFlow(DWORD identity) {
  ObjListItem* item = ObjList::First();
  while (item) {
    ObjListItem* next = item->Next();
    if (static_cast<StoredRange*>(item)->FlowIdentity() == identity) Remove(item);
    item = next;
  }
}

void RangeList::NameFlowsByIdentity() {
  ObjListIterator ranges(this);
  while (ObjListItem* item = ranges.Next()) static_cast<StoredRange*>(item)->NameFlowByIdentity();
}
