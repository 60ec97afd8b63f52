/*
 * Checks how a flow of paragraphs is written to a byte stream and read back, and how it keeps its
 * objects, its marks and its place in the body that holds it. A round trip builds the fixture's
 * flow from '|'-separated text, writes it through a ContentWriter and has a second flow in the
 * same body read the bytes through a ContentReader with the same flags. As both flows live in one
 * body, object counts and the order of flows cover the two together. Hand-written bytes and
 * cut-off streams take the place of the writer where old or damaged input is meant.
 */
#include <gtest/gtest.h>

#include "TextStreamSupport.h"
#include "document/DocumentStatistics.h"
#include "document/Document.h"
#include "editing/SelectionList.h"
#include "foundation/MarkTable.h"

using TextFlowTest = TextStreamTest;

TEST_F(TextFlowTest, OneEmptyParagraphBytesAndBack) {
  // Attribute and number differ from each other and from 0, so a field that is skipped or swapped
  // on reading shows in the checks below.
  First()->SetAttribute(4);
  flow->SetNumber(7);
  // Derivations as plain indices (no compact table references).
  ContentWriter writer(11);
  flow->Write(&writer.stream);
  ByteList bytes = writer.Bytes();
  EXPECT_EQ(bytes, Hex("26 66 74 01 00 67 61 24 61 70 64 24 75 62 60 21 21 60 21"));

  TextFlow* read = new TextFlow(&body);
  ContentReader reader(bytes, 11);
  read->Read(&reader.stream);
  ASSERT_EQ(reader.stream.Error(), 0);
  EXPECT_EQ(read->Number(), 7u);
  ASSERT_NE(read->FirstParagraph(), nullptr);
  EXPECT_EQ(read->FirstParagraph(), read->LastParagraph());
  EXPECT_EQ(read->FirstParagraph()->Attribute(), 4);
  EXPECT_TRUE(read->IsEmpty());
  EXPECT_FALSE(read->IsVertical());
}

TEST_F(TextFlowTest, RoundTripKeepsTextObjectsAndDirection) {
  Build("one|two|three");
  // The object goes into "two" behind its first character, so the third paragraph stays as it was
  // built.
  TextPos pos(Nth(2), Nth(2)->RawOfOffset(1));
  AddObject(&pos);
  // Has to run once all text is in and before Write: it reaches only characters already in the
  // flow, and table references in the stream name no derivation 0.
  UseRealDerivations();
  flow->SetVertical(true);
  ContentWriter writer(15);
  flow->Write(&writer.stream);
  TextFlow* read = new TextFlow(&body);
  ContentReader reader(writer.Bytes(), 15);
  read->Read(&reader.stream);
  ASSERT_EQ(reader.stream.Error(), 0);
  EXPECT_TRUE(read->IsVertical());
  // The two flows are compared as plain text, written by the same method, so the check doesn't
  // depend on how the content stream lays out its bytes.
  ContentWriter a(0), b(0);
  flow->WriteText(&a.stream);
  read->WriteText(&b.stream);
  EXPECT_EQ(a.Bytes(), b.Bytes());
  EXPECT_EQ(read->ParagraphByNumber(3)->Length(), 5);
  // One object in the flow that was written and one made for the flow that was read, both counted
  // by the shared body.
  EXPECT_EQ(body.CountObjects(), 2);
}

// An undo snapshot's flow record ends with the flow's identity, which the flow read back takes
// unless a live flow has it; files and the clipboard write none.
TEST_F(TextFlowTest, OnlyAnUndoSnapshotKeepsTheFlowsIdentity) {
  Build("ab");
  const uint32_t snapshot = 11 | ContentStream::ContentReplaceParaAttributes | ContentStream::ContentFlowIdentities;
  std::vector<uint32_t> written;
  ContentWriter writer(snapshot);
  writer.stream.KeepWrittenFlows(&written);
  flow->Write(&writer.stream);
  EXPECT_EQ(written, std::vector<uint32_t>{flow->Identity()});
  ContentWriter file(11);
  flow->Write(&file.stream);
  EXPECT_GT(writer.Bytes().size(), file.Bytes().size());

  // Each call leaves its flow in the body, so the flows of the first two calls still live, under
  // other identities, when the third one reads.
  auto readBack = [this](const ByteList& bytes, uint32_t flags) {
    TextFlow* read = new TextFlow(&body);
    ContentReader reader(bytes, flags);
    read->Read(&reader.stream);
    EXPECT_EQ(reader.stream.Error(), 0);
    EXPECT_EQ(read->FirstParagraph()->Length(), 2);
    return read;
  };
  // Copied out because the flow is deleted before the last comparison.
  const DWORD identity = flow->Identity();
  EXPECT_NE(readBack(writer.Bytes(), snapshot)->Identity(), identity) << "the flow written still lives";
  EXPECT_NE(readBack(file.Bytes(), 11)->Identity(), identity);
  // Only now is the identity free. The same snapshot bytes that gave a new identity above give the
  // old one below.
  delete flow;
  flow = nullptr;
  EXPECT_EQ(readBack(writer.Bytes(), snapshot)->Identity(), identity);
}

