// Plain-text import: the line-break modes, the byte classes, zero bytes, the end of the data and
// insertion in blocks.
#include "document/PlainTextImport.h"

#include <cstdio>
#include <string>

#include "foundation/BufferedStream.h"
#include "platform/win32/CRuntime.h"
#include "shell/Settings.h"
#include "tests/foundation/StreamTestSupport.h"
#include "tests/foundation/TextModelFixture.h"
#include "tests/platform/ScratchFolder.h"

namespace {

// Runs byte strings through ImportTextAt and checks the flow that comes out. The bytes go into a
// BytesSource, a BufferedStream reads them from there, and the import writes at a TextPos in the
// fixture's flow. Render then turns the paragraphs into one string to compare, so a case is just
// bytes, a mode and the expected picture. Tests that start from existing text set up their own
// positions and also check where these end. Near the end come the paragraph limit, a failing
// source, pseudo-random bytes and a real file.
ByteList Bytes(const std::string& text) { return ByteList(text.begin(), text.end()); }

// Paragraphs joined by '|'; printable ASCII as itself, code 10 as '~', any other code as <XXXX>.
std::string Render(TextFlow* flow) {
  std::string out;
  for (Paragraph* p = flow->FirstParagraph(); p; p = p->Next()) {
    // The bar goes before each paragraph but the first, so empty paragraphs stay visible: "A|||B"
    // is four paragraphs, the middle two empty.
    if (p != flow->FirstParagraph()) out += '|';
    for (int i = 0; i < p->Length(); ++i) {
      CharCode code = p->CodeAt(i);
      // Code 10 here is a line break kept inside a paragraph; a break that became a paragraph
      // shows as a bar instead.
      if (code == 10) {
        out += '~';
      } else if (code >= 0x20 && code < 0x7F) {
        out += char(code);
      } else {
        char hex[8];
        snprintf(hex, sizeof hex, "<%04X>", code);
        out += hex;
      }
    }
  }
  return out;
}

// A source whose first read succeeds and whose second fails as a broken device would.
class FailingSource : public BytesSource {
 public:
  explicit FailingSource(ByteList bytes) : BytesSource(std::move(bytes)) {}
  uint32_t Read(void* buffer, uint32_t n) override {
    // The count is raised after the comparison, so the first call sees 0 and passes; each later
    // one records the failure before it reads.
    if (reads_++ > 0) Fail(StreamReadWriteFailed);
    return BytesSource::Read(buffer, n);
  }

 private:
  int reads_ = 0;
};

class PlainTextImportTest : public TextModelTest {
 protected:
  // ReadHighAnsi outlives the test object. Resetting it here, rather than at the end of a test,
  // also covers a test that a failed assertion ends early.
  ~PlainTextImportTest() override { ReadHighAnsi = 0; }

