#pragma once
// PLACEHOLDER until anchored objects are built: the base with its anchor, its registration in
// the body and the virtual operations the paragraph code calls. No kind of object is readable
// yet; `AnchoredObject::Read` answers none unless a reader has been installed (tests do).
#include "foundation/CharCode.h"

class DocumentBody;
class Page;
class TextPos;
class ContentStream;
class BufferedStream;

class AnchoredObject {
 public:
  typedef AnchoredObject* (*PlaceholderReader)(DocumentBody* body, TextPos* anchor, ContentStream* stream);

  AnchoredObject(DocumentBody* body, TextPos* anchor, LONG width, LONG height);
  virtual ~AnchoredObject();
  AnchoredObject(const AnchoredObject&) = delete;
  AnchoredObject& operator=(const AnchoredObject&) = delete;

  static AnchoredObject* Read(DocumentBody* body, TextPos* anchor, ContentStream* stream);
  static PlaceholderReader placeholderReader;

  virtual int Kind() const { return 0; }
  virtual void Write(ContentStream* stream) const;
  virtual void WriteText(BufferedStream* stream) const;
  virtual void MarkUsedAttributes(ContentStream* stream) const;
  // Room around the content (border lines of an inline layout); none for the base.
  virtual LONG ExtraWidth() const { return 0; }
  virtual LONG ExtraHeight() const { return 0; }
  LONG TotalWidth() const { return ExtraWidth() + width_; }
  LONG TotalHeight() const { return ExtraHeight() + height_; }
  // Set by line layout, in document units.
  virtual void SetPosition(LONG x, LONG y) {
    x_ = x;
    y_ = y;
  }
  LONG X() const { return x_; }
  LONG Y() const { return y_; }
  // The page of the object's own layout; none for the base.
  virtual Page* GetPage() const { return nullptr; }

  DocumentBody* GetBody() const { return body_; }
  TextPos* Anchor() const { return anchor_; }
  WORD Id() const { return id_; }

 private:
  DocumentBody* body_;
  TextPos* anchor_;
  LONG width_;
  LONG height_;
  LONG x_ = 0;
  LONG y_ = 0;
  WORD id_;
};
