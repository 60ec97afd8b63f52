// Frames filled with lines and text reflowed across frames and pages, on the fixed-metrics
// device. A frame is 720 wide (margins of 60 each side) and five lines high; the characters a
// line holds (C) and a line's height (H) are measured first.

#include "tests/document/LineTestSupport.h"
#include "tests/document/FormattedStateSupport.h"

#include "document/AnchoredLayout.h"
#include "document/FlowFormatting.h"
#include "document/TextFrame.h"
#include "shell/Invalidation.h"
#include "tests/support/RandomSeeds.h"

#include <algorithm>
#include <map>
#include <random>
#include <sstream>

namespace {

std::vector<IntRect> recorded;

void Record(PageFrame*, const IntRect& band)
{
    recorded.push_back(band);
}

class FlowFormattingTest : public LineTest
{
protected:
    void SetUp() override
    {
        LineTest::SetUp();
        std::string probe;
        for (int n = 0; n < 40; ++n)
            probe += "あ";
        Append(probe.c_str());
        TextLine* line = Format(0, 0, 600);
        C = line->length;
        H = line->GetHeight();
        ASSERT_GT(C, 2);
        ASSERT_GT(H, 20);
    }

    void TearDown() override
    {
        SetInvalidationRecorder(nullptr);
        recorded.clear();
        LineTest::TearDown();
    }

    // A section of one page whose layout holds `frames` frames side by side in one chain.
    void MakeSection(int frames = 1, int placement = 4, int32_t kind = LayoutOrdinary)
    {
        LayoutBlueprint blueprint;
        blueprint.AddItem(TextItem(placement));
        const int16_t width = int16_t(720 * frames);
        blueprint.AddStep(new BlueprintStep(StepMakeGrid, width, int16_t(5 * H)));
        for (int n = 1; n < frames; ++n)
            blueprint.AddStep(new BlueprintStep(StepAddLine, 1, 4, int16_t(720 * n)));
        blueprint.AddStep(new BlueprintStep(StepPlaceFrame, 2, 1, 1));
        for (int n = 1; n < frames; ++n)
            blueprint.AddStep(new BlueprintStep(StepCopyCell, int16_t(n == 1 ? 2 : 3 + n), 1, int16_t(4 + n), 1, 1));
        Layout* layout = Layout::LayoutFromBlueprint(body(), &blueprint, kind, "reflow");
        ASSERT_NE(layout, nullptr);
        section = AddSection(layout, 1);
        text = section->FlowAt(1);
        ASSERT_NE(text, nullptr);
    }

    // Paragraphs of double-byte characters, `counts` characters each.
    void Fill(std::vector<int> counts)
    {
        for (size_t n = 0; n < counts.size(); ++n)
        {
            std::string sjis;
            for (int c = 0; c < counts[n]; ++c)
                sjis += "あ";
            TextPos end(text->LastParagraph(), text->LastParagraph()->EndIndex());
            if (n > 0)
            {
                end.SplitParagraph();
                end.SetToParagraphEnd(text->LastParagraph());
            }
            std::vector<CharCode> codes = Codes(sjis.c_str());
            end.Insert(codes.data(), int(codes.size()), plain);
        }
        ReformatWholeFlow(text);
    }

    Paragraph* ParagraphAt(int n)
    {
        Paragraph* paragraph = text->FirstParagraph();
        while (n-- > 1 && paragraph)
            paragraph = paragraph->Next();
        return paragraph;
    }

    std::vector<PageFrame*> Frames()
    {
        std::vector<PageFrame*> frames;
        for (PageFrame* frame = text->FirstPageFrame(); frame; frame = frame->NextInFlow())
            frames.push_back(frame);
        return frames;
    }

    static std::vector<int> Tops(PageFrame* frame)
    {
        std::vector<int> tops;
        for (TextLine* line = frame->LineRing()->RingNext(); !line->IsSentinel() && !line->IsOverflow();
             line = line->RingNext())
            tops.push_back(line->top);
        return tops;
    }

    // Paragraph number and offset of each frame's visible lines' starts.
    std::vector<std::pair<int, int>> Starts(PageFrame* frame)
    {
        std::vector<std::pair<int, int>> starts;
        for (TextLine* line = frame->LineRing()->RingNext(); !line->IsSentinel() && !line->IsOverflow();
             line = line->RingNext())
        {
            int number = 1;
            for (Paragraph* p = text->FirstParagraph(); p && p != line->StartPos()->Paragraph(); p = p->Next())
                ++number;
            starts.push_back({number, line->StartPos()->Offset()});
        }
        return starts;
    }

    int IdleStepsUntilDone()
    {
        int steps = 0;
        while (body()->FormatIdleStep() && steps < 1000)
            ++steps;
        return steps;
    }

    using Starts_ = std::vector<std::pair<int, int>>;

