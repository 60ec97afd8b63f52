// Model changes turned into invalidated areas of the document windows: rectangles, text ranges
// band by band, header flows on every visible page, pages with and without their shadow.
#include "tests/shell/PaintingTestSupport.h"

#include "document/AnchoredLayout.h"
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/PageFrame.h"
#include "document/PageSetupSection.h"
#include "document/Section.h"
#include "document/TextLine.h"
#include "shell/Invalidation.h"
#include "shell/PagePainting.h"

namespace {

// Changes the model or asks for an area to be redrawn, then reads the window's update region to
// see what would be painted. A test first repaints or validates, so that the region starts empty,
// and then makes its change; nothing may paint in between, since painting clears the region.
// Bounding boxes serve where one area is expected, and the region itself where several separate
// areas must be told apart.
class InvalidationTest : public PaintingTest
{
protected:
    // The window's update region as its bounding box; empty when nothing waits for painting.
    static RECT Pending(DocumentWindow* window)
    {
        RECT r = {0, 0, 0, 0};
        // FALSE keeps the background from being erased, and reading the rectangle does not
        // validate it, so the same region can be asked for again.
        GetUpdateRect(window->GetHandle(), &r, FALSE);
        return r;
    }
    static bool NothingPending(DocumentWindow* window)
    {
        RECT r;
        // The return value is zero when the update region is empty.
        return !GetUpdateRect(window->GetHandle(), &r, FALSE);
    }
    // Empties the update region without painting, so that the next check sees just what comes
    // after it.
    static void Validate(DocumentWindow* window) { ValidateRect(window->GetHandle(), nullptr); }

