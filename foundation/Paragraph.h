#pragma once
// A paragraph: 16-bit character codes and their attribute words in two gap buffers of
// one capacity and one gap, and the ring of live positions that edits keep valid.
#include <cstdint>

#include "foundation/CharCode.h"

class TextFlow;
class TextPos;
class PageFrame;
class DocumentBody;
class AnchoredObject;
class ContentStream;
class RecordStream;
class BufferedStream;
class SelectionList;
class RunListShape;
struct DocumentStatistics;

// The links every position carries; a paragraph's ring head is one without a position.
struct PositionLink {
  PositionLink* next;
  PositionLink* prev;
  void MakeEmptyRing() { next = prev = this; }
  bool RingIsEmpty() const { return next == this; }
};

class Paragraph {
 public:
  static constexpr int MaxLength = 16384;
  static constexpr DWORD StatusFull = 1;

  static Paragraph* Create(TextFlow* flow, Paragraph* previous, WORD attribute);
  ~Paragraph();
  // Records come from a free list of their own, at their size alone.
  static void* operator new(size_t size);
  static void operator delete(void* record);

  TextFlow* Flow() const { return flow_; }
  Paragraph* Previous() const { return previous_; }
  Paragraph* Next() const { return next_; }
  LONG OrderKey() const { return orderKey_; }
  LONG Number();
  PageFrame* StartFrame() const { return startFrame_; }
  void SetStartFrame(PageFrame* frame) { startFrame_ = frame; }
  DWORD Status() const { return status_; }
  bool IsFull() const { return (status_ & StatusFull) != 0; }
  WORD EndMarkWord() const { return endMark_; }
  void SetEndMarkWord(WORD word) { endMark_ = word; }

  WORD Attribute() const { return attribute_; }
  void SetAttribute(WORD value);
  // Without marking the paragraph for layout; the caller marks what it changed.
  void SetAttributeRaw(WORD value) { attribute_ = value; }

  int Length() const { return capacity_ - (gapEnd_ - gapStart_); }
  int Capacity() const { return capacity_; }
  int GapStart() const { return gapStart_; }
  int GapEnd() const { return gapEnd_; }
  int SizeClass() const { return sizeClass_; }
  // The text sits in a piece of its own size (TextPieceStore), the gap at its end unbacked:
  // what a paragraph read and not edited since keeps. The first change that needs the gap gives
  // it the buffers of its size class again.
  bool IsCompact() const { return compact_; }
  // A compact paragraph whose characters all have one attribute word keeps no words of its own:
  // it points at the shared run of that word (SharedAttrRuns). The first write that gives a
  // character another word gives the paragraph words of its own.
  bool HasOneAttributeWord() const { return sharedAttrs_; }
  void Compact();
  int StartIndex() const { return 0; }
  int EndIndex() const { return gapEnd_ == capacity_ ? gapStart_ : capacity_; }
  int RawIndexOf(int offset) const;
  int OffsetOfRaw(int raw) const { return raw <= gapStart_ ? raw : raw - (gapEnd_ - gapStart_); }
  int RawOfOffset(int offset) const;
  int ClampOffset(int offset) const;
  int CountRange(int from, int to) const;

  CharCode CodeAt(int offset) const;
  WORD AttrAt(int offset) const;
  void CodeAndAttrAt(int offset, CharCode* code, WORD* derivation) const;
  // Raw buffer access for walkers that step around the gap themselves.
  CharCode RawCode(int raw) const { return codes_[raw]; }
  AttrWord RawAttr(int raw) const { return attrs_[raw]; }
  void SetRawAttr(int raw, AttrWord word) {
    if (sharedAttrs_) SpreadAttributes();
    attrs_[raw] = word;
  }
  // Every character's word between two raw indices replaced by change(word): one change of the
  // one word when the range holds the whole text of a paragraph that keeps one.
  template <typename Change>
  void ChangeAttributes(int from, int to, Change change);
  // A walk through a long text finds each paragraph and its text far from the last: the walker
  // asks for the next paragraph's text and the one after it while it works on this one.
  void PrefetchFollowing() const {
    if (const Paragraph* next = next_) {
      __builtin_prefetch(next->next_);
      __builtin_prefetch(next->attrs_);
      __builtin_prefetch(next->codes_);
    }
  }

  DocumentBody* Body() const;
  AnchoredObject* ObjectOfCode(CharCode code) const;

  TextPos* CreateStartPos();
  TextPos* CreateEndPos();

  // The ring is kept in the order of the raw indices, so that an edit reaches the positions it
  // moves from a position beside the place it edits (`near`, one of this paragraph's): a
  // paragraph holding thousands of selections is edited at the cost of one holding a few.
  PositionLink* Ring() { return &ring_; }
  void AttachPosition(TextPos* pos);
  // Links a copy of `original`, at its raw index, beside it.
  void AttachBeside(TextPos* pos, const TextPos* original);
  // At `raw`, found from `near` when it is in this paragraph (and from the ring's ends as well).
  void AttachNear(TextPos* pos, const TextPos* near);
  // Puts a position whose raw index was changed back in its place on the ring; beside
  // `original`, when given, whose raw index it took.
  void KeepInOrder(TextPos* pos, const TextPos* original = nullptr);
  void AdoptPositions(PositionLink* ring, int raw, TextPos* near = nullptr);
  // The positions in (a, b] go to a.
  void CollapsePositions(int a, int b, TextPos* near = nullptr);
  void ShiftPositions(int a, int b, int delta, TextPos* near = nullptr);

