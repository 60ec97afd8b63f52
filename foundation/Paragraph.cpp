/*
 * Keeps a paragraph's characters and attribute words in two parallel gap buffers, and the
 * positions into them on a ring ordered by raw index. Raw indexes count the gap's slots, offsets
 * skip them. Insertion grows the buffers, moves the gap to the position and fills it from the
 * front; deletion widens the gap over the range, and a join carries one paragraph's tail into
 * another. Whatever moves text must shift the positions with it. A paragraph whose gap is at the
 * end can be compacted into pooled storage, and is expanded again before the gap moves or grows.
 */
#include "foundation/Paragraph.h"

#include <cstdint>
#include <cstring>

#include "document/AnchoredObject.h"
#include "document/DocumentBody.h"
#include "document/DocumentStatistics.h"
#include "document/VariableTextObject.h"
#include "editing/SelectionList.h"
#include "foundation/AttributeAccess.h"
#include "foundation/MemoryManager.h"
#include "foundation/RecordPool.h"
#include "foundation/SharedAttrRuns.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPieceStore.h"
#include "foundation/TextPos.h"
#include "foundation/VariableTextValue.h"

namespace {
const LONG KeyStepAppend = 511;
const LONG KeyStepRekey = 513;

// Each buffer is one block of 2^k bytes of the size-class allocator.
void* TakeBufferBlock(int sizeClass) { return PopFreeBlock(sizeClass); }
void GiveBackBufferBlock(int sizeClass, void* block) { PushFreeBlock(block, sizeClass); }

inline TextPos* AsPos(PositionLink* link) { return static_cast<TextPos*>(link); }
inline int RawOf(const PositionLink* link) { return static_cast<const TextPos*>(link)->Raw(); }

// Links the chain from first to last, which is on no ring, before `following`.
void LinkChainBefore(PositionLink* first, PositionLink* last, PositionLink* following) {
  first->prev = following->prev;
  last->next = following;
  following->prev->next = first;
  // Overwritten last: the first and third assignments still need the old neighbour in
  // following->prev.
  following->prev = last;
}

void LinkBefore(PositionLink* link, PositionLink* following) { LinkChainBefore(link, link, following); }

void Unlink(PositionLink* link) {
  link->prev->next = link->next;
  link->next->prev = link->prev;
}

// Calls visit(paragraph, fromRaw, toRaw, isLast) for each paragraph piece between two ordered positions.
template <typename Visit>
void ForEachParagraphPiece(TextPos* start, TextPos* end, Visit visit) {
  OrderTextPosPair(start, end);
  for (Paragraph* p = start->Paragraph();; p = p->Next()) {
    bool last = p == end->Paragraph();
    p->PrefetchFollowing();
    int from = p == start->Paragraph() ? start->Raw() : 0;
    int to = last ? end->Raw() : p->Capacity();
    visit(p, from, to, last);
    if (last || !p->Next()) return;
  }
}

// Visits the text of the range on both sides of the gap, without the gap's own slots: with a gap
// from 10 to 20, the range 5 to 25 gives 5 to 9 and then 20 to 24.
template <typename Step>
void ForEachRawIn(Paragraph* p, int from, int to, Step step) {
  int firstEnd = to < p->GapStart() ? to : p->GapStart();
  for (int raw = from; raw < firstEnd; ++raw) step(raw);
  int secondStart = from > p->GapEnd() ? from : p->GapEnd();
  for (int raw = secondStart; raw < to; ++raw) step(raw);
}
}  // namespace

namespace {
constinit RecordPool paragraphRecords(sizeof(Paragraph));
}

void* Paragraph::operator new(size_t) { return paragraphRecords.Take(); }

void Paragraph::operator delete(void* record) { paragraphRecords.Return(record); }

// A new paragraph has no buffers; codes_ stays null and capacity_ 0 until the first Grow, so empty
// paragraphs take only their record.
Paragraph::Paragraph(TextFlow* flow, WORD attribute)
    : flow_(flow), previous_(nullptr), next_(nullptr), number_(1), orderKey_(0), startFrame_(nullptr),
      codes_(nullptr), attrs_(nullptr), capacity_(0), gapStart_(0), gapEnd_(0), endMark_(0),
      attribute_(attribute), sharedAttrs_(false), sizeClass_(0), status_(0), compact_(false) {
  ring_.MakeEmptyRing();
}

Paragraph* Paragraph::Create(TextFlow* flow, Paragraph* previous, WORD attribute) {
  Paragraph* paragraph = new Paragraph(flow, attribute);
  if (!previous) {
    flow->first_ = flow->last_ = paragraph;
    return paragraph;
  }
  previous->endMark_ = 0;
  paragraph->previous_ = previous;
  paragraph->next_ = previous->next_;
  if (previous->next_) previous->next_->previous_ = paragraph;
  else flow->last_ = paragraph;
  previous->next_ = paragraph;
  paragraph->number_ = previous->number_ + 1;
  paragraph->AssignOrderKey(previous);
  // The paragraphs behind an inserted one keep their old numbers until Number() counts them again.
  // An appended paragraph has none behind it.
  if (paragraph->next_) flow->MarkNumbersStale(paragraph->next_);
  return paragraph;
}

