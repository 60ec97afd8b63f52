/*
 * Exercises lines of text as links in a ring closed by a sentinel, from creation and reuse through
 * stepping and indents to hit testing and inline objects. The plain tests use lines of their own
 * or one from the fixture. The frame tests add a chain of two frames on one page, both showing the
 * same flow of eight letters, and put lines into them by hand. There a walk forward depends on two
 * flags kept per line and per frame: overflow lines are skipped, and the mark for the end of the
 * flow decides whether it stops or adds a page.
 */
#include "tests/document/LineTestSupport.h"

#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/Section.h"

namespace {

using TextLineTest = LineTest;

TEST_F(TextLineTest, ANewLineNeedsFormattingAndIsARingOfItsOwn)
{
    TextLine* line = LineAt(0);
    EXPECT_EQ(TextLine::FlagNeedsFormat | TextLine::FlagTextChanged, line->Flags());
    EXPECT_EQ(line, line->RingNext());
    EXPECT_EQ(line, line->RingPrev());
    EXPECT_FALSE(line->IsSentinel());
    EXPECT_NE(line->StartPos(), nullptr);

    // A line created without a start position is a sentinel, while the fixture's line above has
    // one and is not.
    TextLine* sentinel = TextLine::Create(nullptr, nullptr);
    EXPECT_TRUE(sentinel->IsSentinel());
    TextLine::Destroy(sentinel);
}

TEST_F(TextLineTest, DestroyedRecordsAreTakenAgainFromThePool)
{
    TextLine* first = TextLine::Create(nullptr, nullptr);
    TextLine::Destroy(first);
    TextLine* again = TextLine::Create(nullptr, nullptr);
    // Equal addresses show that the freed record is the next one handed out, so no other line may
    // be created between the two calls.
    EXPECT_EQ(first, again);
    TextLine::Destroy(again);
}

TEST_F(TextLineTest, NextStopsAtTheSentinelAndAtOverflowLines)
{
    TextLine* sentinel = TextLine::Create(nullptr, nullptr);
    TextPos start(First(), 0);
    TextLine* a = TextLine::Create(nullptr, &start);
    TextLine* b = TextLine::Create(nullptr, &start);
    TextLine* c = TextLine::Create(nullptr, &start);
    // Inserting before the sentinel appends, so after the three calls the ring runs sentinel, a,
    // b, c and back to the sentinel.
    a->InsertBefore(sentinel);
    b->InsertBefore(sentinel);
    c->InsertBefore(sentinel);
    EXPECT_EQ(nullptr, a->Prev());
    EXPECT_EQ(b, a->Next());
    EXPECT_EQ(nullptr, c->Next());
    EXPECT_EQ(b, c->Prev());
    b->SetOverflow(true);
    c->SetOverflow(true);
    EXPECT_EQ(nullptr, a->Next()) << "overflow lines follow in the ring";
    // Removes b and c although they are overflow lines that Next() no longer reaches. The sentinel
    // stays, and a is linked straight to it.
    a->DeleteFollowing();
    EXPECT_EQ(sentinel, a->RingNext());
    EXPECT_EQ(a, sentinel->RingPrev());
    // Called on the sentinel, this takes the last line, a, and leaves the sentinel as a ring of
    // its own that can be destroyed alone.
    sentinel->DeleteFollowing();
    EXPECT_EQ(sentinel, sentinel->RingNext());
    TextLine::Destroy(sentinel);
}

// One row holds the three indents, the span and the limits expected from them. The first-line
// indent counts from the start indent and the end indent from high: 50, 100 and 60 in a span of 0
// to 600 give 100 + 50 = 150, 100 and 600 - 60 = 540.
struct IndentCase
{
    LONG first, start, end;
    int low, high;
    int firstStart, startOut, endOut;
};

TEST_F(TextLineTest, IndentLimitsClampTheIndentsIntoTheSpan)
{
    const IndentCase cases[] = {
        {0, 0, 0, 100, 500, 100, 100, 500},
        {50, 100, 60, 0, 600, 150, 100, 540},
        // Start and end indents together larger than the span meet at their midpoint.
        {0, 400, 300, 0, 600, 350, 350, 350},
        // A first-line indent hanging further out than the start indent stops at low.
        {-200, 100, 0, 0, 600, 0, 100, 600},
        // And one reaching beyond the end stops there.
        {900, 0, 100, 0, 600, 500, 0, 500},
        {0, -50, -50, 0, 600, 0, 0, 600},
    };
    TextLine* line = LineAt(0);
    for (const IndentCase& c : cases)
    {
        // The same line serves each row without being formatted again, because the limits follow
        // the values its paragraph has at the time of the call.
        SetParagraphValues(First(), {{ParaAttr::FirstLineIndent, c.first}, {ParaAttr::StartIndent, c.start}, {ParaAttr::EndIndent, c.end}});
        int firstStart = 0, start = 0, end = 0;
        line->IndentLimits(c.low, c.high, &firstStart, &start, &end);
        EXPECT_EQ(c.firstStart, firstStart) << c.first << " " << c.start << " " << c.end;
        EXPECT_EQ(c.startOut, start) << c.first << " " << c.start << " " << c.end;
        EXPECT_EQ(c.endOut, end) << c.first << " " << c.start << " " << c.end;
    }
}

// Lines placed in the page frames of a chain of two frames on one page.
class FrameLineTest : public LineTest
{
protected:
    void SetUp() override
    {
        LineTest::SetUp();
        section_ = AddSection(ChainLayout(2), 1);
        page_ = section_->GetFirstPage();
        left_ = page_->GetFirstPageFrame();
        right_ = left_->GetNextOnPage();
        ASSERT_NE(right_, nullptr);
        chainFlow_ = left_->FlowFromSection();
        ASSERT_EQ(chainFlow_, right_->FlowFromSection());
        // Clears both flags, so each test starts with frames that are neither dirty nor marked as
        // the end of the flow. A test that wants the walk to stop in the right frame sets the mark
        // itself.
        for (PageFrame* frame : {left_, right_})
            frame->SetFlags(0, PageFrame::FlagDirty | PageFrame::FlagFlowEnds);
        TextPos end(chainFlow_->FirstParagraph(), 0);
        std::vector<CharCode> codes = Codes("abcdefgh");
        end.Insert(codes.data(), int(codes.size()), plain);
    }

