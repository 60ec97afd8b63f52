#pragma once
// A variable text in the text: a page number, the file name or a part of the date and time,
// shown as the text its value gives. The text is kept until the next update.
#include "document/AnchoredObject.h"

class VariableTextValue;

class VariableTextObject : public AnchoredObject {
 public:
  static constexpr int KindVariableText = 5;
  static constexpr WORD RecordMark = 0x7670;

  // Takes the value; the text is computed at once. The caller puts the character into the text.
  static VariableTextObject* Create(DocumentBody* body, TextPos* anchor, VariableTextValue* value);
  // Without value and text, for a reader to fill.
  static VariableTextObject* CreateForReading(DocumentBody* body, TextPos* anchor, WORD wantedId = 0);
  static VariableTextObject* ReadBody(DocumentBody* body, TextPos* anchor, ContentStream* stream, WORD wantedId);

  ~VariableTextObject() override;
  int Kind() const override { return KindVariableText; }
  void SetPosition(LONG, LONG) override {}
  void Write(ContentStream* stream) const override;
  void WriteText(BufferedStream* stream) const override;

  // True when the text changed; a page number always counts as changed.
  bool Update(int pageNumber);
  // The object's line is laid out again.
  void RelayoutParagraph();

  VariableTextValue* Value() const { return value_; }
  // The value's kind: 1 page number, 2 file name, 3 date and time; 0 without a value.
  int ValueKind() const;
  // Zero-terminated; null before the first update.
  const CharCode* CachedText() const { return text_; }
  // Forgets the value without deleting it.
  void ClearValue() { value_ = nullptr; }
  void FreeMembers();

 private:
  VariableTextObject(DocumentBody* body, TextPos* anchor, VariableTextValue* value, WORD wantedId = 0);

  VariableTextValue* value_;
  CharCode* text_ = nullptr;
};