// Gives the paragraph a key above its predecessor's, so that the order of two paragraphs shows in
// their keys without a walk. An insertion takes the previous key plus 1 and moves followers up
// only on a collision. Inserting between keys 0 and 1, with 511 and 1022 behind them, the new
// paragraph gets 1, the next two become 513 and 514, and 1022 stays.
void Paragraph::AssignOrderKey(Paragraph* previous) {
  // Keys are worked out in 64 bits: passing the 32-bit range is what triggers a full re-key.
  int64_t base = previous->orderKey_;
  int64_t lastGiven;
  if (!next_) {
    lastGiven = base + KeyStepAppend;
    orderKey_ = LONG(uint32_t(lastGiven));
  } else {
    lastGiven = base + 1;
    orderKey_ = LONG(uint32_t(lastGiven));
    if (lastGiven == next_->orderKey_) {
      int64_t key = base + KeyStepRekey;
      for (Paragraph* p = next_; p && p->orderKey_ <= lastGiven; p = p->next_) {
        p->orderKey_ = LONG(uint32_t(key));
        lastGiven = key++;
      }
    }
  }
  if (lastGiven <= 0 || lastGiven > INT32_MAX) {
    // The whole flow is spread out afresh from 0 in steps of 511, which makes room between all
    // neighbours again.
    int64_t key = 0;
    for (Paragraph* p = flow_->first_; p; p = p->next_, key += KeyStepAppend) p->orderKey_ = LONG(key);
  }
}

// Numbers are brought up to date on demand. Those before the stale mark are right, so counting
// starts at the mark and stops at this paragraph: with the mark on the third and the fifth asked,
// n starts at 2, three paragraphs are numbered, and the mark moves to the sixth.
LONG Paragraph::Number() {
  Paragraph* mark = flow_->staleMark_;
  if (!mark || orderKey_ < mark->orderKey_) return number_;
  LONG n = mark->previous_ ? mark->previous_->number_ : 0;
  // When the flow's numbered paragraphs reach the mark, those numbered now join them.
  std::vector<Paragraph*>& byNumber = flow_->byNumber_;
  const bool extend = byNumber.size() == size_t(n);
  for (Paragraph* p = mark; p; p = p->next_) {
    p->number_ = ++n;
    if (extend) byNumber.push_back(p);
    if (p == this) break;
  }
  flow_->staleMark_ = next_;
  return number_;
}

Paragraph::~Paragraph() {
  if (previous_) {
    flow_->MarkNumbersStale(previous_);
  } else {
    // Every paragraph after the first moves up one place.
    flow_->byNumber_.clear();
    if (next_) flow_->MarkNumbersStale(next_);
  }
  // Must come before the buffers are given back, because the objects are found through the codes.
  ReleaseObjects(0, capacity_);
  // A compact paragraph's own storage is one piece, so one GiveBack is enough; a shared attribute
  // run is not this paragraph's to return.
  if (compact_) {
    TheTextPieces.GiveBack(codes_);
  } else if (codes_) {
    GiveBackBufferBlock(sizeClass_, codes_);
    GiveBackBufferBlock(sizeClass_, attrs_);
  }
  // Positions outlive the paragraph: they go to the end of the previous one or, without one, to
  // the start of the next.
  if (!ring_.RingIsEmpty()) {
    if (previous_) {
      previous_->AdoptPositions(&ring_, previous_->EndIndex());
    } else if (next_) {
      next_->AdoptPositions(&ring_, 0);
    } else {
      // Only while the flow itself goes away: the positions now belong to no paragraph.
      PositionLink* link = ring_.next;
      while (link != &ring_) {
        PositionLink* following = link->next;
        TextPos* pos = AsPos(link);
        pos->paragraph_ = nullptr;
        pos->next = pos->prev = pos;
        link = following;
      }
      ring_.MakeEmptyRing();
    }
  }
  if (next_) next_->previous_ = previous_;
  else flow_->last_ = previous_;
  if (previous_) previous_->next_ = next_;
  else flow_->first_ = next_;
  // The mark must not stay on a deleted paragraph, as Number() reads its key.
  if (flow_->staleMark_ == this) flow_->staleMark_ = next_;
}

void Paragraph::SetAttribute(WORD value) {
  attribute_ = value;
  MarkChanged();
}

int Paragraph::RawIndexOf(int offset) const {
  if (offset < 0 || offset >= Length()) return -1;
  // Gives the slot of a character, so the offset at the gap leads behind it: with a gap from 10 to
  // 20, offset 10 is slot 20.
  return offset < gapStart_ ? offset : offset + (gapEnd_ - gapStart_);
}

int Paragraph::ClampOffset(int offset) const {
  if (offset < 0) return 0;
  int length = Length();
  return offset > length ? length : offset;
}

int Paragraph::RawOfOffset(int offset) const {
  offset = ClampOffset(offset);
  // Gives the index of a position, not of a character: at the gap it is gapStart_, so with a gap
  // from 10 to 20 offset 10 stays 10 and offset 11 becomes 21.
  return offset <= gapStart_ ? offset : offset + (gapEnd_ - gapStart_);
}

// Counts the characters between two raw indexes without the gap; a negative end means the end of
// the buffer. With a gap from 10 to 20, the range 5 to 25 holds 5 + 5 = 10.
int Paragraph::CountRange(int from, int to) const {
  if (to < 0) to = capacity_;
  int count = 0;
  int firstEnd = to < gapStart_ ? to : gapStart_;
  if (firstEnd > from) count += firstEnd - from;
  int secondStart = from > gapEnd_ ? from : gapEnd_;
  if (to > secondStart) count += to - secondStart;
  return count;
}

