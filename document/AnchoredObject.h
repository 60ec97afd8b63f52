#pragma once
// Something that stands in the text as one character: an inline table or picture, or a variable
// text. In the paragraph it is the code 0x1000 | id, the id being its number in the body's object
// table. Line layout asks it for its size and tells it its position. Its record follows its
// character in the paragraph stream.
#include "foundation/CharCode.h"

class BufferedStream;
class ContentStream;
class DocumentBody;
class Page;
class PageFrame;
class TextPos;

class AnchoredObject {
 public:
  static constexpr WORD ObjectMark = 0x706E;

  // Copies the anchor position, takes an id and registers the object in the body: the wanted id
  // while it is free (a file read back keeps the ids it was written with), else the lowest free.
  AnchoredObject(DocumentBody* body, TextPos* anchor, LONG width, LONG height, WORD wantedId = 0);
  AnchoredObject(const AnchoredObject&) = delete;
  AnchoredObject& operator=(const AnchoredObject&) = delete;

  // Room around the content that the object's own lines take.
  virtual LONG ExtraWidth() const { return 0; }
  virtual LONG ExtraHeight() const { return 0; }
  // Unregisters the object (its id becomes free) and deletes the anchor.
  virtual ~AnchoredObject();
  // Each kind answers its own number and writes its own record; the base has neither.
  virtual int Kind() const { return 0; }
  virtual void SetSize(LONG width, LONG height);
  // Positive amounts grow an edge, negative ones shrink it; no edge takes away more than the
  // whole extent.
  virtual void MoveEdges(LONG top, LONG bottom, LONG left, LONG right);
  virtual void SetPosition(LONG x, LONG y);
  virtual void Write(ContentStream*) const {}
  // The object's text in plain-text export; none by default.
  virtual void WriteText(BufferedStream* stream) const;
  virtual Page* GetPage() const { return nullptr; }
  virtual void MarkUsedAttributes(ContentStream* marks) const;
  virtual bool IsValid() const { return true; }

  // Null when the body has no free id, the record is not an object record of a known kind, the
  // stream fails, or the object read is not valid. The object gets a new id.
  static AnchoredObject* Read(DocumentBody* body, TextPos* anchor, ContentStream* stream);

  // Puts the object's character into the text at the anchor.
  void InsertIntoText();
  // The anchor's line is laid out again.
  void Relayout();
  // A new position on the object's own character.
  TextPos* NewPositionBeforeAnchor() const;
  // The first page frame that shows the anchor's flow.
  PageFrame* AnchorFlowFrame() const;
  // Items 1 to 3 of the object record: the mark, the id and the kind.
  void WriteBase(ContentStream* stream) const;

  DocumentBody* GetBody() const { return body_; }
  TextPos* Anchor() const { return anchor_; }
  WORD Id() const { return id_; }
  LONG Width() const { return width_; }
  LONG Height() const { return height_; }
  LONG X() const { return x_; }
  LONG Y() const { return y_; }
  LONG TotalWidth() const { return ExtraWidth() + width_; }
  LONG TotalHeight() const { return ExtraHeight() + height_; }
  void StoreSize(LONG width, LONG height) {
    width_ = width;
    height_ = height;
  }

 private:
  DocumentBody* body_;
  TextPos* anchor_;
  LONG width_;
  LONG height_;
  LONG x_ = 0;
  LONG y_ = 0;
  WORD id_;
};