    Section* section = nullptr;
    TextFlow* text = nullptr;
    int C = 0;
    int H = 0;
};

TEST_F(FlowFormattingTest, TextFillsFramesAndPagesAndTheLastFrameIsTopAligned)
{
    MakeSection();
    Fill({2 * C + 1, 2 * C + 1, 2 * C + 1});  // 3 lines each
    text->FormatAll();
    std::vector<PageFrame*> frames = Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(section->GetPageCount(), 2);
    EXPECT_EQ(Starts(frames[0]), (Starts_{{1, 0}, {1, C}, {1, 2 * C}, {2, 0}, {2, C}}));
    EXPECT_EQ(Starts(frames[1]), (Starts_{{2, 2 * C}, {3, 0}, {3, C}, {3, 2 * C}}));
    EXPECT_EQ(Tops(frames[0]), (std::vector<int>{0, H, 2 * H, 3 * H, 4 * H}));
    EXPECT_EQ(Tops(frames[1]), (std::vector<int>{0, H, 2 * H, 3 * H})) << "the flow ends here: top-aligned";
    EXPECT_TRUE(frames[1]->Flags() & PageFrame::FlagFlowEnds);
    EXPECT_FALSE(frames[0]->Flags() & PageFrame::FlagFlowEnds);
    EXPECT_FALSE(text->Flags() & TextFlow::FlagNeedsFormatting);
    EXPECT_EQ(ParagraphAt(2)->StartFrame(), frames[0]);
    EXPECT_EQ(ParagraphAt(3)->StartFrame(), frames[1]);
    EXPECT_EQ(CountVisibleLines(frames[0]), 5);

    TextPos inSecondFrame(ParagraphAt(3), 0);
    EXPECT_EQ(FindFrameOfPosition(&inSecondFrame), frames[1]);
    EXPECT_EQ(PageOfPosition(&inSecondFrame), frames[1]->GetPage());
    inSecondFrame.SetOffset(C + 1);
    TextLine* line = LineOfPosition(&inSecondFrame);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->StartPos()->Offset(), C);
    const int y = frames[1]->GetPage()->GetOrigin().y + frames[1]->GetTextFrame()->Y() + 2 * H + H / 2;
    EXPECT_EQ(NearestLine(frames[1], y)->StartPos()->Offset(), C);
}

// A paragraph before the front whose record of its frame is gone (the frame that made it was
// deleted) or names a frame that shows other text now is still found in its own frame.
TEST_F(FlowFormattingTest, APositionWhoseParagraphRecordIsGoneOrStaleIsFoundInItsFrame)
{
    MakeSection();
    Fill(std::vector<int>(15, C - 1));
    text->FormatAll();
    std::vector<PageFrame*> frames = Frames();
    ASSERT_EQ(frames.size(), 3u);
    Paragraph* middle = ParagraphAt(7);
    ASSERT_EQ(middle->StartFrame(), frames[1]);
    for (PageFrame* record : {static_cast<PageFrame*>(nullptr), frames[2]})
    {
        middle->SetStartFrame(record);
        TextPos at(middle, 1);
        EXPECT_EQ(FindFrameOfPosition(&at), frames[1]);
        EXPECT_EQ(FrameOfPosition(&at), frames[1]);
    }
}

TEST_F(FlowFormattingTest, IdleStepsGrowAndShrinkThePages)
{
    MakeSection();
    Fill({C - 1});
    text->FormatAll();
    ASSERT_EQ(section->GetPageCount(), 1);

    // Twelve more lines of text at the end.
    TextPos end(text->LastParagraph(), text->LastParagraph()->EndIndex());
    TextPos from(end);
    std::string more;
    for (int n = 0; n < 12 * C; ++n)
        more += "い";
    std::vector<CharCode> codes = Codes(more.c_str());
    end.Insert(codes.data(), int(codes.size()), plain);
    MarkFramesDirtyBetween(text, &from, &end);
    EXPECT_GE(IdleStepsUntilDone(), 3) << "one frame a step";
    EXPECT_EQ(section->GetPageCount(), 3);
    EXPECT_FALSE(body()->FormatIdleStep());

    // Back to one line: the pages the text no longer reaches go.
    TextPos cut(text->FirstParagraph(), 0);
    cut.SetOffset(C - 1);
    TextPos stop(text->LastParagraph(), text->LastParagraph()->EndIndex());
    DeleteRange(&cut, &stop);
    MarkFramesDirtyBetween(text, &cut, &cut);
    IdleStepsUntilDone();
    EXPECT_EQ(section->GetPageCount(), 1);
    EXPECT_EQ(Starts(Frames()[0]), (Starts_{{1, 0}}));
}

