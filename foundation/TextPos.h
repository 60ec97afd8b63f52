#pragma once
// A live place in the text: a paragraph and a raw index into its buffers, kept on the
// paragraph's ring, in the order of the raw indices, so that every edit moves it. Every change
// of the raw index puts the position back in its place on the ring.
#include "foundation/Paragraph.h"

class StoredPos;
class SelectionList;

class TextPos : public PositionLink {
 public:
  TextPos(::Paragraph* paragraph, int raw);
  // Placed on the ring by a walk from `near`, a position of the same paragraph, when there is one.
  TextPos(::Paragraph* paragraph, int raw, const TextPos* near);
  explicit TextPos(const TextPos& other);
  static TextPos* CopyConstruct(const TextPos& other) { return new TextPos(other); }
  static TextPos* FromStoredPos(const StoredPos& stored, TextFlow* flow, const TextPos* near = nullptr);
  ~TextPos();
  TextPos& operator=(const TextPos&) = delete;
  // Records come from a free list of their own, at their size alone: every laid-out line holds one.
  static void* operator new(size_t size);
  static void operator delete(void* record);

  ::Paragraph* Paragraph() const { return paragraph_; }
  TextFlow* Flow() const;
  int Raw() const { return raw_; }

  void Assign(const TextPos& other);
  void MoveToParagraph(::Paragraph* paragraph);
  void MaxWith(const TextPos& other);
  void Detach();

  int Offset() const { return paragraph_->OffsetOfRaw(raw_); }
  bool AtParagraphStart() const { return raw_ == 0; }
  bool AtParagraphEnd() const { return Offset() >= paragraph_->Length(); }
  bool AtFlowStart() const { return AtParagraphStart() && !paragraph_->Previous(); }
  bool AtFlowEnd() const { return AtParagraphEnd() && !paragraph_->Next(); }
  CharCode CharAfter() const;
  CharCode CharBefore() const;
  WORD AttrAfter() const;
  WORD AttrBefore() const;

  void SetOffset(int offset) { PlaceAt(paragraph_->RawOfOffset(offset)); }
  void Advance(int n) { SetOffset(Offset() + n); }
  bool NextChar();
  bool PrevChar();
  void ToParagraphStart() {
    if (paragraph_) SetToParagraphStart(paragraph_);
    else raw_ = 0;
  }
  void ToParagraphEnd() { SetToParagraphEnd(paragraph_); }
  void SetToParagraphStart(::Paragraph* paragraph);
  void SetToParagraphEnd(::Paragraph* paragraph);

  bool Forward();
  bool Backward();
  bool MoveChars(int n);
  bool MoveWords(int n);
  bool MoveLines(int n);
  void SetToFlowStart(TextFlow* flow);
  void ToFlowStart();
  void SetToFlowEnd(TextFlow* flow);
  void ToFlowEnd();
  bool MoveCommand(WORD command);

  WORD AttrForTyping(bool preferFollowing);
  void Insert(const CharCode* codes, int n, WORD derivation) {
    paragraph_->Insert(this, codes, n, derivation);
  }
  ::Paragraph* SplitParagraph();
  ::Paragraph* NewParagraphAfter();
  SelectionList* Find(const CharCode* string, bool backward);

 private:
  friend class ::Paragraph;
  friend void MoveParagraphTail(TextPos* to, TextPos* from);
  friend void DeleteRange(TextPos* a, TextPos* b);
  TextPos();
  void PlaceAt(int raw) {
    raw_ = raw;
    if (paragraph_) paragraph_->KeepInOrder(this);
  }

  ::Paragraph* paragraph_;
  LONG raw_;
};

// 1 when a lies before b, -1 when after, 0 when equal (positions of one flow). Inline: layout
// marking and formatting compare positions many times for each edit.
inline int CompareTextPos(const TextPos* a, const TextPos* b) {
  if (a->Paragraph() == b->Paragraph()) {
    if (a->Raw() == b->Raw()) return 0;
    return a->Raw() < b->Raw() ? 1 : -1;
  }
  return a->Paragraph()->OrderKey() < b->Paragraph()->OrderKey() ? 1 : -1;
}
inline bool TextPosBefore(const TextPos* a, const TextPos* b) { return CompareTextPos(a, b) == 1; }
inline bool SameTextPos(const TextPos* a, const TextPos* b) {
  return a->Paragraph() == b->Paragraph() && a->Raw() == b->Raw();
}
void OrderTextPosPair(TextPos*& a, TextPos*& b);

// The cursor commands of the text.
enum CursorCommand : WORD {
  CmdLeft = 0x1700,
  CmdRight = 0x1701,
  CmdUp = 0x1702,
  CmdDown = 0x1703,
  CmdLeftParaOrWord = 0x1704,
  CmdRightWordOrPara = 0x1705,
  CmdUpParaOrWord = 0x1706,
  CmdDownParaOrWord = 0x1707,
  CmdBeginningOfLine = 0x1708,
  CmdEndOfLine = 0x1709,
  CmdBeginningOfText = 0x170a,
  CmdEndOfText = 0x170b,
};