    // A formatted line in the frame, starting at the offset of the chain flow's paragraph.
    TextLine* AddLine(PageFrame* frame, int offset, int high = 600)
    {
        TextPos pos(chainFlow_->FirstParagraph(), 0);
        pos.SetOffset(offset);
        TextLine* line = TextLine::Create(frame, &pos);
        // The frame's ring is entered through its sentinel, so lines stand in the order they are
        // added. A high of 60 leaves room for two letters 30 wide, which is why the tests step
        // their offsets by 2.
        line->InsertBefore(frame->LineRing());
        FormatLine(line, 0, high);
        return line;
    }

    Section* section_ = nullptr;
    Page* page_ = nullptr;
    PageFrame* left_ = nullptr;
    PageFrame* right_ = nullptr;
    TextFlow* chainFlow_ = nullptr;
};

TEST_F(FrameLineTest, LinesAreFollowedAcrossTheFramesOfTheFlow)
{
    TextLine* a = AddLine(left_, 0, 60);
    TextLine* b = AddLine(left_, 2, 60);
    TextLine* hidden = AddLine(left_, 4, 60);
    hidden->SetOverflow(true);
    // Starts at offset 4 like the overflow line before it: the text that found no room in the left
    // frame is shown by the right one.
    TextLine* c = AddLine(right_, 4, 60);
    TextLine* d = AddLine(right_, 6, 60);

    EXPECT_EQ(b, a->NextAcrossFrames());
    EXPECT_EQ(c, b->NextAcrossFrames()) << "the overflow line is passed over";
    EXPECT_EQ(b, c->PrevAcrossFrames());
    EXPECT_EQ(c, d->PrevAcrossFrames());
    // Walking back from the very first line ends at the frame's sentinel and not at null, so
    // callers must test for a sentinel.
    TextLine* before = a->PrevAcrossFrames();
    ASSERT_NE(before, nullptr);
    EXPECT_TRUE(before->IsSentinel());
    EXPECT_EQ(left_->LineRing(), before);

    right_->SetFlags(PageFrame::FlagFlowEnds, 0);
    TextLine* after = d->NextAcrossFrames();
    EXPECT_EQ(right_->LineRing(), after);
}

TEST_F(FrameLineTest, AFrameWithoutVisibleLinesIsPassedOver)
{
    TextLine* a = AddLine(left_, 0, 60);
    TextLine* lone = AddLine(right_, 2, 60);
    lone->SetOverflow(true);
    // The right frame holds only an overflow line, so the walk has nothing to stop on there and
    // ends at that frame's sentinel.
    right_->SetFlags(PageFrame::FlagFlowEnds, 0);
    EXPECT_EQ(right_->LineRing(), a->NextAcrossFrames());
}

TEST_F(FrameLineTest, AtTheEndOfAnOrdinaryLayoutWhoseFlowGoesOnAPageIsAdded)
{
    AddLine(left_, 0, 60);
    TextLine* last = AddLine(right_, 2, 60);
    // Counted before the walk, because NextAcrossFrames() itself adds the page when the last frame
    // is not marked as the end of the flow.
    const int pagesBefore = int(section_->GetPageCount());
    TextLine* next = last->NextAcrossFrames();
    EXPECT_EQ(pagesBefore + 1, int(section_->GetPageCount()));
    ASSERT_NE(next, nullptr);
    // The new frame is laid out on the way: the walk goes on into it.
    EXPECT_EQ(next->Frame()->GetPage(), section_->GetLastPage());
}

TEST_F(FrameLineTest, HitsAreClampedIntoTheFrameAndSnapToTheNearestBoundary)
{
    TextLine* line = AddLine(left_, 0);
    SetParagraphValues(chainFlow_->FirstParagraph(), {{ParaAttr::Align, AlignLeft}});
    // Formatted a second time because the alignment was set after AddLine() had already formatted
    // the line.
    FormatLine(line, 0, 600);
    const IntRect rect = left_->GetRectInDocument();
    const int y = rect.top + 10;
    // Boundaries lie at multiples of 30, and a hit goes to the nearer one: 14 is below the middle
    // of the first letter and gives 0, 16 gives 1. Exactly in the middle, at 45, the lower offset
    // 1 wins, while 46 gives 2.
    struct HitCase
    {
        int x;
        int offset;
    };
    // Characters 30 wide from the frame's left edge.
    const HitCase cases[] = {
        {rect.left - 100, 0}, {rect.left, 0}, {rect.left + 14, 0}, {rect.left + 16, 1},
        {rect.left + 45, 1},  {rect.left + 46, 2}, {rect.left + 239, 8}, {rect.left + 5000, 8},
    };
    for (const HitCase& c : cases)
    {
        TextPos hit(chainFlow_->FirstParagraph(), 0);
        line->HitTest(POINT{c.x, y}, &hit);
        EXPECT_EQ(c.offset, hit.Offset()) << c.x - rect.left;
    }
}

TEST_F(FrameLineTest, IndentSpanMeasuresTheIndentsOnTheInnerRectangle)
{
    SetParagraphValues(chainFlow_->FirstParagraph(), {{ParaAttr::StartIndent, 100}, {ParaAttr::FirstLineIndent, -50}, {ParaAttr::EndIndent, 20}});
    TextLine* first = AddLine(left_, 0, 200);
    // Begins where the first line ended, so it is not the paragraph's first line and the
    // first-line indent of -50 does not apply: it starts at 100, where the first line starts at
    // 100 - 50 = 50. The returned value is the start indent for both.
    TextLine* second = AddLine(left_, first->length, 200);
    const IntRect inner = left_->InnerRect();
    int lineStart = 0;
    int end = 0;
    EXPECT_EQ(inner.left + 100, first->IndentSpan(&lineStart, &end));
    EXPECT_EQ(inner.left + 50, lineStart);
    EXPECT_EQ(inner.right - 20, end);
    EXPECT_EQ(inner.left + 100, second->IndentSpan(&lineStart, &end));
    EXPECT_EQ(inner.left + 100, lineStart);
}

TEST_F(FrameLineTest, PositionAtSearchesFromThePagesOrigin)
{
    TextLine* line = AddLine(left_, 0);
    const int origin = page_->GetOrigin().x;
    // Of the letter boundaries at 30 and 60, 50 is nearer to 60, hence offset 2. The returned
    // position belongs to the caller, who deletes it.
    TextPos* pos = line->PositionAt(origin + 50);
    ASSERT_NE(pos, nullptr);
    EXPECT_EQ(2, pos->Offset());
    delete pos;
}

TEST_F(FrameLineTest, AnObjectHitOnTheLineIsPlacedStandingOnTheBaseline)
{
    LineBoxObject* object = new LineBoxObject(body(), 50, 80);
    TextPos at(chainFlow_->FirstParagraph(), 0);
    at.SetOffset(2);
    CharCode code = DocumentBody::CharCodeOfId(object->Id());
    at.Insert(&code, 1, plain);
    TextLine* line = AddLine(left_, 0);
    line->top = 100;
    // Two letters 30 wide stand before the object, so its left edge is at 60. Its bottom rests on
    // the baseline, which puts its top 80 above.
    line->PlaceInlineObject(object, 60);
    const POINT origin = left_->GetOriginInDocument();
    EXPECT_EQ(origin.x + 60, object->X());
    EXPECT_EQ(origin.y + line->Baseline() - 80, object->Y());
    EXPECT_EQ(81, line->ascent);

    // The base object has no page of its own: nothing to report.
    Page* objectPage = page_;
    TextPos hit(chainFlow_->FirstParagraph(), 0);
    // The page variable is filled beforehand, so null afterwards proves that the hit test wrote
    // it. At 70 the hit is in the left half of the object, which spans 60 to 110, and so lands
    // before its code at offset 2.
    line->HitTest(POINT{origin.x + 70, origin.y + 150}, &hit, &objectPage);
    EXPECT_EQ(nullptr, objectPage);
    EXPECT_EQ(2, hit.Offset());
}

TEST_F(FrameLineTest, AHitOnAnObjectCodeWithoutItsObjectFindsNoPage)
{
    TextPos at(chainFlow_->FirstParagraph(), 0);
    // An object code whose id, 3000, belongs to no object in the body.
    CharCode code = CharCode(0x1000 | 3000);
    at.Insert(&code, 1, plain);
    TextLine* line = AddLine(left_, 0);
    const POINT origin = left_->GetOriginInDocument();
    Page* objectPage = page_;
    TextPos hit(chainFlow_->FirstParagraph(), 0);
    line->HitTest(POINT{origin.x + 1, origin.y + 10}, &hit, &objectPage);
    EXPECT_EQ(nullptr, objectPage);
    // The code takes no room: the hit lands after it, before the first letter.
    EXPECT_EQ(1, hit.Offset());
}

} // namespace