  // Imports into the flow's single empty paragraph; answers the stream error left behind.
  int Import(const std::string& bytes, int mode, bool stopAtZero = false) {
    BytesSource source(Bytes(bytes));
    BufferedStream stream(&source);
    TextPos pos(First(), 0);
    ImportTextAt(&pos, &stream, mode, stopAtZero);
    ExpectPositionsValid();
    // The error has to be taken here, as source and stream are gone once this returns.
    return stream.Error();
  }
};

// The bytes are a std::string so that they can hold zeros. A plain literal would be cut at its
// first zero, so cases with one give the length: "A\x82\0ZZ" with 5.
struct ImportCase {
  const char* name;
  std::string bytes;
  int mode;
  bool stopAtZero;
  const char* expected;
};

// Mode 353 makes each break a paragraph and 354 makes each a code 10. Modes 355 and 356 take
// breaks in pairs, a pair making one paragraph; a single one left over is dropped by 355 and kept
// as code 10 by 356. So the three breaks of "A\n\n\nB" give "A|B" in 355 and "A|~B" in 356. A high
// byte that forms no pair is shown with 0x100 added, as 0xB1 becomes 01B1, while a lead byte
// without a valid trail byte vanishes and the byte behind it is read by itself.
TEST_F(PlainTextImportTest, LineBreakModesAndByteClasses) {
  const ImportCase cases[] = {
      {"CR LF, all to paragraphs", "A\r\nB", 353, false, "A|B"},
      {"CR LF, all to lines", "A\r\nB", 354, false, "A~B"},
      {"lone CR is a line end", "A\rB", 353, false, "A|B"},
      {"lone CR, lines", "A\rB", 354, false, "A~B"},
      {"double LF, drop single", "A\n\nB", 355, false, "A|B"},
      {"single LF dropped", "A\nB", 355, false, "AB"},
      {"single LF kept as a line", "A\nB", 356, false, "A~B"},
      {"double CR LF, keep single", "A\r\n\r\nB", 356, false, "A|B"},
      {"three breaks, drop single", "A\n\n\nB", 355, false, "A|B"},
      {"three breaks, keep single", "A\n\n\nB", 356, false, "A|~B"},
      {"three breaks, all to paragraphs", "A\n\n\nB", 353, false, "A|||B"},
      {"four breaks, drop single", "A\n\n\n\nB", 355, false, "A||B"},
      {"LF at the end, keep single", "A\n", 356, false, "A~"},
      {"LF at the end, drop single", "A\n", 355, false, "A"},
      {"LF at the end, all to paragraphs", "A\n", 353, false, "A|"},
      {"CR at the very end ends the data", "A\r", 353, false, "A"},
      {"unknown mode acts as paragraphs", "A\nB\nC", 999, false, "A|B|C"},
      {"no line break at all", "ABC", 353, false, "ABC"},
      {"empty data", "", 353, false, ""},
      {"double-byte pair", "\x82\xA0" "A", 353, false, "<82A0>A"},
      {"pair after a lone CR", "\r\x82\xA0", 353, false, "|<82A0>"},
      {"lead byte at the end is lost", "A\x82", 353, false, "A"},
      {"lead byte before LF keeps the break", "A\x82\nB", 353, false, "A|B"},
      {"lead byte before CR LF keeps the break", "A\x82\r\nB", 353, false, "A|B"},
      {"lead byte before CR LF, lines", "A\x82\r\nB", 354, false, "A~B"},
      {"lead byte before a zero ends clipboard text", std::string("A\x82\0ZZ", 5), 353, true, "A"},
      {"lead byte before a zero in a file", std::string("A\x82\0ZZ", 5), 353, false, "AZZ"},
      {"lead byte before a tab", "A\x82\tB", 353, false, "A<0009>B"},
      {"lead byte before 0x7F", "A\x82\x7F" "B", 353, false, "A<007F>B"},
      {"lead byte before a lead byte pair", "A\x82\xFD\x82\xA0", 353, false, "A<01FD><82A0>"},
      {"lowest and highest trail bytes pair", "\x82\x40\x82\xFC", 353, false, "<8240><82FC>"},
      {"half-width katakana", "\xB1", 353, false, "<01B1>"},
      {"stray high byte", "\x80\xA0\xFD", 353, false, "<0180><01A0><01FD>"},
      {"tab kept, other controls skipped", "A\t\x01\x1B" "B", 353, false, "A<0009>B"},
      {"zero byte in a file is skipped", std::string("A\0B", 3), 353, false, "AB"},
      {"zero byte ends clipboard text", std::string("A\0B", 3), 353, true, "A"},
      {"zero after CR in a file", std::string("A\r\0B", 4), 353, false, "A|B"},
      {"zero after CR ends clipboard text", std::string("A\r\0B", 4), 353, true, "A|"},
      {"zero after CR, lines", std::string("A\r\0B", 4), 354, true, "A~"},
  };
  for (const ImportCase& c : cases) {
    // Each case needs a single empty paragraph, not the text of the case before.
    TearDownFlow();
    // Running out of data is the normal way to finish, so it must not be left as an error.
    EXPECT_EQ(Import(c.bytes, c.mode, c.stopAtZero), StreamOk) << c.name;
    EXPECT_EQ(Render(flow), c.expected) << c.name;
  }
}

TEST_F(PlainTextImportTest, HighAnsiReadsEveryByteAsOneCode) {
  ReadHighAnsi = 1;
  // Without the setting, 0x82 0xA0 would be the one code 82A0 and 0xB1 would be 01B1.
  Import("\xE9" "A" "\x82\xA0\xB1", 353);
  EXPECT_EQ(Render(flow), "<00E9>A<0082><00A0><00B1>");
}

TEST_F(PlainTextImportTest, ImportedTextTakesTheTypingDerivation) {
  WORD derivation = CharDeriv(3);
  TextPos start(First(), 0);
  Type(&start, "xy", derivation);
  BytesSource source(Bytes("a\nb"));
  BufferedStream stream(&source);
  // Behind "xy", so the import has typed text before it to take the derivation from.
  TextPos pos(First(), First()->RawOfOffset(2));
  ImportTextAt(&pos, &stream, 353, false);
  ASSERT_EQ(Render(flow), "xya|b");
  EXPECT_EQ(First()->AttrAt(2), derivation);
  // The paragraph made by the break must carry the derivation on, not fall back to a default.
  EXPECT_EQ(Nth(2)->AttrAt(0), derivation);
}

// Text imported inside a paragraph keeps that paragraph's tail behind it, and the position ends
// behind the last inserted character.
TEST_F(PlainTextImportTest, ImportInsideAParagraphKeepsTheTailAfterTheText) {
  Build("XY|Z");
  TextPos pos(First(), First()->RawOfOffset(1));
  // Behind the Y, at the paragraph's end. The breaks move Y to the third paragraph behind "c", and
  // this position must go with it, to offset 2 of "cY".
  TextPos tail(First(), First()->RawOfOffset(2));
  BytesSource source(Bytes("a\r\nb\r\nc"));
  BufferedStream stream(&source);
  ImportTextAt(&pos, &stream, 353, false);
  EXPECT_EQ(Render(flow), "Xa|b|cY|Z");
  EXPECT_EQ(pos.Paragraph(), Nth(3));
  EXPECT_EQ(pos.Offset(), 1);
  EXPECT_EQ(tail.Paragraph(), Nth(3));
  EXPECT_EQ(tail.Offset(), 2);
  ExpectPositionsValid();
}

TEST_F(PlainTextImportTest, EachLineReadKeepsOnlyItsTextsSize) {
  // The lines are 3, 7, 8, 0 and 4 characters long.
  Import("abc\r\ndefghij\r\nabcdefgh\r\n\r\nlast", 353);
  EXPECT_EQ(Render(flow), "abc|defghij|abcdefgh||last");
  // Eight characters fill their buffers and an empty line has none; the last is still typed at.
  const bool compact[] = {true, true, false, false, false};
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(Nth(n)->IsCompact(), compact[n - 1]) << n;
}

TEST_F(PlainTextImportTest, ManyLinesInsideALongParagraph) {
  const std::string head(6000, 'h'), tail(9000, 't');
  Build(head + tail);
  TextPos pos(First(), First()->RawOfOffset(int(head.size())));
  std::string lines;
  for (int i = 0; i < 3000; ++i) lines += "line\r\n";
  BytesSource source(Bytes(lines + "end"));
  BufferedStream stream(&source);
  ImportTextAt(&pos, &stream, 353, false);
  // 3000 breaks split one paragraph into 3001: the first keeps the head, the last gets "end" and
  // the whole tail.
  ASSERT_EQ(ParagraphCount(), 3001);
  EXPECT_EQ(Text(First()), head + "line");
  EXPECT_EQ(Text(Nth(2)), "line");
  EXPECT_EQ(Text(Nth(3001)), "end" + tail);
  EXPECT_EQ(pos.Paragraph(), Nth(3001));
  EXPECT_EQ(pos.Offset(), 3);
  ExpectPositionsValid();
}

TEST_F(PlainTextImportTest, LongTextIsInsertedInBlocksUpToTheParagraphLimit) {
  Import(std::string(5000, 'x'), 353);
  EXPECT_EQ(First()->Length(), 5000);

  // Two blocks of 2048 still fit behind the prefilled text; the last block of 904 does not, and
  // a block is taken whole or not at all.
  TearDownFlow();
  const int room = 100;
  // Leaves room for 4196 codes. Two blocks use 4096, and the 100 left are too few for the
  // remaining 904.
  const int prefilled = Paragraph::MaxLength - 2 * ImportBufferCodes - room;
  TextPos start(First(), 0);
  Type(&start, std::string(prefilled, 'p'));
  BytesSource source(Bytes(std::string(5000, 'x') + "\nnext"));
  BufferedStream stream(&source);
  TextPos pos(First(), First()->EndIndex());
  ImportTextAt(&pos, &stream, 353, false);
  EXPECT_EQ(First()->Length(), prefilled + 2 * ImportBufferCodes);
  EXPECT_TRUE(body.ParagraphFullWarned());
  // The refused block is lost, but the break behind it still counts and opens the next paragraph.
  ASSERT_NE(First()->Next(), nullptr);
  EXPECT_EQ(Text(First()->Next()), "next");
}

// Once a block is refused the line takes nothing more: a shorter block behind it would fit, but
// taking it would drop text from the middle of the line and keep its end.
TEST_F(PlainTextImportTest, AFullParagraphTakesNoLaterBlockOfTheSameLine) {
  const int prefilled = Paragraph::MaxLength - 2 * ImportBufferCodes - 100;
  TextPos start(First(), 0);
  Type(&start, std::string(prefilled, 'p'));
  // The block of y needs 2048 codes where 100 are free and is refused; "zz" would fit and must
  // still be left out.
  const std::string line = std::string(2 * ImportBufferCodes, 'x') + std::string(ImportBufferCodes, 'y') + "zz";
  BytesSource source(Bytes(line + "\nnext"));
  BufferedStream stream(&source);
  TextPos pos(First(), First()->EndIndex());
  ImportTextAt(&pos, &stream, 353, false);
  EXPECT_EQ(Text(First()), std::string(prefilled, 'p') + std::string(2 * ImportBufferCodes, 'x'));
  ASSERT_NE(First()->Next(), nullptr);
  EXPECT_EQ(Text(First()->Next()), "next") << "the next line is taken again";
  ExpectPositionsValid();
}

TEST_F(PlainTextImportTest, AStreamFailureOtherThanTheEndStaysForTheCaller) {
  // Exactly BufferUsed bytes with the line end, so "CCC" needs a second read, the one that fails.
  const std::string firstBuffer = std::string(BufferedStream::BufferUsed - 1, 'A') + "\n";
  FailingSource source(Bytes(firstBuffer + "CCC"));
  BufferedStream stream(&source);
  TextPos pos(First(), 0);
  ImportTextAt(&pos, &stream, 353, false);
  EXPECT_EQ(stream.Error(), StreamReadWriteFailed);
  // What was read before the failure stays: the full line and the empty paragraph its break
  // opened.
  EXPECT_EQ(Render(flow), std::string(BufferedStream::BufferUsed - 1, 'A') + "|");
}

// Any bytes at all, in every mode: no overrun (the sanitizers watch), no hang, and every
// paragraph within its limit.
TEST_F(PlainTextImportTest, ArbitraryBytesImportSafely) {
  std::string bytes;
  // A fixed seed gives the same bytes on each run, so a failure can be repeated.
  uint32_t seed = 12345;
  for (int i = 0; i < 200000; ++i) {
    seed = seed * 1103515245u + 12345u;
    uint8_t b = uint8_t(seed >> 16);
    // Mostly bytes that matter: line ends, zero, lead bytes.
    static const uint8_t interesting[] = {0, 10, 13, 0x81, 0x9F, 0xE0, 0xFC, 0xB1, 'a'};
    // One bit of the seed picks between the table and the raw byte, so about half the bytes come
    // straight from the table.
    bytes += char((seed >> 8) & 1 ? interesting[b % sizeof interesting] : b);
  }
  // Ends the data on a lead byte with no trail byte to follow.
  bytes += '\x82';
  for (int mode : {353, 354, 355, 356}) {
    // With stop set the import ends at the first zero byte; only the runs without it go through
    // all the data.
    for (bool stop : {false, true}) {
      TearDownFlow();
      EXPECT_EQ(Import(bytes, mode, stop), StreamOk);
      for (Paragraph* p = First(); p; p = p->Next()) EXPECT_LE(p->Length(), Paragraph::MaxLength);
    }
  }
}

TEST_F(PlainTextImportTest, ReadsAFileOpenedThroughTheRunTime) {
  ScratchFolder folder;
  // The second pair's trail byte, 0x7B, is also the ASCII brace and must not be read as one. The
  // closing CR LF leaves an empty last paragraph.
  folder.WriteBytes("in.txt", "\x93\xFA\x96\x7B\r\n\xB1\r\n");
  FILE* file = _fopen(folder.Program("in.txt").c_str(), "rb");
  ASSERT_NE(file, nullptr);
  std::unique_ptr<BufferedStream> stream = BufferedStream::OpenFile(file);
  TextPos pos(First(), 0);
  ImportTextAt(&pos, stream.get(), 353, false);
  EXPECT_EQ(stream->Error(), StreamOk);
  // The stream goes before the file it reads from; closing the file is left to the test.
  stream.reset();
  fclose(file);
  EXPECT_EQ(Render(flow), "<93FA><967B>|<01B1>|");
}

}  // namespace