// A flow brought back by undo stands where it stood among the flows made, before one made after
// it, though the body's list has it last.
TEST_F(TextFlowTest, AFlowBackWithItsIdentityTakesItsPlaceInMakingOrder) {
  Build("ab");
  const uint32_t snapshot = 11 | ContentStream::ContentReplaceParaAttributes | ContentStream::ContentFlowIdentities;
  ContentWriter writer(snapshot);
  flow->Write(&writer.stream);
  // Made after the snapshot but before the old flow goes, so its identity is the higher one. The
  // flow read back is constructed later still and gets its earlier place only through Read.
  TextFlow* later = new TextFlow(&body);
  later->CreateFirstParagraph();
  delete flow;
  flow = nullptr;
  TextFlow* back = new TextFlow(&body);
  ContentReader reader(writer.Bytes(), snapshot);
  back->Read(&reader.stream);
  ASSERT_EQ(reader.stream.Error(), 0);
  ASSERT_LT(back->Identity(), later->Identity());
  EXPECT_EQ(body.GetLastFlow(), back);
  std::vector<TextFlow*> made;
  // The making order is checked in three ways that must agree: the links forward, the last flow
  // with its link back, and the vector the body hands out.
  for (TextFlow* each = body.FirstFlowMade(); each; each = each->NextFlowMade()) made.push_back(each);
  EXPECT_EQ(made, (std::vector<TextFlow*>{back, later}));
  EXPECT_EQ(body.LastFlowMade(), later);
  EXPECT_EQ(later->PreviousFlowMade(), back);
  EXPECT_EQ(body.FlowsInMakingOrder(), made);
}

TEST_F(TextFlowTest, VersionZeroAndMissingVerticalFlag) {
  // Version 0: no number; the chunk ends before the vertical flag; an item follows the chunk.
  TextFlow* read = new TextFlow(&body);
  ContentReader reader(Hex("24 66 74 61 24 61 70 60 24 75 62 61 41 41 60 21 21 21 6B"), 11);
  read->Read(&reader.stream);
  ASSERT_EQ(reader.stream.Error(), 0);
  EXPECT_EQ(read->Number(), 0u);
  EXPECT_FALSE(read->IsVertical());
  EXPECT_EQ(Text(read->FirstParagraph()), "A");
  EXPECT_EQ(reader.stream.ReadUInt8(), 11) << "the reader is behind the chunk's end";
}

TEST_F(TextFlowTest, ParagraphCountZeroStillGivesOneParagraph) {
  TextFlow* read = new TextFlow(&body);
  ContentReader reader(Hex("26 66 74 01 00 61 60 60 21"), 11);
  read->Read(&reader.stream);
  EXPECT_EQ(reader.stream.Error(), 0);
  ASSERT_NE(read->FirstParagraph(), nullptr);
  EXPECT_TRUE(read->IsEmpty());
}

// Reads every prefix of a valid stream that is shorter than the whole, from no bytes at all to one
// byte missing. Each must report an error and still leave a flow that can be walked, given
// positions and deleted.
TEST_F(TextFlowTest, DamagedFlowStaysConsistent) {
  Build("ab|cd|ef");
  TextPos pos(Nth(2), Nth(2)->RawOfOffset(1));
  AddObject(&pos);
  AddObject(&pos);
  ContentWriter writer(15);
  flow->Write(&writer.stream);
  ByteList bytes = writer.Bytes();
  const int objectsBefore = body.CountObjects();
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    TextFlow* read = new TextFlow(&body);
    ContentReader reader(ByteList(bytes.begin(), bytes.begin() + long(cut)), 15);
    read->Read(&reader.stream);
    EXPECT_NE(reader.stream.Error(), 0);
    ASSERT_NE(read->FirstParagraph(), nullptr);
    // Each object made before the stream broke off has its code in the text, and each code its
    // object. A surplus on either side would make the numbers differ.
    EXPECT_EQ(body.CountObjects() - objectsBefore, ObjectCodesInText(read));
    ExpectPositionsValid(read);
    TextPos* start = read->CreateStartPos();
    TextPos* end = read->CreateEndPos();
    EXPECT_FALSE(TextPosBefore(end, start));
    // The positions stand on the rings of the flow's paragraphs and belong to the caller, so they
    // go before the flow does.
    delete start;
    delete end;
    delete read;
    // Deleting the flow takes its objects along, which also keeps objectsBefore right for the next
    // cut.
    EXPECT_EQ(body.CountObjects(), objectsBefore);
  }
}

TEST_F(TextFlowTest, WriteTextPutsLineBreaksBetweenParagraphsOnly) {
  Build("A||B");
  ContentWriter writer(0);
  flow->WriteText(&writer.stream);
  // The empty middle paragraph shows as two line breaks in a row, and no break follows the last
  // paragraph.
  EXPECT_EQ(writer.Bytes(), Hex("41 0D 0A 0D 0A 42"));
}