CharCode Paragraph::CodeAt(int offset) const {
  int raw = RawIndexOf(offset);
  return raw < 0 ? 0 : codes_[raw];
}

WORD Paragraph::AttrAt(int offset) const {
  int raw = RawIndexOf(offset);
  return raw < 0 ? 0 : WORD(RawAttr(raw) & AttrDerivMask);
}

// Outside the text only *code is set, to 0; *derivation keeps the caller's value.
void Paragraph::CodeAndAttrAt(int offset, CharCode* code, WORD* derivation) const {
  int raw = RawIndexOf(offset);
  if (raw < 0) {
    *code = 0;
    return;
  }
  *code = codes_[raw];
  *derivation = RawAttr(raw) & AttrDerivMask;
}

DocumentBody* Paragraph::Body() const { return flow_->Body(); }

AnchoredObject* Paragraph::ObjectOfCode(CharCode code) const {
  DocumentBody* body = Body();
  return body ? body->FindObject(ObjectIdFromCode(code)) : nullptr;
}

TextPos* Paragraph::CreateStartPos() { return new TextPos(this, 0); }
TextPos* Paragraph::CreateEndPos() { return new TextPos(this, EndIndex()); }

// Finds the first link whose index is greater than raw, or the ring's head when there is none.
// Linking before the result puts a position behind all others of the same index. A near position
// on this ring is where the walk starts.
PositionLink* Paragraph::FirstPositionAbove(int raw, TextPos* near) {
  PositionLink* head = &ring_;
  if (near && near->paragraph_ == this) {
    PositionLink* link = near;
    if (near->raw_ > raw) {
      while (link->prev != head && RawOf(link->prev) > raw) link = link->prev;
      return link;
    }
    do link = link->next;
    while (link != head && RawOf(link) <= raw);
    return link;
  }
  // From both ends at once: the walk is as long as the shorter side.
  PositionLink* low = head->next;
  PositionLink* high = head->prev;
  // The head carries no index and must not reach RawOf. Low is tested first, so when high is read
  // a link at or below raw is known to exist, and high stops there at the latest.
  for (;;) {
    if (low == head || RawOf(low) > raw) return low;
    if (RawOf(high) <= raw) return high->next;
    low = low->next;
    high = high->prev;
  }
}

void Paragraph::AttachPosition(TextPos* pos) {
  pos->paragraph_ = this;
  LinkBefore(pos, FirstPositionAbove(pos->raw_, nullptr));
}

// Copies the original's index and links right behind it, so the order holds without a search.
void Paragraph::AttachBeside(TextPos* pos, const TextPos* original) {
  pos->paragraph_ = this;
  pos->raw_ = original->raw_;
  LinkBefore(pos, original->next);
}

void Paragraph::AttachNear(TextPos* pos, const TextPos* near) {
  if (!near || near->paragraph_ != this) {
    AttachPosition(pos);
    return;
  }
  // Saved because AttachBeside overwrites it with the index of near; KeepInOrder then walks from
  // there to the right place.
  const int raw = pos->raw_;
  AttachBeside(pos, near);
  pos->raw_ = raw;
  KeepInOrder(pos);
}

// Puts a position whose index has changed back in order on the ring, and does nothing when its
// neighbours still fit. An original, if given, must have the same index as pos, since pos is
// linked behind it unchecked.
void Paragraph::KeepInOrder(TextPos* pos, const TextPos* original) {
  PositionLink* head = &ring_;
  const int raw = pos->raw_;
  PositionLink* before = pos->prev;
  PositionLink* after = pos->next;
  const bool back = before != head && RawOf(before) > raw;
  if (!back && (after == head || RawOf(after) >= raw)) return;
  Unlink(pos);
  if (original) {
    LinkBefore(pos, original->next);
    return;
  }
  // A few steps from where the position was find most places; past them the walk goes on from
  // there and from both ends of the ring at once, so that it is as long as the shortest of the
  // three: a step over a line finds its place nearby, a jump across a crowded paragraph (to its
  // start and then to an offset, say) from an end.
  constexpr int NearbySteps = 8;
  PositionLink* nearby = back ? before : after;
  PositionLink* low = head->next;
  PositionLink* high = head->prev;
  for (int step = 0;; ++step) {
    if (back) {
      if (nearby->prev == head || RawOf(nearby->prev) <= raw) break;
      nearby = nearby->prev;
    } else {
      if (nearby == head || RawOf(nearby) >= raw) break;
      nearby = nearby->next;
    }
    if (step < NearbySteps) continue;
    // Low stops behind positions of equal index, while the forward walk stops in front of them.
    // Either place keeps the ring ordered.
    if (low == head || RawOf(low) > raw) {
      nearby = low;
      break;
    }
    if (RawOf(high) <= raw) {
      nearby = high->next;
      break;
    }
    low = low->next;
    high = high->prev;
  }
  LinkBefore(pos, nearby);
}