TEST_F(FlowFormattingTest, TheFirstLineOfAFrameGetsNoSpacing)
{
    MakeSection();
    Fill({4 * C - 1, C - 1, C - 1});
    SetParagraphValues(ParagraphAt(2), {{ParaAttr::ParaSpacing, 20}, {ParaAttr::LineSpacing, 5}});
    SetParagraphValues(ParagraphAt(3), {{ParaAttr::ParaSpacing, 20}});
    ReformatWholeFlow(text);
    text->FormatAll();
    std::vector<PageFrame*> frames = Frames();
    ASSERT_EQ(frames.size(), 2u);
    // With its 25 before it the second paragraph's line does not fit as the fifth: it starts the
    // next frame, and there without spacing.
    EXPECT_EQ(Starts(frames[0]).size(), 4u);
    EXPECT_EQ(Starts(frames[1]).front(), (std::pair<int, int>{2, 0}));
    EXPECT_EQ(Tops(frames[1]), (std::vector<int>{0, H + 20})) << "the third paragraph keeps its 20";
}

TEST_F(FlowFormattingTest, APageStartParagraphLeavesTheRestOfThePageEmpty)
{
    MakeSection(2, 1);
    Fill({C - 1, C - 1});
    SetParagraphValues(ParagraphAt(2), {{ParaAttr::Placement, PlacementPageStart}});
    ReformatWholeFlow(text);
    text->FormatAll();
    std::vector<PageFrame*> frames = Frames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(Starts(frames[0]).size(), 1u);
    EXPECT_TRUE(Starts(frames[1]).empty()) << "the page's second frame stays empty";
    EXPECT_EQ(Starts(frames[2]), (Starts_{{2, 0}}));
    EXPECT_NE(frames[2]->GetPage(), frames[0]->GetPage());
}

TEST_F(FlowFormattingTest, AFrameStartParagraphBeginsTheNextFrame)
{
    MakeSection(2, 1);
    Fill({C - 1, C - 1});
    SetParagraphValues(ParagraphAt(2), {{ParaAttr::Placement, PlacementFrameStart}});
    ReformatWholeFlow(text);
    text->FormatAll();
    std::vector<PageFrame*> frames = Frames();
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(Starts(frames[1]), (Starts_{{2, 0}}));
    EXPECT_EQ(frames[1]->GetPage(), frames[0]->GetPage());
}

TEST_F(FlowFormattingTest, AKeptTogetherParagraphMovesWholeUnlessItIsTheFrameFirst)
{
    MakeSection(1, 1);
    Fill({3 * C - 1, 3 * C - 1, 8 * C - 1});
    SetParagraphValues(ParagraphAt(2), {{ParaAttr::DontSplit, 1}});
    SetParagraphValues(ParagraphAt(3), {{ParaAttr::DontSplit, 1}});
    ReformatWholeFlow(text);
    text->FormatAll();
    std::vector<PageFrame*> frames = Frames();
    ASSERT_EQ(frames.size(), 4u);
    EXPECT_EQ(Starts(frames[0]).size(), 3u) << "the second paragraph would be split: it moves";
    EXPECT_EQ(Starts(frames[1]), (Starts_{{2, 0}, {2, C}, {2, 2 * C}})) << "and so does the third";
    EXPECT_EQ(Starts(frames[2]).size(), 5u) << "as the frame's first paragraph it is split";
    EXPECT_EQ(Starts(frames[2]).front(), (std::pair<int, int>{3, 0}));
    EXPECT_EQ(Starts(frames[3]).size(), 3u);
}

TEST_F(FlowFormattingTest, PlacementsAcrossTheLines)
{
    struct Case {
        int placement;
        std::vector<int> tops;
    };
    // Two lines in five: three lines to spare.
    const Case cases[] = {{1, {0, H}}, {2, {3 * H / 2, 3 * H / 2 + H}}, {3, {3 * H, 4 * H}}, {4, {0, H}}};
    for (const Case& each : cases)
    {
        SCOPED_TRACE(each.placement);
        MakeSection(1, each.placement);
        Fill({2 * C - 1});
        text->FormatAll();
        EXPECT_EQ(Tops(Frames()[0]), each.tops);
    }
}

TEST_F(FlowFormattingTest, AdjustedPlacementSpreadsAFullFrame)
{
    MakeSection(1, 4);
    // With a line spacing of 10 a fifth line does not fit: four lines fill the frame and the room
    // left over is shared out among them.
    Fill({10 * C - 1});
    SetParagraphValues(ParagraphAt(1), {{ParaAttr::LineSpacing, 10}});
    ReformatWholeFlow(text);
    text->FormatAll();
    std::vector<int> tops = Tops(Frames()[0]);
    ASSERT_EQ(tops.size(), 4u);
    EXPECT_GT(tops.front(), 0);
    EXPECT_GT(tops[3] + H, 4 * H + 30);
    EXPECT_LE(tops[3] + H, 5 * H);
    EXPECT_GT(tops[1] - tops[0], H + 10);
}

