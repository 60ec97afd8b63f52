#pragma once
// Content streams over bytes for the paragraph and flow tests, and an anchored object that
// writes a small record of its own and is read back by the object reader.
#include "TextModelFixture.h"
#include "document/AnchoredObject.h"
#include "foundation/BaseTableCore.h"
#include "foundation/ContentStream.h"
#include "tests/foundation/StreamTestSupport.h"

// Each stream starts its own numbering of table references, as every document stream does.
struct ContentWriter {
  explicit ContentWriter(uint32_t flags) : memory(&block), stream(&memory, flags) { ResetTableMarks(); }
  ~ContentWriter() { delete block; }
  ByteList Bytes() {
    stream.Flush();
    const uint8_t* data = block ? static_cast<const uint8_t*>(block->Data()) : nullptr;
    return data ? ByteList(data, data + memory.Position()) : ByteList();
  }
  MemoryBlock* block = nullptr;
  MemoryStream memory;
  ContentStream stream;
};

struct ContentReader {
  ContentReader(ByteList bytes, uint32_t flags) : source(std::move(bytes)), stream(&source, flags) {
    ResetTableMarks();
  }
  BytesSource source;
  ContentStream stream;
};

class FakeObject : public AnchoredObject {
 public:
  static constexpr WORD Mark = 0x706E;
  FakeObject(DocumentBody* body, TextPos* anchor) : AnchoredObject(body, anchor, 0, 0) {}
  void Write(ContentStream* stream) const override {
    stream->WriteUnsigned(Mark);
    stream->WriteUnsigned(42);
  }
  void WriteText(BufferedStream* stream) const override {
    stream->PutByte('[');
    stream->PutByte(']');
  }
  static AnchoredObject* Reader(DocumentBody* body, TextPos* anchor, ContentStream* stream) {
    if (stream->ReadUInt16() != Mark || stream->Error()) return nullptr;
    if (stream->ReadUInt16() != 42 || stream->Error()) return nullptr;
    return new FakeObject(body, anchor);
  }
};

class TextStreamTest : public TextModelTest {
 protected:
  TextStreamTest() { AnchoredObject::placeholderReader = FakeObject::Reader; }
  ~TextStreamTest() override {
    delete scratchFlow;
    AnchoredObject::placeholderReader = nullptr;
  }

  // A flow outside the body with one fresh paragraph to write pieces from.
  void TearDownParagraphScratch() {
    delete scratchFlow;
    scratchFlow = new TextFlow(&scratchBody);
    scratch = scratchFlow->CreateFirstParagraph();
  }

  DocumentBody scratchBody;
  TextFlow* scratchFlow = nullptr;
  Paragraph* scratch = nullptr;

  CharCode AddObject(TextPos* pos) {
    FakeObject* object = new FakeObject(&objectBody(pos), pos);
    CharCode code = object->GetBody()->ObjectCharCode(object);
    pos->Insert(&code, 1, 0);
    return code;
  }
  DocumentBody& objectBody(TextPos* pos) { return *pos->Flow()->Body(); }
  int ObjectCodesInText(TextFlow* f) {
    int count = 0;
    for (Paragraph* p = f->FirstParagraph(); p; p = p->Next())
      for (int i = 0; i < p->Length(); ++i) count += IsObjectCode(p->CodeAt(i));
    return count;
  }
};