    static HRGN PendingRegion(DocumentWindow* window)
    {
        // GetUpdateRgn fills an existing region, so an empty one is made first. The caller deletes
        // it.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        GetUpdateRgn(window->GetHandle(), region, FALSE);
        return region;
    }
};

TEST_F(InvalidationTest, ARectangleOutsideTheViewInvalidatesNothing)
{
    Document* document = FormattedDocument("本文");
    DocumentWindow* window = OpenWindow(document, 300, 200);
    Page* page = document->GetBody()->FirstPage();
    ShowPageCorner(window, page);
    Repaint(window);
    ASSERT_TRUE(NothingPending(window));
    const IntRect visible = window->GetVisibleRect();
    // Starts ten units beyond the right edge of the visible part, at the same height.
    window->InvalidateDocRect(IntRect(visible.right + 10, visible.top, visible.right + 400, visible.bottom));
    EXPECT_TRUE(NothingPending(window));
    // At this zoom 360 document units are 96 pixels, so offsets of 360 and 720 from the visible
    // corner give 96 and 192.
    window->InvalidateDocRect(IntRect(visible.left + 360, visible.top + 360, visible.left + 720, visible.top + 720));
    const RECT r = Pending(window);
    EXPECT_EQ(96, r.left);
    EXPECT_EQ(96, r.top);
    EXPECT_EQ(192, r.right);
    EXPECT_EQ(192, r.bottom);
    // The indent mode draws one pixel below its bands.
    Validate(window);
    SetMouseMode(4, false);
    window->InvalidateDocRect(IntRect(visible.left + 360, visible.top + 360, visible.left + 720, visible.top + 720));
    // The same rectangle as before, whose bottom was 192, now with the one extra pixel.
    EXPECT_EQ(193, Pending(window).bottom);
}

TEST_F(InvalidationTest, ARangeInvalidatesTheBandsOfItsLinesOnly)
{
    Document* document = FormattedDocument("一行目\n二行目\n三行目\n四行目\n五行目");
    DocumentWindow* window = OpenWindow(document, 400, 300);
    Page* page = document->GetBody()->FirstPage();
    ShowPageCorner(window, page);
    Repaint(window);
    PageFrame* frame = page->GetFirstPageFrame();
    // Two steps on from the first line. This relies on the short paragraphs taking one line each.
    TextLine* third = frame->FirstLine()->RingNext()->RingNext();
    Paragraph* paragraph = third->StartPos()->Paragraph();
    TextPos a(paragraph, paragraph->RawOfOffset(1));
    TextPos b(paragraph, paragraph->RawOfOffset(2));
    window->InvalidateRange(&a, &b);
    const IntRect r = frame->GetRectInDocument();
    // The band is two line heights tall: with a height of 60 it starts 30 above the line's top and
    // ends 90 below it.
    const int h = third->GetHeight();
    // From half a line above the line holding lo to one and a half lines below the top of the line
    // holding hi: here both are the third line.
    const RECT expected = window->GetView()->DocToDeviceRect(
        IntRect(r.left, r.top + third->top - h / 2, r.right, r.top + third->top + 3 * h / 2));
    const RECT pending = Pending(window);
    EXPECT_EQ(expected.top, pending.top);
    EXPECT_EQ(expected.bottom, pending.bottom);
    // The right edge is left out of the comparison: an update region is clipped to the client
    // area, and the frame can reach beyond it.
    EXPECT_EQ(expected.left, pending.left);

    Validate(window);
    window->InvalidateRange(&a, &a);
    EXPECT_TRUE(NothingPending(window)) << "an empty range";
}

TEST_F(InvalidationTest, TypingRepaintsTheTouchedLinesAndNotTheWholeWindow)
{
    Document* document = FormattedDocument("一行目\n二行目\n三行目\n四行目\n五行目");
    DocumentWindow* window = OpenWindow(document, 400, 300);
    Page* page = document->GetBody()->FirstPage();
    ShowPageCorner(window, page);
    Repaint(window);
    TextFlow* flow = document->GetBody()->FirstMainFlow();
    Paragraph* third = flow->FirstParagraph()->Next()->Next();
    TextPos at(third, third->RawOfOffset(1));
    // Copied before the insertion to keep the place where the change begins; the other position
    // does the inserting and then marks its end.
    TextPos from(at);
    const CharCode typed = 0x82A0;
    at.Insert(&typed, 1, plain);
    // The dirty mark tells the formatting which frames to redo. The test makes no invalidation
    // call itself, so the pending area comes from these two calls.
    MarkFramesDirtyBetween(flow, &from, &at);
    document->GetBody()->FormatAll();
    const RECT pending = Pending(window);
    EXPECT_FALSE(IsRectEmpty(&pending));
    // A third of the window's height of 300 pixels, so invalidating everything would fail here.
    EXPECT_LT(pending.bottom - pending.top, 100) << "a band of lines";
    Repaint(window);
    SaveClient(window, "typed-character");
}

TEST_F(InvalidationTest, AHeaderChangeRepaintsTheHeaderOnEveryVisiblePageOfEveryWindow)
{
    // Text for two pages: a page past the end of the text would go.
    std::string text = "本文";
    for (int n = 0; n < 150; ++n)
        text += "\n本文";
    Document* document = FormattedDocument(text.c_str());
    ASSERT_GE(document->GetBody()->CountPages(), 2);
    // The small zoom of 25 brings both pages into a window 700 pixels high, as the header has to
    // be found on each of them.
    DocumentWindow* first = OpenWindow(document, 300, 700, 25);
    DocumentWindow* second = OpenWindow(document, 300, 700, 25);
    Page* page1 = document->GetBody()->FirstPage();
    Page* page2 = page1->NextInDocument();
    for (DocumentWindow* window : {first, second})
    {
        ShowPageCorner(window, page1, 50);
        Repaint(window);
        ASSERT_TRUE(NothingPending(window));
    }
    Page* paper = document->GetBody()->GetPageSetupSection()->GetPaperPage();
    PageFrame* header = paper->GetFirstPageFrame();
    // Takes the frame with the smallest top on the paper page as the header. On a tie the earlier
    // one stays.
    for (PageFrame* frame = header; frame; frame = frame->GetNextOnPage())
        if (frame->GetFrameRect().top < header->GetFrameRect().top)
            header = frame;
    // The paper page is shared and is moved from page to page, so its place is noted to check that
    // the invalidation puts it back.
    Page* placed = PaperPagePlacedAt;
    InvalidateFrameWhole(header);
    EXPECT_EQ(placed, PaperPagePlacedAt) << "the paper page goes back where it was";
    for (DocumentWindow* window : {first, second})
    {
        // A region and not a bounding box, because a box around both headers would also cover
        // whatever lies between them.
        HRGN region = PendingRegion(window);
        for (Page* page : {page1, page2})
        {
            // Called for its effect: it places the shared paper page on this page, so the header's
            // rectangle read next is the one for this page. Read earlier, it would be that of the
            // previous placement.
            page->GetPlacedPaperPage();
            const RECT r = window->GetView()->DocToDeviceRect(header->GetRectInDocument());
            const POINT middle = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            EXPECT_TRUE(PtInRegion(region, middle.x, middle.y)) << "header of page " << (page == page1 ? 1 : 2);
        }
        DeleteObject(region);
    }
}

TEST_F(InvalidationTest, APageIsInvalidatedWithItsShadowAndATablePageWithout)
{
    Document* document = FormattedDocument("表");
    DocumentBody* body = document->GetBody();
    TextPos* anchor = body->FirstMainFlow()->CreateEndPos();
    AnchoredLayout* table = AnchoredLayout::CreateTable(body, anchor, 1440, 720, 2, 1);
    delete anchor;
    // Lays out the text again with the table anchored in it, before the pages are read.
    ReformatWholeFlow(body->FirstMainFlow());
    body->FormatAll();
    DocumentWindow* window = OpenWindow(document, 500, 400, 50);
    Page* page = body->FirstPage();
    ShowPageCorner(window, page);
    Repaint(window);
    page->InvalidateInAllWindows();
    const RECT sheet = window->GetView()->DocToDeviceRect(page->GetSheetRect());
    RECT pending = Pending(window);
    // The invalidated area begins one pixel above the sheet but exactly at its left edge. The
    // sides where the shadow adds to it are not compared.
    EXPECT_EQ(sheet.top - 1, pending.top);
    EXPECT_EQ(sheet.left, pending.left);
    Validate(window);
    Page* cells = table->GetPage();
    // Gives the table's page its place in this window before it is invalidated and before its
    // rectangle is read for the comparison.
    cells->LocateInView(window);
    cells->InvalidateInAllWindows();
    const RECT tableRect = window->GetView()->DocToDeviceRect(cells->GetRect());
    pending = Pending(window);
    // All four sides must match, so a single extra pixel for an outline or shadow would fail.
    EXPECT_TRUE(EqualRect(&tableRect, &pending));
}

} // namespace