TEST_F(FlowFormattingTest, VerticalLinesRunFromTheRightEdgeLeftward)
{
    MakeSection(1, 1);
    text->SetVertical(true);
    Fill({3 * C - 1});
    text->FormatAll();
    PageFrame* frame = Frames()[0];
    const IntRect inner = frame->InnerRect();
    std::vector<int> tops = Tops(frame);
    ASSERT_GE(tops.size(), 2u);
    const POINT first = frame->LocalToPage(POINT{0, tops[0]});
    const POINT second = frame->LocalToPage(POINT{0, tops[1]});
    EXPECT_EQ(first.x, inner.right);
    EXPECT_LT(second.x, first.x);
    const POINT back = frame->PageToLocal(first);
    EXPECT_EQ(back.y, tops[0]);
    EXPECT_EQ(frame->BlockToPage(tops[1]), second.x);
}

TEST_F(FlowFormattingTest, AOneLineEditRepaintsOnlyThatLinesBand)
{
    MakeSection(1, 1);
    Fill({3 * C - 1});
    text->FormatAll();
    SetInvalidationRecorder(Record);
    // Another character in place of one on the middle line keeps every line start where it was.
    TextPos at(text->FirstParagraph(), 0);
    at.SetOffset(C + 3);
    CharCode code = 0x82A2;
    TextPos next(at);
    next.Advance(1);
    DeleteRange(&at, &next);
    at.Insert(&code, 1, plain);
    at.SetOffset(C + 3);
    TextPos after(at);
    after.Forward();
    MarkFramesDirtyBetween(text, &at, &after);
    text->FormatStep();
    ASSERT_EQ(recorded.size(), 1u);
    const IntRect frame = Frames()[0]->GetFrameRect();
    // From the middle of the first line to the middle of the third.
    EXPECT_EQ(recorded[0].top, frame.top + H / 2);
    EXPECT_EQ(recorded[0].bottom, frame.top + 2 * H + H / 2);
}

TEST_F(FlowFormattingTest, AnEditCoveringAFrameRepaintsItWhole)
{
    MakeSection();
    Fill({C - 1, 6 * C - 1, C - 1});
    text->FormatAll();
    std::vector<PageFrame*> frames = Frames();
    ASSERT_EQ(frames.size(), 2u);
    SetInvalidationRecorder(Record);
    TextPos from(ParagraphAt(1), 0);
    TextPos to(ParagraphAt(3), ParagraphAt(3)->EndIndex());
    MarkFramesDirtyBetween(text, &from, &to);
    EXPECT_TRUE(frames[0]->Flags() & PageFrame::FlagDirty);
    text->FormatAll();
    ASSERT_FALSE(recorded.empty());
    const IntRect whole = frames[0]->GetFrameRect();
    EXPECT_EQ(recorded.front().top, whole.top);
    EXPECT_EQ(recorded.front().bottom, whole.bottom);
    EXPECT_EQ(recorded.front().left, whole.left);
}

} // namespace

// ---- incremental formatting against a fresh format

namespace {

class IncrementalFormattingTest : public FlowFormattingTest
{
protected:
    // The state formatting left, and the state a fresh format of the same text gives.
    void ExpectSameAsFreshFormat(const std::string& context)
    {
        const std::string incremental = FormattedState(body(), text);
        EXPECT_EQ(body()->PendingFrames(), 0) << context << ": every frame is final";
        ReformatWholeFlow(text);
        body()->FormatAll();
        body()->LayOutPages();
        EXPECT_EQ(incremental, FormattedState(body(), text)) << context;
    }

    // A paragraph by number and an offset in it, the offset kept within the paragraph.
    struct Spot
    {
        int paragraph;
        int offset;
    };

    void Place(TextPos* pos, Spot spot)
    {
        Paragraph* p = ParagraphAt(spot.paragraph);
        pos->SetToParagraphEnd(p);
        pos->SetOffset(std::min(spot.offset, p->Length()));
    }

    void InsertAt(Spot spot, int count)
    {
        std::string sjis;
        for (int c = 0; c < count; ++c)
            sjis += c % 7 == 6 ? "a" : "い";
        std::vector<CharCode> codes = Codes(sjis.c_str());
        TextPos at(text->FirstParagraph(), 0);
        Place(&at, spot);
        TextPos from(at);
        at.Insert(codes.data(), int(codes.size()), plain);
        MarkFramesDirtyBetween(text, &from, &at);
    }

    void SplitAt(Spot spot)
    {
        TextPos at(text->FirstParagraph(), 0);
        Place(&at, spot);
        Paragraph* paragraph = at.Paragraph();
        at.SplitParagraph();
        TextPos from(paragraph, 0);
        Paragraph* next = paragraph->Next() ? paragraph->Next() : paragraph;
        TextPos to(next, next->EndIndex());
        MarkFramesDirtyBetween(text, &from, &to);
    }

