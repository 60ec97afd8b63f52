// One run list read at many places: the first whole reading learns, from each run on, the fewest
// characters a run left adds, and a later reading stops at a paragraph with no room for them,
// leaving it as reading every run would have.
#include <gtest/gtest.h>

#include "TextStreamSupport.h"
#include "foundation/RunListShape.h"

namespace {

const uint32_t DocumentFlags = 15;
const WORD RunListTag = 0x696C;
const WORD RunTag = 0x706C;

// Counts the bytes the reading takes from its source.
class CountingSource : public BytesSource {
 public:
  using BytesSource::BytesSource;
  uint32_t Read(void* buffer, uint32_t n) override {
    const uint32_t read = BytesSource::Read(buffer, n);
    taken += read;
    return read;
  }
  uint32_t taken = 0;
};

class RunListShapeTest : public TextStreamTest {
 protected:
  // A list of runs, each of its '|'-separated pieces.
  ByteList RunList(const std::vector<std::string>& runs) {
    ContentWriter writer(DocumentFlags);
    writer.stream.BeginChunkTagged(RunListTag);
    writer.stream.WriteUInt32(uint32_t(runs.size()));
    for (const std::string& run : runs) {
      std::vector<std::string> pieces(1);
      for (char c : run) {
        if (c == '|') pieces.emplace_back();
        else pieces.back() += c;
      }
      writer.stream.BeginChunkTagged(RunTag);
      writer.stream.WriteUnsigned(uint32_t(pieces.size()));
      for (const std::string& piece : pieces) {
        TearDownParagraphScratch();
        TextPos scratchPos(scratch, 0);
        Type(&scratchPos, piece, CharDeriv(4));
        scratch->Write(&writer.stream, 0, scratch->EndIndex());
      }
      writer.stream.EndChunk();
    }
    writer.stream.EndChunk();
    return writer.Bytes();
  }

  // The shape a whole reading of the list at the end of a short paragraph learns.
  void Learn(const ByteList& bytes, RunListShape* shape) {
    TearDownFlow();
    Build("q");
    TextPos pos(First(), First()->EndIndex());
    ContentReader reader(bytes, DocumentFlags);
    bool stopped = true;
    EXPECT_EQ(InsertParagraphRuns(&pos, &reader.stream, shape, &stopped), 0);
    EXPECT_FALSE(stopped) << "a reading that learns reads the whole list";
  }
};

TEST_F(RunListShapeTest, FromEachRunTheFewestCharactersAddedWhereNothingElseCanChange) {
  const int nothing = RunListShape::NothingAdded;
  struct Case {
    const char* what;
    std::vector<std::string> runs;
    std::vector<int> fewest;
  } cases[] = {
      {"pieces of one paragraph", {"abc", "a", "abcd", "ab"}, {1, 1, 2, 2}},
      {"a paragraph end makes every run before it count", {"ab", "c|d", "abc"}, {0, 0, 3}},
      {"an empty piece adds nothing", {"", "ab", ""}, {2, 2, nothing}},
  };
  for (const Case& c : cases) {
    RunListShape shape;
    Learn(RunList(c.runs), &shape);
    ASSERT_TRUE(shape.IsKnown()) << c.what;
    std::vector<int> fewest;
    for (DWORD run = 0; run < c.runs.size(); ++run) fewest.push_back(shape.FewestFrom(run));
    EXPECT_EQ(c.fewest, fewest) << c.what;
    EXPECT_EQ(0, shape.FewestFrom(DWORD(c.runs.size()))) << c.what;
  }

  // A list cut short teaches nothing, and the next whole reading learns again.
  ByteList bytes = RunList({"ab", "abc"});
  RunListShape shape;
  TextPos pos(First(), 0);
  ContentReader cut(ByteList(bytes.begin(), bytes.end() - 6), DocumentFlags);
  bool stopped = true;
  EXPECT_NE(InsertParagraphRuns(&pos, &cut.stream, &shape, &stopped), 0);
  EXPECT_FALSE(shape.IsKnown());
  EXPECT_EQ(0, shape.FewestFrom(0));
  Learn(bytes, &shape);
  EXPECT_EQ(2, shape.FewestFrom(0));
}

TEST_F(RunListShapeTest, AReadingStopsAtAParagraphWithNoRoomForTheRunsLeft) {
  // "abc" fills the room of three, "a" and the many "ab" after it fit no more.
  std::vector<std::string> runs = {"abc", "a"};
  runs.resize(3000, "ab");
  const ByteList bytes = RunList(runs);
  RunListShape shape;
  Learn(bytes, &shape);
  ASSERT_TRUE(shape.IsKnown());

  // The same paragraph read into twice: with the shape, and reading every run.
  TearDownFlow();
  const std::string full(Paragraph::MaxLength - 3, 'x');
  Build(full + "|" + full);
  TextPos fast(First(), First()->EndIndex());
  TextPos whole(Nth(2), Nth(2)->EndIndex());
  CountingSource source(bytes);
  ContentStream stream(&source, DocumentFlags);
  ResetTableMarks();
  bool stopped = false;
  EXPECT_EQ(InsertParagraphRuns(&fast, &stream, &shape, &stopped), 0);
  EXPECT_TRUE(stopped);
  EXPECT_LT(source.taken, bytes.size() / 4) << "the runs left are not read";
  ContentReader reader(bytes, DocumentFlags);
  EXPECT_EQ(InsertParagraphRuns(&whole, &reader.stream), 0);

  EXPECT_EQ(Text(First()), full + "abc");
  EXPECT_EQ(Text(Nth(2)), Text(First()));
  EXPECT_EQ(fast.Offset(), whole.Offset());
  EXPECT_TRUE(First()->IsFull()) << "refused as the runs left would have been";
  EXPECT_TRUE(Nth(2)->IsFull());
  EXPECT_TRUE(body.ParagraphFullWarned());

  // A paragraph with room for the smallest run left reads on to it; an empty one reads every
  // run, since it takes the paragraph attribute of each.
  TearDownFlow();
  Build(std::string(Paragraph::MaxLength - 1, 'x'));
  TextPos room(First(), First()->EndIndex());
  ContentReader again(bytes, DocumentFlags);
  EXPECT_EQ(InsertParagraphRuns(&room, &again.stream, &shape, &stopped), 0);
  EXPECT_TRUE(stopped);
  EXPECT_EQ(Text(First()), std::string(Paragraph::MaxLength - 1, 'x') + "a");
  TearDownFlow();
  TextPos empty(First(), 0);
  ContentReader all(bytes, DocumentFlags);
  EXPECT_EQ(InsertParagraphRuns(&empty, &all.stream, &shape, &stopped), 0);
  EXPECT_FALSE(stopped);
  EXPECT_EQ(First()->Length(), 3 + 1 + 2 * 2998);
}

}  // namespace
