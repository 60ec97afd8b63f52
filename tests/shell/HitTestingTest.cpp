// Points of a document window mapped to text positions: through the page, the page frame, the
// line and the character, into tables, and within a scope.
#include "tests/shell/PaintingTestSupport.h"

#include <memory>

#include "document/AnchoredLayout.h"
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/PageFrame.h"
#include "document/TextLine.h"

namespace {

// Maps points in document coordinates to text positions and checks the paragraph, offset, frame
// and page they lead to. Open builds the document, window, page and frame in that order; tests
// that need a table or vertical text fill the same members themselves, because the layout must be
// finished before the frame and its lines are read. OnCharacter turns a line and offset into a
// point by way of the shared frame, and HitAt turns a point back into a short text for comparison.
class HitTestingTest : public PaintingTest
{
protected:
    void Open(const char* text)
    {
        document = FormattedDocument(text);
        window = OpenWindow(document, 400, 300);
        page = document->GetBody()->FirstPage();
        frame = page->GetFirstPageFrame();
        ShowPageCorner(window, page);
    }

    // The document point of a client pixel, as the mouse path computes it.
    POINT DocPoint(int x, int y) const { return window->GetView()->DeviceToDocPoint(POINT{x, y}); }

    // The position under a document point as "paragraph:offset", "none" without one.
    std::string HitAt(POINT point, const TextPos* scope = nullptr)
    {
        PageFrame* hitFrame = nullptr;
        // The caller owns the position HitTest returns, and null means no hit. The frame is asked
        // for but not reported here.
        std::unique_ptr<TextPos> pos(window->HitTest(point, scope, &hitFrame));
        if (!pos)
            return "none";
        // Paragraph numbers start at 1, so one is taken off: "0:2" is the first paragraph, before
        // its third character.
        return std::to_string(pos->Paragraph()->Number() - 1) + ":" + std::to_string(pos->Offset());
    }

    // A document point on the line, a fraction of the way into its character at offset.
    POINT OnCharacter(TextLine* line, int offset, int quarter = 1)
    {
        CharPosition* entries = line->AcquirePositions();
        const IntRect r = frame->GetRectInDocument();
        // The quarter is a share of the character's width. With positions 100 and 140, quarter 1
        // gives 110 and quarter 3 gives 130, either side of the middle at 120, where the hit
        // changes from before the character to after it. The line must belong to the fixture's
        // frame, whose left edge is added.
        const int x = r.left + entries[offset].position + (entries[offset + 1].position - entries[offset].position) * quarter / 4;
        line->ReleasePositions(entries);
        return POINT{x, r.top + line->Baseline() - 10};
    }