// Moves all positions of another ring to one index of this paragraph. They are spliced in as one
// chain, so the place is searched for once, and the other ring is left empty.
void Paragraph::AdoptPositions(PositionLink* ring, int raw, TextPos* near) {
  if (ring->RingIsEmpty()) return;
  for (PositionLink* link = ring->next; link != ring; link = link->next) {
    AsPos(link)->paragraph_ = this;
    AsPos(link)->raw_ = raw;
  }
  // Beside a position of the same index the adopted ones are in order at once.
  const bool besideNear = near && near->paragraph_ == this && near->raw_ == raw;
  PositionLink* following = besideNear ? near->next : FirstPositionAbove(raw, near);
  LinkChainBefore(ring->next, ring->prev, following);
  ring->MakeEmptyRing();
}

// Both keep the ring's order: the positions of (a, b] stay together and pass no other.
void Paragraph::CollapsePositions(int a, int b, TextPos* near) {
  for (PositionLink* link = FirstPositionAbove(a, near); link != &ring_ && RawOf(link) <= b; link = link->next)
    AsPos(link)->raw_ = a;
}

void Paragraph::ShiftPositions(int a, int b, int delta, TextPos* near) {
  for (PositionLink* link = FirstPositionAbove(a, near); link != &ring_ && RawOf(link) <= b; link = link->next)
    AsPos(link)->raw_ += delta;
}

void Paragraph::Compact() {
  // With the gap at the end the text is the first gapStart_ slots, so one straight copy takes it
  // all.
  const int length = gapStart_;
  if (compact_ || !codes_ || gapEnd_ != capacity_ || length >= capacity_) return;
  // Read through without stopping early, which lets the compiler compare many words at a time.
  AttrWord differ = 0;
  for (int raw = 1; raw < length; ++raw) differ |= AttrWord(attrs_[raw] ^ attrs_[0]);
  // When all attribute words are equal, the paragraph points at a shared run of that word and its
  // piece needs room for the codes only. Otherwise the words follow the codes in the same piece.
  AttrWord* run = differ == 0 ? TheSharedAttrRuns.RunOf(attrs_[0]) : nullptr;
  CharCode* piece = run ? TheTextPieces.TakeCodesOnly(length) : TheTextPieces.Take(length);
  // Nothing has been changed yet, so without a piece the paragraph simply keeps its buffers.
  if (!piece) return;
  std::memcpy(piece, codes_, size_t(length) * sizeof(CharCode));
  if (!run) std::memcpy(piece + length, attrs_, size_t(length) * sizeof(AttrWord));
  GiveBackBufferBlock(sizeClass_, codes_);
  GiveBackBufferBlock(sizeClass_, attrs_);
  codes_ = piece;
  attrs_ = run ? run : reinterpret_cast<AttrWord*>(piece + length);
  sharedAttrs_ = run != nullptr;
  // capacity_, the gap and sizeClass_ keep their values, so raw indexes stay valid and Expand
  // knows which block size to take.
  compact_ = true;
}

void Paragraph::Expand() {
  if (!compact_) return;
  CharCode* codes = static_cast<CharCode*>(TakeBufferBlock(sizeClass_));
  AttrWord* attrs = static_cast<AttrWord*>(TakeBufferBlock(sizeClass_));
  // Only the text in front of the gap is copied; a compact paragraph has nothing behind it. The
  // attribute words are copied from wherever attrs_ points, the piece or a shared run.
  std::memcpy(codes, codes_, size_t(gapStart_) * sizeof(CharCode));
  std::memcpy(attrs, attrs_, size_t(gapStart_) * sizeof(AttrWord));
  TheTextPieces.GiveBack(codes_);
  codes_ = codes;
  attrs_ = attrs;
  sharedAttrs_ = false;
  compact_ = false;
}

// Gives the paragraph attribute words of its own, so that they can be written. It stays compact if
// a larger piece is to be had and is expanded otherwise.
void Paragraph::SpreadAttributes() {
  if (!sharedAttrs_) return;
  const int length = gapStart_;
  CharCode* piece = TheTextPieces.Take(length);
  if (!piece) {
    Expand();
    return;
  }
  std::memcpy(piece, codes_, size_t(length) * sizeof(CharCode));
  AttrWord* attrs = reinterpret_cast<AttrWord*>(piece + length);
  std::memcpy(attrs, attrs_, size_t(length) * sizeof(AttrWord));
  TheTextPieces.GiveBack(codes_);
  codes_ = piece;
  attrs_ = attrs;
  sharedAttrs_ = false;
}

bool Paragraph::ShareRunOf(AttrWord word) {
  AttrWord* run = TheSharedAttrRuns.RunOf(word);
  if (!run) return false;
  attrs_ = run;
  return true;
}