    void DeleteFrom(Spot spot, int count)
    {
        TextPos from(text->FirstParagraph(), 0);
        Place(&from, spot);
        TextPos to(from);
        for (int n = 0; n < count && to.Forward(); ++n)
        {
        }
        DeleteRange(&from, &to);
        MarkFramesDirtyBetween(text, &from, &from);
    }

    void MarkAt(Spot spot)
    {
        TextPos at(text->FirstParagraph(), 0);
        Place(&at, spot);
        MarkFramesDirtyBetween(text, &at, &at);
    }

    // The frames up to the flow's formatting front are formatted: lookups trust what they hold.
    void ExpectFrontOverFinalFrames(const std::string& context)
    {
        PageFrame* front = text->ResumeFrame();
        if (!front)
            return;
        int index = 0;
        for (PageFrame* frame = text->FirstPageFrame(); frame; frame = frame->NextInFlow())
        {
            ++index;
            EXPECT_FALSE(frame->Flags() & PageFrame::FlagDirty) << context << ": frame " << index;
            if (frame == front)
                break;
        }
    }

    // A second section after the first, on a layout of one frame, its own flow holding text.
    void AddFollowingSection(int paragraphs)
    {
        Section* first = section;
        TextFlow* firstText = text;
        MakeSection(1);
        std::vector<int> counts(size_t(paragraphs), 2 * C);
        Fill(counts);
        section = first;
        text = firstText;
    }