TEST_F(TextFlowTest, StatisticsCountParagraphsAndCharacters) {
  Build("ab|\x82\xA0");
  DocumentStatistics statistics;
  flow->CountStatistics(&statistics);
  EXPECT_EQ(statistics.paragraphs, 2);
  // Two letters and two bytes above 0x7F, each typed as a code of its own, make 4.
  EXPECT_EQ(statistics.halfWidthCharacters, 4) << "the fixture types bytes, not double-byte codes";
  EXPECT_EQ(statistics.lines, 0);
}

TEST_F(TextFlowTest, StaleMarkKeepsTheEarliestParagraph) {
  Build("a|b|c");
  flow->MarkNumbersStale(Nth(3));
  // Paragraph 2 lies before the marked 3, so the mark moves back to it; the call after this one
  // names a later paragraph and changes nothing. A null paragraph clears the mark.
  flow->MarkNumbersStale(Nth(2));
  flow->MarkNumbersStale(Nth(3));
  EXPECT_EQ(flow->StaleMark(), Nth(2));
  flow->MarkNumbersStale(nullptr);
  EXPECT_EQ(flow->StaleMark(), nullptr);
}

TEST_F(TextFlowTest, FlowsJoinAndLeaveTheBodyList) {
  TextFlow* second = new TextFlow(&body);
  EXPECT_EQ(body.FirstFlow(), flow);
  EXPECT_EQ(body.GetLastFlow(), second);
  EXPECT_TRUE(second->Flags() & TextFlow::FlagNeedsFormatting);
  delete second;
  EXPECT_EQ(body.GetLastFlow(), flow);
  EXPECT_EQ(flow->NextFlow(), nullptr);
}

namespace {
// An object that records the stream it was asked to mark its attributes on. The field starts at 1,
// which is no real stream, so a call with null could be told from no call; it is mutable because
// the overridden method is const.
class MarkingObject : public AnchoredObject {
 public:
  MarkingObject(DocumentBody* body, TextPos* anchor) : AnchoredObject(body, anchor, 0, 0) {}
  void MarkUsedAttributes(ContentStream* stream) const override { marked = stream; }
  mutable ContentStream* marked = reinterpret_cast<ContentStream*>(1);
};
}  // namespace

TEST_F(TextFlowTest, DroppingReferencesTellsTheBookmarks) {
  Document document;
  TextFlow* marked = new TextFlow(document.GetBody());
  TextPos start(marked->CreateFirstParagraph(), 0);
  Selection* selection = new Selection();
  selection->InitAt(&start);
  SelectionList* ranges = new SelectionList();
  ranges->Append(selection);
  // Add must succeed first, or the Find at the end would give 0 without DropReferences having done
  // anything.
  ASSERT_GT(TheMarkTable->Add("flow", &document, ranges), 0);
  marked->DropReferences(nullptr);
  EXPECT_EQ(TheMarkTable->Find("flow", &document), 0);
}

TEST_F(TextFlowTest, UsedAttributePassReachesObjects) {
  TextPos pos(First(), 0);
  MarkingObject* object = new MarkingObject(&body, &pos);
  CharCode code = body.ObjectCharCode(object);
  // The object is reached through its code in the text, so the code has to be inserted before the
  // pass over the flow can find it.
  pos.Insert(&code, 1, GetEmptyDeriv(true));
  ContentWriter writer(15);
  flow->MarkUsedAttributes(&writer.stream);
  EXPECT_EQ(object->marked, &writer.stream);
}

TEST_F(TextFlowTest, ReadParagraphsKeepOnlyTheirTextsSizeUntilEdited) {
  Build("one|three more|abcdefgh|");
  UseRealDerivations();
  ContentWriter writer(15);
  flow->Write(&writer.stream);
  TextFlow* read = new TextFlow(&body);
  ContentReader reader(writer.Bytes(), 15);
  read->Read(&reader.stream);
  ASSERT_EQ(reader.stream.Error(), 0);
  // Eight characters fill their buffers and an empty paragraph has none: neither saves a byte.
  const bool compact[] = {true, true, false, false};
  for (int n = 1; n <= 4; ++n) {
    EXPECT_EQ(read->ParagraphByNumber(n)->IsCompact(), compact[n - 1]) << n;
    EXPECT_EQ(read->ParagraphByNumber(n)->Length(), flow->ParagraphByNumber(n)->Length()) << n;
  }
  Paragraph* second = read->ParagraphByNumber(2);
  // Offset 5 is just behind "three". Typing there needs room the compact paragraph doesn't have,
  // so it gives up its compact form and keeps its text.
  TextPos at(second, second->RawOfOffset(5));
  Type(&at, "XY");
  EXPECT_FALSE(second->IsCompact());
  EXPECT_EQ(Text(second), "threeXY more");
  delete read;
}