// Makes the gap at least n wide, moving to larger blocks if needed. On refusal StatusFull is set
// and text and gap stay as they were, so callers must test IsFull() before they write.
void Paragraph::Grow(int n) {
  Expand();
  status_ &= ~StatusFull;
  if (gapEnd_ - gapStart_ >= n) return;
  int newLength = Length() + n;
  if (newLength > MaxLength) {
    status_ |= StatusFull;
    if (DocumentBody* body = Body()) body->WarnParagraphFull();
    return;
  }
  // Finds the smallest block that holds two bytes per character: 100 characters need 200 bytes, so
  // class 8 with 256 bytes and a capacity of 128.
  int sizeClass = 1;
  while ((1 << sizeClass) < 2 * newLength) ++sizeClass;
  int newCapacity = 1 << (sizeClass - 1);
  CharCode* newCodes = static_cast<CharCode*>(TakeBufferBlock(sizeClass));
  AttrWord* newAttrs = static_cast<AttrWord*>(TakeBufferBlock(sizeClass));
  int oldCapacity = capacity_;
  int oldGapEnd = gapEnd_;
  // The text behind the gap stays against the end of the buffer: when the capacity goes from 64 to
  // 128, a gap end of 60 becomes 124.
  int newGapEnd = newCapacity - (oldCapacity - oldGapEnd);
  if (codes_) {
    // These byte counts serve for the attribute words too, so both element types must have the
    // same size.
    size_t head = size_t(gapStart_) * sizeof(CharCode);
    size_t tail = size_t(oldCapacity - oldGapEnd) * sizeof(CharCode);
    std::memcpy(newCodes, codes_, head);
    std::memcpy(newAttrs, attrs_, head);
    std::memcpy(newCodes + newGapEnd, codes_ + oldGapEnd, tail);
    std::memcpy(newAttrs + newGapEnd, attrs_ + oldGapEnd, tail);
    GiveBackBufferBlock(sizeClass_, codes_);
    GiveBackBufferBlock(sizeClass_, attrs_);
  }
  codes_ = newCodes;
  attrs_ = newAttrs;
  capacity_ = WORD(newCapacity);
  gapEnd_ = WORD(newGapEnd);
  sizeClass_ = uint8_t(sizeClass);
  ShiftPositions(oldGapEnd, oldCapacity, newCapacity - oldCapacity);
}

// Moves the gap to pos and carries the text between across it. With a gap from 10 to 20 and pos at
// 25, slots 20 to 24 go to 10 to 14, the gap becomes 15 to 25, and positions above 10 up to 25
// drop by 10. pos itself then has index 15, the new gapStart_.
void Paragraph::MoveGap(TextPos* pos) {
  int target = pos->raw_;
  if (target == gapStart_) return;
  Expand();
  int g0 = gapStart_, g1 = gapEnd_, size = g1 - g0;
  if (target > g0) {
    ShiftPositions(g0, target, -size, pos);
    std::memmove(codes_ + g0, codes_ + g1, size_t(target - g1) * sizeof(CharCode));
    std::memmove(attrs_ + g0, attrs_ + g1, size_t(target - g1) * sizeof(AttrWord));
    gapStart_ = WORD(g0 + target - g1);
    gapEnd_ = WORD(target);
  } else {
    // Backward, with the same gap and pos at 4, positions above 4 up to 10 rise by 10, slots 4 to
    // 9 go to 14 to 19, and the gap becomes 4 to 14.
    ShiftPositions(target, g0, size, pos);
    int moved = g0 - target;
    std::memmove(codes_ + g1 - moved, codes_ + target, size_t(moved) * sizeof(CharCode));
    std::memmove(attrs_ + g1 - moved, attrs_ + target, size_t(moved) * sizeof(AttrWord));
    gapStart_ = WORD(target);
    gapEnd_ = WORD(g1 - moved);
  }
}

void Paragraph::Insert(TextPos* pos, const CharCode* codes, int n, WORD derivation) {
  n &= 0xFFFF;
  if (n == 0) return;
  // Grow comes before MoveGap because it may change the raw index of pos, and because a refusal
  // must leave the text as it was.
  Grow(n);
  if (IsFull()) return;
  MoveGap(pos);
  std::memcpy(codes_ + gapStart_, codes, size_t(n) * sizeof(CharCode));
  FillAttributes(gapStart_, n, AttrWord(derivation & AttrDerivMask));
  // pos ends up behind the new text while other positions of the same index stay in front of it,
  // so pos may have to pass its neighbours on the ring.
  pos->raw_ = gapStart_ + n;
  gapStart_ = WORD(gapStart_ + n);
  KeepInOrder(pos);
}

void Paragraph::FillAttributes(int raw, int n, AttrWord word) {
  // A shared run must not be written through, so the paragraph first gets words of its own.
  if (n > 0 && sharedAttrs_) SpreadAttributes();
  for (int i = 0; i < n; ++i) attrs_[raw + i] = word;
}

void Paragraph::ReleaseObjects(int from, int to) {
  // Text that goes is read through only where an object may stand in it.
  DocumentBody* body = Body();
  if (!body || !body->HasObjects()) return;
  auto releasePiece = [this](int begin, int end) {
    for (int raw = begin; raw < end; ++raw) {
      if (!IsObjectCode(codes_[raw])) continue;
      AnchoredObject* object = ObjectOfCode(codes_[raw]);
      // The code is cleared before the object goes, so the text does not name an object while it
      // is being deleted.
      codes_[raw] = 0;
      delete object;
    }
  };
  // Both pieces may come out with an end at or below their start; the loop then does nothing.
  releasePiece(from, to < gapStart_ ? to : gapStart_);
  releasePiece(from > gapEnd_ ? from : gapEnd_, to);
}

void Paragraph::MarkChanged() { MarkChangedThrough(this); }

void Paragraph::MarkChangedThrough(Paragraph* last) {
  TextPos start(this, 0);
  TextPos end(last, last->EndIndex());
  Selection selection;
  selection.InitSpan(&start, &end);
  selection.MarkDirty();
}