    int ParagraphCount()
    {
        int count = 0;
        for (Paragraph* p = text->FirstParagraph(); p; p = p->Next())
            ++count;
        return count;
    }
};

// Edits at two places, the second before the first, with the front between them: the frames
// past the front still hold an older layout, so the second edit's frame is found from the front,
// not by walking back from where the first marking began. A large deletion near the start, laid
// out one frame only, leaves the next frame laid out to before the front's end; an edit in the
// front's frame must still be marked.
TEST_F(IncrementalFormattingTest, AnEditBeforeTheLastMarkedPlaceIsFoundPastFramesOfAnOlderLayout)
{
    MakeSection(1);
    Fill(std::vector<int>(40, C - 1));
    body()->FormatAll();
    DeleteFrom({2, 0}, 12 * C);
    ASSERT_TRUE(body()->FormatIdleStep());
    ASSERT_EQ(text->ResumeFrame(), Frames()[0]) << "the first frame alone is laid out again";
    MarkAt({ParagraphCount() - 2, 1});
    InsertAt({4, C / 2}, 2 * C);
    IdleStepsUntilDone();
    ExpectSameAsFreshFormat("after the edit in the front's frame");
}

// A frame that starts over at the flow's start (the page before it went) is no place to walk
// back from: the frame where marking last began was such a frame, and an edit before it is
// still marked.
TEST_F(IncrementalFormattingTest, AnEditAfterTheMarkedFrameStartedOverIsMarked)
{
    MakeSection(1);
    Fill(std::vector<int>(40, C - 1));
    body()->FormatAll();
    // The flow's first two pages in a section of their own, the rest in the section after it.
    Page* third = section->GetFirstPage()->GetNext()->GetNext();
    body()->InsertSectionAfter(section->SplitAt(third), section);
    MarkAt({14, 1});
    // The first section's last page goes: the frame after it starts over.
    section->RemoveLastPages(1);
    InsertAt({3, C / 2}, 2 * C);
    IdleStepsUntilDone();
    ExpectSameAsFreshFormat("after the edit in the first frame");
}

// In a layout whose frame has no frame after it, a paragraph pushed out of the frame is held by
// no frame, as a fresh format leaves it.
TEST_F(IncrementalFormattingTest, AParagraphPushedOutOfAFrameWithNoneAfterItIsHeldByNone)
{
    MakeSection(1, 1, LayoutInline);
    Fill({C - 1, C - 1});
    body()->FormatAll();
    // The body does not place pages of such a layout itself.
    body()->LayOutPages();
    ASSERT_EQ(ParagraphAt(2)->StartFrame(), Frames()[0]);
    InsertAt({1, 0}, 6 * C);
    IdleStepsUntilDone();
    EXPECT_EQ(ParagraphAt(2)->StartFrame(), nullptr);
    ExpectSameAsFreshFormat("after the second paragraph left the frame");
}

// A paragraph pulled back into an earlier frame is recorded there, while the frame it started
// still shows it (the frames between wait to be laid out). Pushed on again to that frame's start,
// the frame is left as it was: its record is its own again once the front passes it.
TEST_F(IncrementalFormattingTest, AParagraphPulledBackAndPushedOnIsHeldByTheFrameItStartsAgain)
{
    MakeSection(1);
    Fill(std::vector<int>(25, C - 1));
    body()->FormatAll();
    Paragraph* moved = ParagraphAt(11);
    ASSERT_EQ(moved->StartFrame(), Frames()[2]);
    // Paragraphs 2 to 7 go: the first frame ends with the eleventh.
    DeleteFrom({2, 0}, 6 * C);
    ASSERT_TRUE(body()->FormatIdleStep());
    ASSERT_EQ(text->ResumeFrame(), Frames()[0]) << "the first frame alone is laid out again";
    ASSERT_EQ(moved->StartFrame(), Frames()[0]);
    // Six one-line paragraphs come back after the first.
    for (int n = 0; n < 6; ++n)
    {
        SplitAt({1, C - 1});
        InsertAt({2, 0}, C - 1);
    }
    IdleStepsUntilDone();
    EXPECT_EQ(moved->StartFrame(), Frames()[2]);
    ExpectSameAsFreshFormat("after the paragraph went back to its frame");
}

// Text pulled back over two frames: the second frame laid out again ends past the start of the
// third, which still holds an older layout's lines. An edit in a paragraph the first frame shows
// now marks that frame's lines alone; pushed on again, the paragraph is laid out anew in the
// third frame, not taken from the line the older layout left there.
TEST_F(IncrementalFormattingTest, AnEditInTextAnOlderLayoutOfALaterFrameHoldsIsLaidOutAnew)
{
    MakeSection(1);
    Fill(std::vector<int>(25, C - 1));
    body()->FormatAll();
    // Paragraphs 2 to 7 go; the first two frames alone are laid out again.
    DeleteFrom({2, 0}, 6 * C);
    ASSERT_TRUE(body()->FormatIdleStep());
    ASSERT_TRUE(body()->FormatIdleStep());
    ASSERT_EQ(text->ResumeFrame(), Frames()[1]);
    // The eleventh paragraph, the first frame's last now, loses three characters.
    DeleteFrom({5, 0}, 3);
    for (int n = 0; n < 6; ++n)
    {
        SplitAt({1, C - 1});
        InsertAt({2, 0}, C - 1);
    }
    IdleStepsUntilDone();
    ExpectSameAsFreshFormat("after the shortened paragraph went back to the third frame");
}

// A reopened document: its frames hold no lines, and the layout walks only as far as the frames
// that hold some. The last frame, painted before the layout reached it, holds lines of the text
// after the front; the frames laid out after that take those lines from it, and the edits
// between are laid out.
TEST_F(IncrementalFormattingTest, AFrameAheadOfTheLayoutOfAReopenedDocumentGivesUpItsLines)
{
    MakeSection(1);
    Fill(std::vector<int>(40, C - 1));
    body()->FormatAll();
    const std::vector<PageFrame*> frames = Frames();
    ASSERT_GE(frames.size(), 8u);
    for (PageFrame* frame : frames)
        frame->Reset();
    ASSERT_TRUE(body()->FormatIdleStep());
    ASSERT_TRUE(body()->FormatIdleStep());
    EXPECT_EQ(LinelessTailFaults(body()), "");
    frames.back()->EnsureFormatted();
    ASSERT_FALSE(frames.back()->RingIsEmpty());
    EXPECT_EQ(LinelessTailFaults(body()), "") << "after the frame ahead was laid out";
    InsertAt({7, 1}, 2 * C);
    ASSERT_TRUE(body()->FormatIdleStep());
    DeleteFrom({8, 0}, C);
    EXPECT_EQ(LinelessTailFaults(body()), "") << "after the edits";
    IdleStepsUntilDone();
    ExpectSameAsFreshFormat("after the layout reached the end");
}

// A frame that gave its first line to the frame before it keeps its other lines, and an edit in
// them is laid out before the frame is.
TEST_F(IncrementalFormattingTest, AnEditInTheLinesAFrameKeptAfterGivingOneBackIsLaidOut)
{
    MakeSection(1);
    Fill(std::vector<int>(15, C - 1));
    body()->FormatAll();
    DeleteFrom({2, 0}, C);
    ASSERT_TRUE(body()->FormatIdleStep());
    ASSERT_EQ(text->ResumeFrame(), Frames()[0]) << "the first frame alone is laid out again";
    // The eighth paragraph before the deletion, in the second frame still.
    DeleteFrom({7, 0}, 3);
    IdleStepsUntilDone();
    ExpectSameAsFreshFormat("after the edit in the second frame's kept lines");
}

// The line laid out past a frame's last visible one breaks before a Latin word that does not fit,
// its formatting having read into the word. An edit in that word, past the line's end, lets the
// word fit the line: the frame is laid out again, with a page after it and with none (as a
// table's cell has).
class ReadPastTheLastLineTest : public IncrementalFormattingTest, public ::testing::WithParamInterface<int32_t>
{
};

TEST_P(ReadPastTheLastLineTest, AnEditInTheTextTheLastLineLaidOutReadPastItsEndLaysItOutAgain)
{
    MakeSection(1, 1, GetParam());
    std::string sjis;
    for (int n = 0; n < 6 * C - 3; ++n)
        sjis += "あ";
    sjis += "abcdefghijklmn";
    std::vector<CharCode> codes = Codes(sjis.c_str());
    TextPos end(text->LastParagraph(), 0);
    end.Insert(codes.data(), int(codes.size()), plain);
    ReformatWholeFlow(text);
    body()->FormatAll();
    body()->LayOutPages();
    TextLine* overflow = Frames()[0]->LineRing()->RingPrev();
    ASSERT_TRUE(overflow->IsOverflow());
    ASSERT_EQ(C - 3, overflow->length) << "the line ends before the word";
    ASSERT_GT(overflow->readLength, overflow->length + 4) << "its formatting read into the word";
    // Three letters are left of the word.
    DeleteFrom({1, 6 * C}, 11);
    IdleStepsUntilDone();
    ExpectSameAsFreshFormat("after the word was cut short");
}

INSTANTIATE_TEST_SUITE_P(Layouts, ReadPastTheLastLineTest, ::testing::Values(LayoutOrdinary, LayoutInline),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             return std::string(info.param == LayoutOrdinary ? "PagesAfter" : "NoFrameAfter");
                         });

