/*
 * Checks how paragraphs become a tagged byte stream and how they are read back, singly or as runs
 * of pieces. The bytes are either spelled out in hex or written by a ContentWriter, often from a
 * scratch flow, and then go to a ContentReader whose flags say which parts to expect.
 * Paragraph::Read takes one piece, InsertParagraphRun a counted run with breaks between its
 * pieces, and InsertParagraphRuns a counted list of runs. Afterwards the tests look at the
 * stream's error, the text, the attributes, the attached positions and the object count in body,
 * because a failed read must leave no half-inserted text or stray objects.
 */
#include <gtest/gtest.h>

#include "TextStreamSupport.h"
#include "foundation/InternalError.h"
#include "foundation/TextFlow.h"

namespace {
// Includes bit 1 for the text, 2 for the character attributes and 8 for the paragraph attribute,
// as the cases of the first test show. The flags are not part of the bytes, so a reader has to be
// given the value the writer used.
const uint32_t DocumentFlags = 15;

// from and to are raw indices, so a whole paragraph runs from 0 to EndIndex(), not to Length().
// The error check is an EXPECT because a gtest ASSERT cannot be used in a function that returns a
// value.
ByteList WriteParagraph(Paragraph* p, uint32_t flags, int from, int to) {
  ContentWriter writer(flags);
  p->Write(&writer.stream, from, to);
  EXPECT_EQ(writer.stream.Error(), 0);
  return writer.Bytes();
}
}  // namespace

using ParagraphStreamTest = TextStreamTest;

// Writes one paragraph under different flags and compares the bytes. Flags 11 give the paragraph
// attribute 5 as 65, then the count 2 as 62, then a code and an attribute for each character.
// Clearing a bit drops its part but never the count: with 8 alone, the 62 is followed directly by
// the two chunk ends.
TEST_F(ParagraphStreamTest, ParagraphBytesFollowTheContentFlags) {
  TextPos pos(First(), 0);
  Type(&pos, "AB", 3);
  First()->SetAttribute(5);
  // Taken after the typing, which moves the end. It stays good for the later calls because they
  // change attribute bits and not the text.
  int end = First()->EndIndex();
  // Derivations as plain indices (no compact table references).
  EXPECT_EQ(WriteParagraph(First(), 11, 0, end), Hex("24 61 70 65 24 75 62 62 41 41 63 41 42 63 21 21"));
  EXPECT_EQ(WriteParagraph(First(), 1, 0, end), Hex("24 61 70 24 75 62 62 41 41 41 42 21 21"));
  EXPECT_EQ(WriteParagraph(First(), 2, 0, end), Hex("24 61 70 24 75 62 62 63 63 21 21"));
  EXPECT_EQ(WriteParagraph(First(), 8, 0, end), Hex("24 61 70 65 24 75 62 62 21 21"));
  TextPos start(First(), 0);
  // pos was carried behind "AB" by the typing, so the range from start covers both characters. The
  // bytes must still show the plain attribute 3 for each.
  SetHighlightBits(&pos, &start, 0, AttrCurrentHighlight);
  EXPECT_EQ(WriteParagraph(First(), 2, 0, end), Hex("24 61 70 24 75 62 62 63 63 21 21"))
      << "highlight bits are never written";
}

// Copies a paragraph with text, an object and both kinds of attribute into an emptied second
// paragraph, then compares them character by character. The source becomes x, 1, the object, then
// aybz: seven characters.
TEST_F(ParagraphStreamTest, RoundTripWithAllFlagsIntoAnEmptyParagraph) {
  Build("xaybz|q");
  TextPos a(First(), First()->RawOfOffset(1));
  TextPos gap(First(), First()->RawOfOffset(3));
  // Puts the gap at offset 3, in front of 'b', while the insertion comes at offset 1, so typing
  // has to move the gap back first.
  First()->MoveGap(&gap);
  Type(&a, "1", CharDeriv(7));
  First()->SetAttribute(ParaDeriv(9));
  AddObject(&a);
  UseRealDerivations();
  ByteList bytes = WriteParagraph(First(), DocumentFlags, 0, First()->EndIndex());

  Paragraph* target = Nth(2);
  TextPos* start = target->CreateStartPos();
  // Shares offset 0 with start. Reading advances start alone, so this position must still be at 0
  // afterwards.
  TextPos inFront(target, 0);
  {
    TextPos clear(target, target->EndIndex());
    DeleteRange(start, &clear);
  }
  ContentReader reader(bytes, DocumentFlags);
  target->Read(&reader.stream, start);
  ASSERT_EQ(reader.stream.Error(), 0);
  ASSERT_EQ(target->Length(), First()->Length());
  for (int i = 0; i < target->Length(); ++i) {
    if (IsObjectCode(First()->CodeAt(i))) {
      EXPECT_TRUE(IsObjectCode(target->CodeAt(i)));
      EXPECT_NE(target->CodeAt(i), First()->CodeAt(i)) << "a read object is registered under a new id";
    } else {
      EXPECT_EQ(target->CodeAt(i), First()->CodeAt(i)) << i;
    }
    EXPECT_EQ(target->AttrAt(i), First()->AttrAt(i)) << i;
  }
  EXPECT_EQ(target->Attribute(), ParaDeriv(9));
  EXPECT_EQ(start->Offset(), target->Length()) << "the reading position ends behind the text";
  EXPECT_EQ(inFront.Offset(), 0);
  // The source object is still registered while its copy is read into the same body, so both are
  // counted.
  EXPECT_EQ(body.CountObjects(), 2);
  ExpectPositionsValid();
  // CreateStartPos hands over a heap object that the caller deletes.
  delete start;
}