void Paragraph::ApplyParagraphCharAttr() {
  WORD derivation = WORD(GetDerivValue(attribute_, 10)) & AttrDerivMask;
  // No character derivation: the characters keep theirs rather than take the invalid index 0.
  if (derivation == 0) return;
  // Each character takes the new derivation and keeps its highlight bits.
  ChangeAttributes(0, capacity_, [derivation](AttrWord word) { return AttrWord((word & AttrHighlightMask) | derivation); });
}

// Answers true with the common derivation in *out, or with 0 there when a character differs from a
// nonzero one before it. A range without characters answers false and leaves *out alone.
bool Paragraph::CommonAttribute(WORD* out, int from, int to) const {
  bool any = false;
  // Each character is compared with the one before it only: the caller's value plays no part.
  WORD previous = 0;
  auto walkPiece = [&](int begin, int end) {
    for (int raw = begin; raw < end; ++raw) {
      WORD derivation = RawAttr(raw) & AttrDerivMask;
      any = true;
      if (previous != 0 && derivation != previous) {
        *out = 0;
        return false;
      }
      previous = derivation;
    }
    return true;
  };
  // A false piece has already put 0 in *out, and mixed is a valid answer, hence true. previous is
  // carried over the gap, so the characters on its two sides are compared as well.
  if (!walkPiece(from, to < gapStart_ ? to : gapStart_)) return true;
  if (!walkPiece(from > gapEnd_ ? from : gapEnd_, to)) return true;
  if (any) *out = previous;
  return any;
}

TextPos* Paragraph::FindString(const CharCode* string, TextPos* pos, bool backward) {
  int length = 0;
  if (string)
    while (string[length]) ++length;
  if (length == 0) return new TextPos(*pos);
  // With the gap at pos the text on either side lies in one stretch, so memcmp can test it. It
  // also means that no match runs across the starting position.
  MoveGap(pos);
  // The match is placed on the ring from the search's start, passing only what the search passed.
  auto matchAt = [pos](int raw) {
    TextPos* match = new TextPos(*pos);
    match->PlaceAt(raw);
    return match;
  };
  if (backward) {
    // The first candidate ends exactly at pos: with gapStart_ 10 and a length of 3, the search
    // begins at 7.
    for (int start = gapStart_ - length; start >= 0; --start) {
      if (std::memcmp(codes_ + start, string, size_t(length) * sizeof(CharCode)) == 0) return matchAt(start);
    }
    return nullptr;
  }
  // The character right behind pos stands at gapEnd_, but a position there has index gapStart_, so
  // a match at the first slot is translated.
  for (int start = gapEnd_; start + length <= capacity_; ++start) {
    if (std::memcmp(codes_ + start, string, size_t(length) * sizeof(CharCode)) == 0)
      return matchAt(start == gapEnd_ ? gapStart_ : start);
  }
  return nullptr;
}

void Paragraph::CountCharacters(DocumentStatistics* statistics) const {
  auto countPiece = [this, statistics](int begin, int end) {
    for (int raw = begin; raw < end; ++raw) {
      CharCode code = codes_[raw];
      switch (CodeKindOf(code)) {
        case CodeKindDoubleByte: ++statistics->fullWidthCharacters; break;
        case CodeKindSingleByte:
        case CodeKindHalfWidth:
          // Codes whose low byte is below 32 are control codes and do not count.
          if ((code & 0xFF) >= 32) ++statistics->halfWidthCharacters;
          break;
        default: break;
      }
    }
  };
  countPiece(0, gapStart_);
  countPiece(gapEnd_, capacity_);
}

// The flag of the last derivation is kept by the caller, so a run of equal characters, even over
// several paragraphs, costs one lookup. The first set flag ends the search because the whole
// paragraph is marked anyway.
bool Paragraph::InvalidateIfHidden(WORD* cachedDerivation, bool* cachedFlag) {
  auto walkPiece = [&](int begin, int end) {
    for (int raw = begin; raw < end; ++raw) {
      WORD derivation = RawAttr(raw) & AttrDerivMask;
      if (derivation != *cachedDerivation) {
        *cachedDerivation = derivation;
        *cachedFlag = GetDerivValue(derivation, 10) != 0;
      }
      if (*cachedFlag) return true;
    }
    return false;
  };
  if (walkPiece(0, gapStart_) || walkPiece(gapEnd_, capacity_)) {
    MarkChanged();
    return true;
  }
  return false;
}

SelectionList* Paragraph::CollectVariableTexts(int from, int to) {
  SelectionList* list = nullptr;
  ForEachRawIn(this, from, to, [&](int raw) {
    if (!IsObjectCode(codes_[raw])) return;
    AnchoredObject* object = ObjectOfCode(codes_[raw]);
    if (!object || object->Kind() != VariableTextObject::KindVariableText) return;
    Selection* selection = new Selection();
    selection->InitAt(object->Anchor());
    // Made with the first hit, so null tells the caller that the range holds no variable text.
    if (!list) list = new SelectionList();
    list->AddFirst(selection);
  });
  return list;
}

void Paragraph::UpdateVariableTexts(int from, int to, int* found, int* changed) {
  ForEachRawIn(this, from, to, [&](int raw) {
    if (!IsObjectCode(codes_[raw])) return;
    AnchoredObject* object = ObjectOfCode(codes_[raw]);
    if (!object || object->Kind() != VariableTextObject::KindVariableText) return;
    // The kind says what the object is: no run-time type check is needed.
    VariableTextObject* text = static_cast<VariableTextObject*>(object);
    ++*found;
    // Page numbers are counted as found but not updated, since their text depends on the page
    // shown. Both counters are added to, never reset, so a caller can total several paragraphs.
    if (text->ValueKind() != VariableTextValue::PageNumberKind && text->Update(false)) {
      ++*changed;
      text->RelayoutParagraph();
    }
  });
}