// A section that forgets its flows' first frames (sections may come before them) leaves their
// fronts: a flow laid out to its end is still known to be.
TEST_F(IncrementalFormattingTest, ASectionForgettingItsFirstFramesKeepsTheFlowsFront)
{
    MakeSection(1);
    Fill({C - 1});
    body()->FormatAll();
    section->ClearFlowFrameCaches();
    ExpectSameAsFreshFormat("after the section forgot its first frames");
}

// A section dropped whole with its pages, as the sections past the last page a flow keeps are,
// is out of the body when its frames are marked, so they find no frame before them. The flow
// must still end up with a front at its end, not count as formatted without one.
TEST_F(IncrementalFormattingTest, ASectionDroppedWithItsPagesLeavesTheFrontAtTheFlowsEnd)
{
    MakeSection(1);
    Fill({C - 1});
    body()->FormatAll();
    Section* later = AddSection(section->GetLayout(), 1);
    later->SetFlowAt(1, text);
    body()->RemoveSection(later);
    delete later;
    body()->FormatAll();
    ExpectSameAsFreshFormat("after the section past the end was dropped");
}

// A table's page is placed from its character only where the text holding it is laid out:
// placing it for a caret or a repaint lays nothing out, which in the middle of a change of pages
// could take away pages and sections the change still works on.
TEST_F(IncrementalFormattingTest, PlacingATablesPageLaysOutNoText)
{
    MakeSection();
    Fill({C - 1, C - 1});
    TextPos at(ParagraphAt(2), 1);
    AnchoredLayout* table = AnchoredLayout::CreateTable(body(), &at, 1200, 2 * H, 1, 1);
    ASSERT_NE(table, nullptr);
    body()->FormatAll();
    InsertAt({1, 0}, 3 * C);
    PageFrame* frame = Frames()[0];
    ASSERT_TRUE(frame->Flags() & PageFrame::FlagDirty);
    table->GetPage()->LocateInView(nullptr);
    EXPECT_TRUE(frame->Flags() & PageFrame::FlagDirty) << "the table's page waits for its text";
    body()->FormatAll();
    table->GetPage()->LocateInView(nullptr);
    EXPECT_FALSE(frame->Flags() & PageFrame::FlagDirty);
}

enum EditKind { OneCharacter, Lines, Split, Delete, DeleteAcross };

struct EditCase
{
    int frames;
    EditKind kind;
    const char* where;
};

std::string EditCaseName(const ::testing::TestParamInfo<EditCase>& info)
{
    static const char* const kinds[] = {"OneCharacter", "ThreeLines", "Split", "Delete", "DeleteAcross"};
    return std::to_string(info.param.frames) + "Frames" + kinds[info.param.kind] + "At" + info.param.where;
}

std::vector<EditCase> EditCases()
{
    std::vector<EditCase> cases;
    for (int frames : {1, 2})
        for (EditKind kind : {OneCharacter, Lines, Split, Delete, DeleteAcross})
            for (const char* where : {"Start", "Middle", "End"})
                cases.push_back({frames, kind, where});
    return cases;
}

class IncrementalEditTest : public IncrementalFormattingTest, public ::testing::WithParamInterface<EditCase>
{
};

