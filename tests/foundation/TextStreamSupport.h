#pragma once
// Content streams over bytes for the paragraph and flow tests, and page-number variable texts as
// the anchored objects in their text.
#include "TextModelFixture.h"
#include "document/VariableTextObject.h"
#include "foundation/BaseTableCore.h"
#include "foundation/ContentStream.h"
#include "foundation/PageNumberValue.h"
#include "foundation/VariableNumberText.h"
#include "tests/foundation/StreamTestSupport.h"

// Each stream starts its own numbering of table references, as every document stream does.
struct ContentWriter {
  explicit ContentWriter(uint32_t flags) : memory(&block), stream(&memory, flags) { ResetTableMarks(); }
  ~ContentWriter() { delete block; }
  ByteList Bytes() {
    stream.Flush();
    return WrittenBytes(block, memory);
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

class TextStreamTest : public TextModelTest {
 protected:
  ~TextStreamTest() override { delete scratchFlow; }

  // A flow outside the body with one fresh paragraph to write pieces from.
  void TearDownParagraphScratch() {
    delete scratchFlow;
    scratchFlow = new TextFlow(&scratchBody);
    scratch = scratchFlow->CreateFirstParagraph();
  }

  DocumentBody scratchBody;
  TextFlow* scratchFlow = nullptr;
  Paragraph* scratch = nullptr;

  // A page number showing 42 (its text is "42" in plain-text export).
  CharCode AddObject(TextPos* pos) {
    VariableTextObject* object =
        VariableTextObject::Create(&objectBody(pos), pos, new PageNumberValue(nullptr, NumberFormHalfWidth));
    object->Update(42);
    CharCode code = object->GetBody()->ObjectCharCode(object);
    pos->Insert(&code, 1, GetEmptyDeriv(true));
    object->Anchor()->Assign(*pos);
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