void Paragraph::DropTextAfterGap() {
  if (gapEnd_ == capacity_) return;
  // The objects go first, while the codes behind the gap can still be read. The positions there
  // then move to the gap before it swallows their indexes.
  ReleaseObjects(gapStart_, capacity_);
  CollapsePositions(gapStart_, capacity_);
  gapEnd_ = capacity_;
}

void DeleteRange(TextPos* a, TextPos* b) {
  OrderTextPosPair(a, b);
  Paragraph* p = a->paragraph_;
  Paragraph* q = b->paragraph_;
  // The cases below change the gap directly, without MoveGap, so the expansion has to be done
  // here.
  p->Expand();
  if (p == q) {
    p->ReleaseObjects(a->raw_, b->raw_);
    // Each pass widens the gap over the range or brings the gap to one of its ends for the next
    // pass. With the range 5 to 10 and a gap from 20 to 30, MoveGap(b) makes the gap 10 to 20;
    // then gapStart_ becomes 5 and b collapses onto a, which ends the loop.
    for (;;) {
      int ra = a->raw_, rb = b->raw_;
      if (ra == rb) return;
      int g0 = p->gapStart_;
      if (g0 == ra) {
        p->CollapsePositions(ra, rb, a);
        p->gapEnd_ = WORD(rb);
      } else if (g0 == rb) {
        p->CollapsePositions(ra, rb, a);
        p->gapStart_ = WORD(ra);
      } else if (ra < g0 && g0 < rb) {
        p->CollapsePositions(ra, rb, a);
        p->gapStart_ = WORD(ra);
        p->gapEnd_ = WORD(rb);
      } else if (g0 < ra) {
        p->MoveGap(a);
      } else {
        p->MoveGap(b);
      }
    }
  }
  p->endMark_ = 0;
  // Across paragraphs, the first is cut off behind a, those between are deleted whole, and the
  // text behind b is then appended.
  p->MoveGap(a);
  p->DropTextAfterGap();
  // The paragraphs of a long range lie far apart in memory: the next one's record and the one
  // after's text are fetched while this one is taken apart.
  while (p->next_ != q) {
    Paragraph* gone = p->next_;
    if (Paragraph* following = gone->next_; following != q) {
      __builtin_prefetch(following->next_);
      if (following->codes_) __builtin_prefetch(reinterpret_cast<const char*>(following->codes_) - sizeof(uint16_t));
    }
    // Its destructor hands its positions to the paragraph before it, here p, so they gather at the
    // cut.
    delete gone;
  }
  // The full bit must tell about this join only, not about an earlier refused insert.
  p->status_ &= ~Paragraph::StatusFull;
  MoveParagraphTail(a, b);
  // The tail did not fit, so the last paragraph stays as one of its own.
  if (p->IsFull()) return;
  // The positions left in q belong at the join. If q were deleted with them, its destructor would
  // put them at the end of p, behind the tail just moved.
  p->AdoptPositions(&q->ring_, a->raw_, a);
  delete q;
}

// Tells beforehand whether DeleteRange can join the two paragraphs. It mirrors the limit in Grow:
// the first keeps start->Offset() characters and receives the tail, so 120 before the range and 30
// behind it need room for 150. An empty tail needs none.
bool DeleteRangeJoins(const TextPos* start, const TextPos* end) {
  const Paragraph* last = end->Paragraph();
  if (start->Paragraph() == last) return true;
  const int tail = last->Length() - end->Offset();
  return tail == 0 || start->Offset() + tail <= Paragraph::MaxLength;
}

void MoveParagraphTail(TextPos* to, TextPos* from) {
  Paragraph* target = to->paragraph_;
  Paragraph* source = from->paragraph_;
  if (target == source) return;
  source->MoveGap(from);
  // Nothing stands behind from. Grow is not called, so the target's full bit keeps the value it
  // had.
  if (source->gapEnd_ == source->capacity_) return;
  int tail = source->capacity_ - source->gapEnd_;
  target->Grow(tail);
  if (target->IsFull()) return;
  target->MoveGap(to);
  int oldTargetGapEnd = target->gapEnd_;
  // The tail goes directly in front of the target's text behind its gap, so the gap shrinks from
  // its end and the index of to stays valid. A tail of 12 with a gap from 40 to 100 fills slots 88
  // to 99.
  int destination = oldTargetGapEnd - tail;
  std::memcpy(target->codes_ + destination, source->codes_ + source->gapEnd_, size_t(tail) * sizeof(CharCode));
  std::memcpy(target->attrs_ + destination, source->attrs_ + source->gapEnd_, size_t(tail) * sizeof(AttrWord));
  target->gapEnd_ = WORD(destination);
  int sourceGapStart = source->gapStart_;
  int sourceCapacity = source->capacity_;
  // The moved text now counts as gap in the source, so deleting the source does not release the
  // objects that went along.
  source->gapEnd_ = source->capacity_;
  // The positions of the tail are the end of the source's ring, in order, and go in the target's
  // between those before `to` and those after its gap.
  PositionLink* ring = &source->ring_;
  PositionLink* first = source->FirstPositionAbove(sourceGapStart, from);
  if (first == ring) return;
  PositionLink* last = ring->prev;
  // Cuts the chain from first to last out of the source's ring; from and the positions before it
  // stay there.
  first->prev->next = ring;
  ring->prev = first->prev;
  for (PositionLink* link = first;; link = link->next) {
    TextPos* pos = static_cast<TextPos*>(link);
    pos->paragraph_ = target;
    // The distance from the end is kept: index 60 in a source of capacity 64, moved in front of a
    // gap end of 100, becomes 96.
    pos->raw_ = oldTargetGapEnd + pos->raw_ - sourceCapacity;
    if (link == last) break;
  }
  // From the ends: a join leaves behind `to` all that the deletion gathered at its index.
  LinkChainBefore(first, last, target->FirstPositionAbove(to->raw_, nullptr));
}