TEST_P(IncrementalEditTest, EditsNearTheStartMiddleAndEndFormatAsAFreshFormatDoes)
{
    const EditCase& edit = GetParam();
    MakeSection(edit.frames);
    std::vector<int> counts;
    for (int n = 0; n < 30; ++n)
        counts.push_back((n * 7) % (3 * C));
    Fill(counts);
    body()->FormatAll();
    const int paragraph = edit.where[0] == 'S' ? 1 : edit.where[0] == 'M' ? 15 : 30;
    const Spot at = {paragraph, edit.where[0] == 'E' ? 1000 : C / 2};
    switch (edit.kind)
    {
    case OneCharacter: InsertAt(at, 1); break;
    case Lines: InsertAt(at, 3 * C); break;
    case Split: SplitAt(at); break;
    case Delete: DeleteFrom(at, C + 1); break;
    case DeleteAcross: DeleteFrom({std::max(1, paragraph - 2), 1}, 4 * C); break;
    }
    IdleStepsUntilDone();
    ExpectSameAsFreshFormat("by idle steps");
}

INSTANTIATE_TEST_SUITE_P(Edits, IncrementalEditTest, ::testing::ValuesIn(EditCases()), EditCaseName);

class IncrementalRandomEditTest : public IncrementalFormattingTest, public ::testing::WithParamInterface<unsigned>
{
protected:
    // Random edits with some formatting and lookups between them, each step's end formatted
    // through and compared with a fresh format. `reopened`: the run starts from frames without
    // lines set up at the flow's start, as a document opened from its file has them, and frames
    // ahead of the formatting are now and then laid out out of turn, as painting a page does.
    void Run(unsigned seed, bool reopened)
    {
        std::mt19937 random(seed);
        auto below = [&random](int n) { return n > 0 ? int(random() % unsigned(n)) : 0; };
        MakeSection(1 + below(2));
        std::vector<int> counts;
        for (int n = 0; n < 20 + below(20); ++n)
            counts.push_back(below(3 * C));
        Fill(counts);
        // Every other run has the pages of another flow after the edited one's.
        if (seed % 2 == 0)
            AddFollowingSection(5 + below(10));
        body()->FormatAll();
        for (int step = 0; step < 40 && !HasFailure(); ++step)
        {
            std::ostringstream done;
            done << "step " << step << ":";
            if (reopened && below(2))
            {
                for (PageFrame* frame : Frames())
                    frame->Reset();
                done << " reopened";
            }
            // A few edits, with some formatting and lookups between them, as typing and moving
            // the caret leave it.
            for (int edit = 1 + below(3); edit > 0; --edit)
            {
                const int paragraphs = ParagraphCount();
                const int band = below(3);
                const int paragraph = band == 0   ? 1 + below(std::min(3, paragraphs))
                                      : band == 1 ? 1 + below(paragraphs)
                                                  : std::max(1, paragraphs - below(3));
                const Spot at = {paragraph, below(ParagraphAt(paragraph)->Length() + 1)};
                switch (below(6))
                {
                case 0: InsertAt(at, 1); done << " key"; break;
                case 1: InsertAt(at, 1 + below(4 * C)); done << " insert"; break;
                case 2: SplitAt(at); done << " split"; break;
                case 3: DeleteFrom(at, 1 + below(3 * C)); done << " delete"; break;
                case 4:
                {
                    Paragraph* p = ParagraphAt(paragraph);
                    const int choice = below(3);
                    SetParagraphValues(p, {{ParaAttr::DontSplit, choice == 0 ? 1 : 0},
                                           {ParaAttr::Placement, choice == 1 ? PlacementFrameStart : 0}});
                    TextPos from(p, 0);
                    TextPos to(p, p->EndIndex());
                    MarkFramesDirtyBetween(text, &from, &to);
                    done << " attribute";
                    break;
                }
                default: MarkAt(at); done << " marked"; break;
                }
                done << "@" << paragraph;
                for (int n = below(4); n > 0; --n)
                    body()->FormatIdleStep();
                ExpectFrontOverFinalFrames(done.str());
                if (below(2))
                {
                    const int p = 1 + below(ParagraphCount());
                    TextPos look(text->FirstParagraph(), 0);
                    Place(&look, {p, below(ParagraphAt(p)->Length() + 1)});
                    FindFrameOfPosition(&look);
                }
                if (reopened && below(3) == 0)
                {
                    const std::vector<PageFrame*> frames = Frames();
                    const int painted = below(int(frames.size()));
                    frames[size_t(painted)]->EnsureFormatted();
                    done << " painted frame " << painted + 1;
                }
                EXPECT_EQ(LinelessTailFaults(body()), "") << done.str();
            }
            if (below(2))
                IdleStepsUntilDone();
            else
                body()->FormatAll();
            ExpectSameAsFreshFormat(done.str());
        }
    }
};

TEST_P(IncrementalRandomEditTest, SeededRandomEditsFormatAsAFreshFormatDoesAfterEveryStep)
{
    Run(GetParam(), false);
}

TEST_P(IncrementalRandomEditTest, SeededRandomEditsOnAReopenedDocumentFormatAsAFreshFormatDoes)
{
    Run(GetParam(), true);
}

INSTANTIATE_TEST_SUITE_P(Seeds, IncrementalRandomEditTest, ::testing::ValuesIn(RandomSeedsToRun()));

} // namespace