// The bytes carry the paragraph attribute 7 and no characters, so what varies is the flags and
// whether the target, whose attribute is 2, already has text.
TEST_F(ParagraphStreamTest, ParagraphAttributeReplacementRules) {
  // A read with text (bit 1) keeps the attribute of a paragraph that already has characters: flags
  // 9 leave 2 in place there but give 7 to an empty one. Adding 32 forces the replacement, and
  // without bit 1 it happens anyway.
  struct Case { uint32_t flags; bool empty; bool replaced; } cases[] = {
      {9, true, true}, {9, false, false}, {8 + 32 + 1, false, true}, {8 + 2, false, true}, {8, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    TearDownFlow();
    TextPos pos(First(), 0);
    if (!c.empty) Type(&pos, "x");
    First()->SetAttribute(2);
    ContentReader reader(Hex("24 61 70 67 24 75 62 60 21 21"), c.flags);
    First()->Read(&reader.stream, &pos);
    ASSERT_EQ(reader.stream.Error(), 0);
    EXPECT_EQ(First()->Attribute(), c.replaced ? 7 : 2);
  }
}

// With flag 2 alone a read recolours characters from the position onwards and inserts nothing.
// Starting at offset 1, the values 1, 2 and 3 land on b, c and d, so the attributes end as 0, 1,
// 2, 3.
TEST_F(ParagraphStreamTest, AttributesOnlyOverwriteExistingCharacters) {
  Build("abcd");
  TextPos gap(First(), First()->RawOfOffset(2));
  // The gap at offset 2 lies inside the range to be overwritten, so the read must step across it.
  First()->MoveGap(&gap);
  TextPos start(First(), 0);
  SetHighlightBits(&start, &gap, 0, AttrOtherHighlight);
  TextPos at(First(), First()->RawOfOffset(1));
  // Five derivations for three characters: the last two fall past the end and are dropped.
  ContentReader reader(Hex("24 61 70 24 75 62 65 61 62 63 64 65 21 21 6A"), 2);
  First()->Read(&reader.stream, &at);
  ASSERT_EQ(reader.stream.Error(), 0);
  EXPECT_EQ(Text(First()), "abcd");
  const WORD expected[] = {0, 1, 2, 3};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(First()->AttrAt(i), expected[i]) << i;
  // Offset 1 was highlighted before the read. Its derivation changes from 0 to 1 while the
  // highlight bits in the same word survive.
  EXPECT_EQ(First()->RawAttr(First()->RawIndexOf(1)) & AttrHighlightMask, AttrOtherHighlight);
  EXPECT_EQ(at.Offset(), 1);
  // The dropped values 4 and 5 must still be consumed. Otherwise the stream would not stand at the
  // 6A that follows the chunk.
  EXPECT_EQ(reader.stream.ReadUInt8(), 10) << "the reader stops behind the chunk";
}

// WriteText gives bare bytes without chunks or a count. A line feed code becomes 0D 0A, the
// two-byte code 0x82A0 goes out high byte first, and 0x01B1 leaves just its low byte B1.
TEST_F(ParagraphStreamTest, WriteTextBytes) {
  TextPos pos(First(), 0);
  CharCode codes[] = {'A', LineFeedCode, 0x82A0, 0x01B1, 0x0300};
  pos.Insert(codes, 5, 0);
  AddObject(&pos);
  ContentWriter writer(0);
  First()->WriteText(&writer.stream, 0, First()->EndIndex());
  EXPECT_EQ(writer.Bytes(), Hex("41 0D 0A 82 A0 B1 34 32"));
}

// The count is checked before the pieces: a complete paragraph follows the 0, yet "ab" stays
// unchanged. The second stream starts with the chunk tag of a paragraph instead of that of a run,
// which is a different error.
TEST_F(ParagraphStreamTest, RunWithCountZeroFailsAndInsertsNothing) {
  Build("ab");
  TextPos pos(First(), 1);
  ContentReader reader(Hex("24 6C 70 60 24 61 70 24 75 62 61 41 41 21 21 21"), 1);
  InsertParagraphRun(&pos, &reader.stream);
  EXPECT_EQ(reader.stream.Error(), StreamOutOfRange);
  EXPECT_EQ(FlowText(), "ab");
  ContentReader wrongTag(Hex("24 61 70 61"), 1);
  InsertParagraphRun(&pos, &wrongTag.stream);
  EXPECT_EQ(wrongTag.stream.Error(), StreamWrongTag);
}

// The writer counts a run's pieces in 32 bits: a long text selected whole has more than 65535.
TEST_F(ParagraphStreamTest, ARunOfMoreThan65535PiecesIsReadWhole) {
  Build("ab");
  // One more than 16 bits can hold. Cut to 16 bits it would be 0, which a run refuses.
  const uint32_t pieces = 65536;
  // The count follows the 43 as four bytes, lowest first: 00 00 01 00 is 65536.
  ByteList bytes = Hex("24 6C 70 43 00 00 01 00");
  // A piece with no characters, so each further piece adds nothing but a paragraph break.
  const ByteList emptyPiece = Hex("24 61 70 24 75 62 60 21 21");
  for (uint32_t n = 0; n < pieces; ++n) bytes.insert(bytes.end(), emptyPiece.begin(), emptyPiece.end());
  bytes.push_back(0x21);
  TextPos pos(First(), 1);
  ContentReader reader(bytes, 1);
  InsertParagraphRun(&pos, &reader.stream);
  EXPECT_EQ(reader.stream.Error(), StreamOk);
  uint32_t paragraphs = 0;
  for (Paragraph* p = First(); p; p = p->Next()) ++paragraphs;
  // 65536 pieces have 65535 breaks between them, which with the one existing paragraph makes
  // 65536. The first piece stays with "a" and the last one takes over "b".
  EXPECT_EQ(paragraphs, pieces);
  EXPECT_EQ(Text(First()), "a");
  EXPECT_EQ(Text(pos.Paragraph()), "b");
}

// Writes two runs, of three pieces and of one, and inserts them between 'a' and 'b'. Breaks arise
// between the pieces of a run but not between runs, so the last "z" of the first run and the "z"
// of the second meet in "zzb".
TEST_F(ParagraphStreamTest, RunsInsertWithParagraphBreaks) {
  Build("12|ab");
  ContentWriter writer(DocumentFlags);
  writer.stream.BeginChunkTagged(0x696C);
  // The list of runs has a 16-bit count, while each run below has its count written by
  // WriteUnsigned.
  writer.stream.WriteUInt16(2);
  writer.stream.BeginChunkTagged(0x706C);
  writer.stream.WriteUnsigned(3);
  for (const char* text : {"x", "yy", "z"}) {
    TearDownParagraphScratch();
    TextPos scratchPos(scratch, 0);
    Type(&scratchPos, text, CharDeriv(4));
    scratch->Write(&writer.stream, 0, scratch->EndIndex());
  }
  writer.stream.EndChunk();
  writer.stream.BeginChunkTagged(0x706C);
  writer.stream.WriteUnsigned(1);
  // scratch still holds "z" from the last round of the loop.
  scratch->Write(&writer.stream, 0, scratch->EndIndex());
  writer.stream.EndChunk();
  writer.stream.EndChunk();
  delete scratchFlow;
  scratchFlow = nullptr;

  TextPos caret(Nth(2), Nth(2)->RawOfOffset(1));
  TextPos after(Nth(2), Nth(2)->RawOfOffset(2));
  ContentReader reader(writer.Bytes(), DocumentFlags);
  EXPECT_EQ(InsertParagraphRuns(&caret, &reader.stream), 0);
  EXPECT_EQ(FlowText(), "12|ax|yy|zzb");
  EXPECT_EQ(caret.Paragraph(), Nth(4));
  // The caret stops behind the inserted "zz" and in front of the old 'b', while after stays behind
  // that 'b' at offset 3.
  EXPECT_EQ(caret.Offset(), 2);
  EXPECT_EQ(after.Paragraph(), Nth(4));
  EXPECT_EQ(after.Offset(), 3);
  EXPECT_EQ(Nth(4)->AttrAt(0), CharDeriv(4));
  EXPECT_EQ(Nth(4)->AttrAt(2), 0);
  ExpectPositionsValid();
}

// Without the text flag a piece boundary moves on to the next existing paragraph instead of
// splitting. The second piece has one value, so 'd' keeps 0 and the third paragraph is not
// reached.
TEST_F(ParagraphStreamTest, AttributeRunOverwritesFollowingParagraphs) {
  Build("ab|cd|ef");
  // A run of two pieces, attributes only: 5 5 | 6.
  ContentReader reader(Hex("24 6C 70 62 24 61 70 24 75 62 62 65 65 21 21 24 61 70 24 75 62 61 66 21 21 21"), 2);
  TextPos pos(First(), First()->RawOfOffset(0));
  InsertParagraphRun(&pos, &reader.stream);
  ASSERT_EQ(reader.stream.Error(), 0);
  EXPECT_EQ(FlowText(), "ab|cd|ef");
  EXPECT_EQ(Nth(1)->AttrAt(1), 5);
  EXPECT_EQ(Nth(2)->AttrAt(0), 6);
  EXPECT_EQ(Nth(2)->AttrAt(1), 0);
  EXPECT_EQ(pos.Paragraph(), Nth(2));
}

// The paragraph has room for one more character, but the first piece has three. It is dropped
// whole, not cut to fit, and its object is released, while the break and the second piece still go
// in.
TEST_F(ParagraphStreamTest, FullParagraphStillReadsTheSkippedPiece) {
  TextPos pos(First(), 0);
  Type(&pos, std::string(Paragraph::MaxLength - 1, 'a'));
  // Two pieces: "b" + object + "c", then "d"; the first does not fit, the second is read.
  ContentWriter writer(DocumentFlags);
  writer.stream.BeginChunkTagged(0x706C);
  writer.stream.WriteUnsigned(2);
  TearDownParagraphScratch();
  TextPos scratchPos(scratch, 0);
  Type(&scratchPos, "b", CharDeriv(3));
  CharCode objectCode = AddObject(&scratchPos);
  (void)objectCode;
  Type(&scratchPos, "c", CharDeriv(3));
  scratch->Write(&writer.stream, 0, scratch->EndIndex());
  TearDownParagraphScratch();
  TextPos scratchPos2(scratch, 0);
  Type(&scratchPos2, "d", CharDeriv(6));
  scratch->Write(&writer.stream, 0, scratch->EndIndex());
  writer.stream.EndChunk();
  // A marker behind the run. Reading it back at the end shows that the dropped piece was consumed
  // in full.
  writer.stream.WriteUnsigned(11);
  delete scratchFlow;
  scratchFlow = nullptr;
  // Deleting the scratch flow has released its object, so any object counted after the read can
  // come from the stream alone.
  ASSERT_EQ(body.CountObjects(), 0);

  ContentReader reader(writer.Bytes(), DocumentFlags);
  InsertParagraphRun(&pos, &reader.stream);
  ASSERT_EQ(reader.stream.Error(), 0);
  EXPECT_TRUE(body.ParagraphFullWarned());
  EXPECT_EQ(First()->Length(), Paragraph::MaxLength - 1);
  EXPECT_EQ(body.CountObjects(), 0) << "the object read for the dropped text is released";
  ASSERT_EQ(ParagraphCount(), 2);
  EXPECT_EQ(Text(Nth(2)), "d");
  EXPECT_EQ(Nth(2)->AttrAt(0), CharDeriv(6));
  EXPECT_EQ(reader.stream.ReadUInt8(), 11);
}

TEST_F(ParagraphStreamTest, ErrorInsideTheBufferLeavesTheParagraphAsItWas) {
  Build("xy");
  TearDownParagraphScratch();
  TextPos scratchPos(scratch, 0);
  Type(&scratchPos, "ab", 1);
  AddObject(&scratchPos);
  Type(&scratchPos, "cd", 1);
  ByteList bytes;
  {
    ContentWriter writer(DocumentFlags);
    scratch->Write(&writer.stream, 0, scratch->EndIndex());
    bytes = writer.Bytes();
  }
  delete scratchFlow;
  scratchFlow = nullptr;
  ASSERT_EQ(body.CountObjects(), 0);
  // Every cut before the last character fails without leaving text, objects or a bad position
  // behind; the two chunk ends are all that follows it.
  ASSERT_EQ(bytes[bytes.size() - 2], 0x21);
  // The longest prefix has size - 3 bytes: the two chunk ends and the last byte of the last
  // character are gone. The shortest is empty.
  for (size_t cut = 0; cut + 2 < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    TextPos pos(First(), First()->RawOfOffset(1));
    // Sits behind 'y'. Had characters gone in at offset 1 and stayed, it would no longer be at 2.
    TextPos end(First(), First()->EndIndex());
    ContentReader reader(ByteList(bytes.begin(), bytes.begin() + long(cut)), DocumentFlags);
    First()->Read(&reader.stream, &pos);
    EXPECT_NE(reader.stream.Error(), 0);
    EXPECT_EQ(Text(First()), "xy");
    EXPECT_EQ(pos.Offset(), 1);
    EXPECT_EQ(end.Offset(), 2);
    EXPECT_EQ(body.CountObjects(), 0);
    ExpectPositionsValid();
  }
}

// A file or clipboard names every character's derivation and the paragraph's attribute: a
// reference to no entry, an open one, one that repeats a reference never made, or one of the
// other kind is refused with error 18 where it is read, before anything uses it, and a piece
// longer than any paragraph is refused too rather than warned about.
TEST_F(ParagraphStreamTest, DamagedReferencesAndCountsAreRefusedWhereTheyAreRead) {
  // Static because the hook below is a lambda without captures, which can use static variables but
  // no locals. It outlives the test run and is therefore cleared first.
  static std::vector<std::string> reports;
  reports.clear();
  const InternalErrorHook previous = SetInternalErrorHook([](const char* text) { reports.push_back(text); });
  using Write = void (*)(ContentStream*);
  const Write realPara = [](ContentStream* s) { WriteDerivRef(s, ParaDeriv(4)); };
  const Write realChar = [](ContentStream* s) { WriteDerivRef(s, CharDeriv(4)); };
  const struct {
    const char* what;
    Write paragraph;
    Write character;
    uint32_t count;
  } cases[] = {
      {"a character without derivation", realPara, [](ContentStream* s) { s->WriteByte(RefNone); }, 1},
      {"a character with an open derivation", realPara, [](ContentStream* s) { s->WriteByte(RefUnspecified); }, 1},
      {"a character repeating no reference", [](ContentStream* s) { s->WriteByte(RefNone); },
       [](ContentStream* s) { s->WriteByte(RefSameAsLast); }, 1},
      {"a character with a paragraph's derivation", realPara, [](ContentStream* s) { WriteDerivRef(s, ParaDeriv(5)); },
       1},
      {"a paragraph without attribute", [](ContentStream* s) { s->WriteByte(RefNone); }, realChar, 1},
      {"a paragraph with a character's derivation", [](ContentStream* s) { WriteDerivRef(s, CharDeriv(5)); },
       realChar, 1},
      {"more characters than a paragraph holds", realPara, realChar, Paragraph::MaxLength + 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDownFlow();
    ContentWriter writer(DocumentFlags);
    writer.stream.BeginChunkTagged(0x7061);
    c.paragraph(&writer.stream);
    writer.stream.BeginChunkTagged(0x6275);
    writer.stream.WriteUnsigned(c.count);
    // Writes two characters at most, even when the count says MaxLength + 1. The refusal must come
    // from the count itself, before the characters run out.
    for (uint32_t n = 0; n < c.count && n < 2; ++n) {
      writer.stream.WriteUnsigned('a');
      c.character(&writer.stream);
    }
    writer.stream.EndChunk();
    writer.stream.EndChunk();
    ASSERT_EQ(writer.stream.Error(), 0);
    ContentReader reader(writer.Bytes(), DocumentFlags);
    TextPos pos(First(), 0);
    First()->Read(&reader.stream, &pos);
    EXPECT_EQ(reader.stream.Error(), StreamOutOfRange);
    EXPECT_EQ(First()->Length(), 0) << "nothing is taken in";
    EXPECT_FALSE(body.ParagraphFullWarned());
    // The streamed message is evaluated only when the check fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(reports.empty()) << reports.front();
    reports.clear();
  }
  // The hook is global, so the previous one goes back in place for the tests that follow.
  SetInternalErrorHook(previous);
}