void SetHighlightBits(TextPos* start, TextPos* end, AttrWord clearMask, AttrWord setBits) {
  ForEachParagraphPiece(start, end, [&](Paragraph* p, int from, int to, bool last) {
    p->ChangeAttributes(from, to, [&](AttrWord word) { return AttrWord((word & ~clearMask) | setBits); });
    // The range runs over the end of each paragraph but the last, so those end marks are changed
    // too.
    if (!last) p->SetEndMarkWord(WORD((p->EndMarkWord() & ~clearMask) | setBits));
  });
}

void MapCharAttributes(TextPos* start, TextPos* end, DerivationMapper callback, int a, int b) {
  WORD previousOld = 0;
  // With this starting pair, characters of derivation 0 at the beginning of the range get 1
  // without a call. After that the callback is asked whenever the derivation changes.
  WORD previousResult = 1;
  ForEachParagraphPiece(start, end, [&](Paragraph* p, int from, int to, bool) {
    p->ChangeAttributes(from, to, [&](AttrWord word) {
      WORD old = word & AttrDerivMask;
      if (old != previousOld) {
        previousOld = old;
        previousResult = callback(old, a, b);
      }
      return AttrWord((word & AttrHighlightMask) | (previousResult & AttrDerivMask));
    });
  });
}

namespace {
// Answers whether a derivation has the style, asking again only when the derivation changes.
class StyleMatcher {
 public:
  // Starts as if derivation 0 had been looked up and had not matched.
  explicit StyleMatcher(WORD style) : style_(style), derivation_(0), matches_(false) {}
  bool Matches(WORD derivation) {
    if (derivation != derivation_) {
      derivation_ = derivation;
      matches_ = GetDerivStyle(derivation) == style_;
    }
    return matches_;
  }

 private:
  WORD style_;
  WORD derivation_;
  bool matches_;
};

void PrependSpan(SelectionList*& list, const TextPos* anchor, const TextPos* caret) {
  Selection* selection = new Selection();
  selection->InitSpan(anchor, caret);
  if (!list) list = new SelectionList();
  list->Prepend(selection);
}
}  // namespace

SelectionList* FindParagraphStyle(DocumentBody* body, WORD style) {
  SelectionList* list = nullptr;
  StyleMatcher matcher(style);
  for (TextFlow* flow = body->FirstFlowMade(); flow; flow = flow->NextFlowMade()) {
    Paragraph* runStart = nullptr;
    // Goes one round further with a null p, which matches nothing and so closes a run that reaches
    // the end of the flow.
    for (Paragraph* p = flow->FirstParagraph();; p = p->Next()) {
      bool matches = p && matcher.Matches(p->Attribute());
      if (matches && !runStart) runStart = p;
      if (!matches && runStart) {
        TextPos start(runStart, 0);
        Paragraph* runEnd = p ? p->Previous() : flow->LastParagraph();
        TextPos end(runEnd, runEnd->EndIndex());
        PrependSpan(list, &start, &end);
        runStart = nullptr;
      }
      if (!p) break;
    }
  }
  return list;
}

SelectionList* FindCharacterStyle(DocumentBody* body, WORD style) {
  SelectionList* list = nullptr;
  StyleMatcher matcher(style);
  for (TextFlow* flow = body->FirstFlowMade(); flow; flow = flow->NextFlowMade()) {
    // A run continues over paragraph ends and empty paragraphs. It is closed by the first
    // character of another style, with runEnd just behind the last one that matched.
    TextPos* runStart = nullptr;
    TextPos runEnd(flow->FirstParagraph(), 0);
    for (Paragraph* p = flow->FirstParagraph(); p; p = p->Next()) {
      for (int offset = 0; offset < p->Length(); ++offset) {
        if (matcher.Matches(p->AttrAt(offset))) {
          if (!runStart) runStart = new TextPos(p, p->RawOfOffset(offset));
          // Stepped on within the paragraph, so that it passes each other position once.
          if (runEnd.Paragraph() != p) runEnd.SetToParagraphStart(p);
          runEnd.SetOffset(offset + 1);
        } else if (runStart) {
          PrependSpan(list, runStart, &runEnd);
          delete runStart;
          runStart = nullptr;
        }
      }
    }
    // No other character closed this run, so it reaches to the end of the flow.
    if (runStart) {
      TextPos* flowEnd = flow->CreateEndPos();
      PrependSpan(list, runStart, flowEnd);
      delete flowEnd;
      delete runStart;
    }
  }
  return list;
}