    Document* document = nullptr;
    DocumentWindow* window = nullptr;
    Page* page = nullptr;
    PageFrame* frame = nullptr;
};

TEST_F(HitTestingTest, CharactersAndTheEdgesOfTheFrame)
{
    Open("あいうえお\nかきく");
    TextLine* first = frame->FirstLine();
    TextLine* second = first->RingNext();
    EXPECT_EQ("0:2", HitAt(OnCharacter(first, 2, 1))) << "the left part of a character is before it";
    EXPECT_EQ("0:3", HitAt(OnCharacter(first, 2, 3))) << "the right part after it";
    EXPECT_EQ("1:1", HitAt(OnCharacter(second, 1, 1)));
    const IntRect r = frame->GetRectInDocument();
    // The x plays no part in the result: below the last line the position is the end of the text,
    // after the three characters of the second paragraph.
    EXPECT_EQ("1:3", HitAt(POINT{r.left + 200, r.bottom - 5})) << "below the last line: the frame's end, the flow ends here";
    // A hit test also leaves the page it found in this global. A point outside the pages resets it
    // to null, as the end of this test checks.
    EXPECT_EQ(page, PageNumberPage);
    // Without a line: before the first baseline the frame's start, after it the frame's end.
    std::unique_ptr<TextPos> start(frame->MakePositionAt(nullptr, POINT{r.left + 200, r.top + first->Baseline() - 1}));
    EXPECT_EQ(0, CompareTextPos(start.get(), frame->StartPos()));
    std::unique_ptr<TextPos> end(frame->MakePositionAt(nullptr, POINT{r.left + 200, r.top + first->Baseline() + 1}));
    EXPECT_EQ(0, CompareTextPos(end.get(), frame->EndPos()));
    const IntRect sheet = page->GetSheetRect();
    EXPECT_EQ("none", HitAt(POINT{sheet.left - 100, sheet.top + 500})) << "outside every page";
    EXPECT_EQ(nullptr, PageNumberPage);
}

TEST_F(HitTestingTest, AClickInTheGapBetweenLinesGoesToTheNearerLine)
{
    Open("一行目\n二行目");
    Paragraph* second = document->GetBody()->FirstMainFlow()->FirstParagraph()->Next();
    // The list of attribute pairs ends with a pair of zeros. The spacing is set on the second
    // paragraph and opens the gap above its line.
    AttrPair spacing[] = {{ParaAttr::LineSpacing, 200}, {0, 0}};
    second->SetAttribute(SetDerivValues(second->Attribute(), spacing));
    ReformatWholeFlow(document->GetBody()->FirstMainFlow());
    document->GetBody()->FormatAll();
    TextLine* line1 = frame->FirstLine();
    TextLine* line2 = line1->RingNext();
    // Borders count as part of a line's band, so the gap runs from below the first line's lower
    // border to above the second line's upper one.
    const int bottom1 = line1->top + line1->GetHeight() + line1->borderBelow;
    const int top2 = line2->top - line2->borderAbove;
    // The points below lie 20 units from one band. In a gap of 101 units the other band is then 81
    // away, so which line is nearer is beyond doubt.
    ASSERT_GT(top2 - bottom1, 100) << "a gap of line spacing";
    const IntRect r = frame->GetRectInDocument();
    const int x = r.left + 100;
    EXPECT_EQ(line1, frame->GetLineAt(POINT{x, r.top + bottom1 + 20})) << "nearer to the line above";
    EXPECT_EQ(line2, frame->GetLineAt(POINT{x, r.top + top2 - 20})) << "nearer to the line below";
    EXPECT_EQ("0:1", HitAt(POINT{r.left + 110, r.top + bottom1 + 20}));
}

TEST_F(HitTestingTest, AClickOnATableCellEntersTheTable)
{
    document = FormattedDocument("表の前");
    DocumentBody* body = document->GetBody();
    TextFlow* main = body->FirstMainFlow();
    TextPos* anchor = main->CreateEndPos();
    AnchoredLayout* table = AnchoredLayout::CreateTable(body, anchor, 1440, 720, 2, 1);
    // CreateEndPos hands the position over to the caller, who deletes it once the table is made.
    delete anchor;
    ASSERT_NE(nullptr, table);
    // The table is anchored in the main text, so the flow is formatted again before the window
    // opens and the frames are looked up.
    ReformatWholeFlow(main);
    body->FormatAll();
    window = OpenWindow(document, 500, 300);
    page = body->FirstPage();
    frame = page->GetFirstPageFrame();
    ShowPageCorner(window, page);
    Repaint(window);
    SaveClient(window, "table-in-text");
    Page* cells = table->GetPage();
    ASSERT_NE(nullptr, cells);
    PageFrame* rightCell = cells->GetFirstPageFrame()->GetNextOnPage();
    ASSERT_NE(nullptr, rightCell);
    const IntRect cell = rightCell->GetRectInDocument();
    PageFrame* hitFrame = nullptr;
    std::unique_ptr<TextPos> pos(window->HitTest(POINT{cell.left + 50, cell.top + 50}, nullptr, &hitFrame));
    ASSERT_NE(nullptr, pos);
    EXPECT_EQ(rightCell, hitFrame);
    // The frame, the flow of the position and the innermost page must all agree on the cell, not
    // on the main text around the table.
    EXPECT_EQ(cells->FlowOfPageFrame(rightCell), pos->Flow()) << "a position in the cell's text";
    EXPECT_EQ(cells, window->GetInnermostPageAt(POINT{cell.left + 50, cell.top + 50}));

    // With the main flow as scope the click stays in the main text.
    TextPos scope(main->FirstParagraph(), 0);
    std::unique_ptr<TextPos> scoped(window->HitTest(POINT{cell.left + 50, cell.top + 50}, &scope, &hitFrame));
    ASSERT_NE(nullptr, scoped);
    EXPECT_EQ(main, scoped->Flow());
    EXPECT_EQ(frame, hitFrame);
}

TEST_F(HitTestingTest, WithAScopeAPointOutsideItsFlowFindsTheNearestPlaceInIt)
{
    Open("あいうえお");
    // The scope supplies its flow alone: its offset of 2 does not show in the result, which is the
    // start of the frame.
    TextPos scope(document->GetBody()->FirstMainFlow()->FirstParagraph(), 2);
    const IntRect sheet = page->GetSheetRect();
    EXPECT_EQ("0:0", HitAt(POINT{sheet.left - 500, sheet.top - 500}, &scope)) << "before the first baseline";
    EXPECT_EQ("none", HitAt(POINT{sheet.left - 500, sheet.top - 500}));
}

TEST_F(HitTestingTest, VerticalLinesAreHitAcrossFromTheRight)
{
    document = FormattedDocument("あいう\nかきく");
    TextFlow* flow = document->GetBody()->FirstMainFlow();
    flow->SetVertical(true);
    ReformatWholeFlow(flow);
    document->GetBody()->FormatAll();
    window = OpenWindow(document, 400, 300);
    page = document->GetBody()->FirstPage();
    frame = page->GetFirstPageFrame();
    const IntRect r = frame->GetRectInDocument();
    TextLine* first = frame->FirstLine();
    TextLine* second = first->RingNext();
    CharPosition* entries = first->AcquirePositions();
    // Characters run downward in vertical text, so their positions are added to the frame's top.
    // Ten units into the second character is before its middle, hence offset 1. The first line's
    // positions serve for the second as well, since both hold full-width characters.
    const int y = r.top + entries[1].position + 10;
    first->ReleasePositions(entries);
    // The baseline is measured leftward from the frame's right edge. Five units back to the right
    // is the vertical counterpart of a point just above the baseline.
    const int firstX = r.right - first->Baseline() + 5;
    const int secondX = r.right - second->Baseline() + 5;
    EXPECT_EQ(first, frame->GetLineAt(POINT{firstX, y}));
    EXPECT_EQ(second, frame->GetLineAt(POINT{secondX, y}));
    EXPECT_EQ("1:1", HitAt(POINT{secondX, y}));
}

} // namespace