  void Grow(int n);
  void MoveGap(TextPos* pos);
  void Insert(TextPos* pos, const CharCode* codes, int n, WORD derivation);
  void FillAttributes(int raw, int n, AttrWord word);
  void ReleaseObjects(int from, int to);
  void MarkChanged();
  // The paragraphs from this one to the last, which follows it, marked for layout as one range.
  void MarkChangedThrough(Paragraph* last);
  void ApplyParagraphCharAttr();
  bool CommonAttribute(WORD* out, int from, int to) const;

  TextPos* FindString(const CharCode* string, TextPos* pos, bool backward);
  void CountCharacters(DocumentStatistics* statistics) const;
  bool InvalidateIfHidden(WORD* cachedDerivation, bool* cachedFlag);
  SelectionList* CollectVariableTexts(int from, int to);
  void UpdateVariableTexts(int from, int to, int* found, int* changed);

  void Write(ContentStream* stream, int from, int to) const;
  void Read(ContentStream* stream, TextPos* pos);
  void WriteText(BufferedStream* stream, int from, int to) const;
  void MarkUsedAttributes(ContentStream* stream, int from, int to) const;

 private:
  friend void DeleteRange(TextPos* a, TextPos* b);
  friend void MoveParagraphTail(TextPos* to, TextPos* from);
  friend void InsertParagraphRun(TextPos* pos, ContentStream* stream, RunListShape* learning);
  friend void RestoreParagraphRun(TextPos* pos, ContentStream* stream);
  friend class TextFlow;
  friend class ParagraphKeyProbe;  // tests set keys near the 32-bit limit
  Paragraph(TextFlow* flow, WORD attribute);
  void AssignOrderKey(Paragraph* previous);
  void Expand();
  void SpreadAttributes();
  // Points at the shared run of `word`; false when there is none to be had.
  bool ShareRunOf(AttrWord word);
  void DropTextAfterGap();
  // The first position of the ring past `raw`, or the ring's head when none is.
  PositionLink* FirstPositionAbove(int raw, TextPos* near);
  // Read without marking for layout; true when the paragraph attribute was replaced, which the
  // caller marks. Tells how many characters the piece carried and whether one was an object.
  bool ReadWithoutMarking(ContentStream* stream, TextPos* pos, int* length = nullptr, bool* objects = nullptr);
  // One 'pl' run at pos; see InsertParagraphRun and RestoreParagraphRun.
  static void ReadRun(TextPos* pos, ContentStream* stream, RunListShape* learning, bool splitFirst);
  bool ReadCharacters(ContentStream* stream, TextPos* pos, int n, bool* objects);
  bool SkipCharacters(ContentStream* stream, int n, bool* objects);

  TextFlow* flow_;
  Paragraph* previous_;
  Paragraph* next_;
  LONG number_;
  LONG orderKey_;
  PageFrame* startFrame_;
  CharCode* codes_;
  AttrWord* attrs_;
  PositionLink ring_;
  WORD capacity_;
  WORD gapStart_;
  WORD gapEnd_;
  WORD endMark_;
  WORD attribute_;
  // attrs_ is a shared run, never written.
  bool sharedAttrs_;
  // Small enough to share the record's last eight bytes with the words above: every paragraph
  // of a long text holds them.
  uint8_t sizeClass_;
  uint8_t status_;
  bool compact_;
};

template <typename Change>
void Paragraph::ChangeAttributes(int from, int to, Change change) {
  if (sharedAttrs_) {
    // A change asked of no character is not asked at all: it may define what it maps to.
    if (from >= to || from >= gapStart_) return;
    const AttrWord changed = change(attrs_[0]);
    if (changed == attrs_[0]) return;
    if (from <= 0 && to >= gapStart_ && ShareRunOf(changed)) return;
    SpreadAttributes();
  }
  const int firstEnd = to < gapStart_ ? to : gapStart_;
  for (int raw = from; raw < firstEnd; ++raw) attrs_[raw] = change(attrs_[raw]);
  for (int raw = from > gapEnd_ ? from : gapEnd_; raw < to; ++raw) attrs_[raw] = change(attrs_[raw]);
}

// Deletes the text between two positions of one flow, joining paragraphs when they differ.
void DeleteRange(TextPos* a, TextPos* b);
// Whether DeleteRange(start, end) leaves one paragraph: not when start's paragraph cannot take
// what follows end, and end's paragraph is left whole.
bool DeleteRangeJoins(const TextPos* start, const TextPos* end);
// Moves the text after `from`, with its positions, into `to`'s paragraph at `to`.
void MoveParagraphTail(TextPos* to, TextPos* from);

void SetHighlightBits(TextPos* start, TextPos* end, AttrWord clearMask, AttrWord setBits);
typedef WORD (*DerivationMapper)(WORD oldDerivation, int a, int b);
void MapCharAttributes(TextPos* start, TextPos* end, DerivationMapper callback, int a, int b);

SelectionList* FindParagraphStyle(DocumentBody* body, WORD style);
SelectionList* FindCharacterStyle(DocumentBody* body, WORD style);

// Paste readers: one 'pl' run, and one 'il' list of runs; both insert at pos. A run read for a
// shape not yet known is told to it.
void InsertParagraphRun(TextPos* pos, ContentStream* stream, RunListShape* learning = nullptr);
// Puts back at pos a run that was taken out there, as undo and redo do. A run of several
// paragraphs first splits pos's paragraph: its first piece joins what comes before pos and its
// last what follows, so no paragraph is asked to hold the first piece with what follows pos,
// which it never held.
void RestoreParagraphRun(TextPos* pos, ContentStream* stream);
// Returns the stream's error. With a shape, for the same list read at many places: the first whole
// reading learns the shape, and a later one stops at the first run from which pos's paragraph has
// room for nothing left (*stopped then set, and the stream left inside the list).
int InsertParagraphRuns(TextPos* pos, ContentStream* stream, RunListShape* shape = nullptr,
                        bool* stopped = nullptr);
