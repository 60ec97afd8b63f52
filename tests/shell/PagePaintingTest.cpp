// Pages painted in a document window: the sheet with its edge and shadow on grey, the paper page
// with headers and footers, ruled lines and their crossings, selected frames and guides.
#include "tests/shell/PaintingTestSupport.h"

#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/Layout.h"
#include "document/PageFrame.h"
#include "document/PageSetupSection.h"
#include "document/Section.h"
#include "document/TextFrame.h"
#include "document/VariableTextObject.h"
#include "foundation/LineKind.h"
#include "foundation/PageNumberValue.h"
#include "foundation/VariableNumberText.h"
#include "shell/PagePainting.h"

namespace {

// ClientShot yields CLR_INVALID for a point outside the client area. That equals none of these
// colours, so a misplaced pixel check for one of them fails instead of passing by chance.
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF Grey = RGB(128, 128, 128);

// Adds what page tests need beyond text: a header on the paper page and ruled lines in a page's
// grid. Both change the document only, so a test paints afterwards to see them.
class PagePaintingTest : public PaintingTest
{
protected:
    // The header frame of the paper page: the topmost of its text frames.
    static PageFrame* HeaderFrame(Document* document)
    {
        // The paper page hangs on the page setup section, apart from the body's own pages, so its
        // frames are reached from there.
        Page* paper = document->GetBody()->GetPageSetupSection()->GetPaperPage();
        PageFrame* header = nullptr;
        // Frames can be linked in any order, so the whole list is searched for the smallest top.
        // Of two equally high frames the first is kept, and a page without frames gives null.
        for (PageFrame* frame = paper->GetFirstPageFrame(); frame; frame = frame->GetNextOnPage())
            if (!header || frame->GetFrameRect().top < header->GetFrameRect().top)
                header = frame;
        return header;
    }

    // Header text followed by the page number.
    void PutHeader(Document* document, const char* text)
    {
        PageFrame* header = HeaderFrame(document);
        TextFlow* flow = header->GetPage()->FlowOfPageFrame(header);
        AppendText(flow, text, plain);
        // The position is taken after the text is appended, so the number lands behind it. The
        // caller owns the position and deletes it below.
        TextPos* end = flow->CreateEndPos();
        DocumentBody* body = document->GetBody();
        VariableTextObject* number =
            VariableTextObject::Create(body, end, new PageNumberValue(document, NumberFormHalfWidth));
        // A variable text stands in the flow as a single character code, which the body hands out
        // for the object. That code is inserted like an ordinary letter.
        CharCode code = body->ObjectCharCode(number);
        // The place is copied before the insertion, so the anchor marks where the number's
        // character goes in, whatever the insertion does to the end position.
        TextPos at(*end);
        end->Insert(&code, 1, plain);
        number->Anchor()->Assign(at);
        delete end;
        // The header's flow is laid out anew first, then the body, so the pages are formatted with
        // the finished header.
        ReformatWholeFlow(flow);
        body->FormatAll();
    }

    // Draws a line from border to border of the grid. The position is a vertical coordinate for a
    // horizontal line and a horizontal one for a vertical line, in the same system as the page
    // frame's rectangle. The grid stores the kind as its interned number, not the LineKind itself.
    static GridLine* AddLine(Layout* layout, bool horizontal, int position, const LineKind& kind)
    {
        FrameGrid* grid = layout->Grid();
        if (horizontal)
            return grid->AddHorizontalLine(grid->LeftBorder(), grid->RightBorder(), position, uint16_t(kind.Intern()));
        return grid->AddVerticalLine(grid->TopBorder(), grid->BottomBorder(), position, uint16_t(kind.Intern()));
    }
};

TEST_F(PagePaintingTest, APlainPageShowsOnGreyWithItsEdgeAndShadow)
{
    Document* document = FormattedDocument("あいうえおかきくけこ\nABC abc 123");
    DocumentWindow* window = OpenWindow(document, 500, 360, 50);
    Page* page = document->GetBody()->FirstPage();
    ShowPageCorner(window, page);
    Repaint(window);
    // The conversion uses the view's origin and zoom, so it follows ShowPageCorner. The margin of
    // 150 units is 40 pixels at 100 % and 20 at 50 %, which leaves grey to the left of the sheet
    // for the first check.
    const RECT sheet = window->GetView()->DocToDeviceRect(page->GetSheetRect());
    const ClientShot shot = Shot(window);
    EXPECT_EQ(Grey, shot(sheet.left - 3, sheet.top + 5));
    EXPECT_EQ(Black, shot(sheet.left + 5, sheet.top - 1)) << "the edge above";
    EXPECT_EQ(White, shot(sheet.left + 5, sheet.top)) << "the sheet";
    SaveClient(window, "plain-page");
}

TEST_F(PagePaintingTest, AWholePageWithAHeaderAndItsPageNumber)
{
    Document* document = FormattedDocument("本文の一行目です。\n二行目。");
    PutHeader(document, "見出し　");
    DocumentWindow* window = OpenWindow(document, 460, 620, 50);
    ShowPageCorner(window, document->GetBody()->FirstPage(), 60);
    Repaint(window);
    EXPECT_EQ(0, CompareWithPicture(window, "header-page"));
}

TEST_F(PagePaintingTest, BelowTheHeaderStartPageTheMarginAreaIsWhite)
{
    Document* document = FormattedDocument("本文");
    PutHeader(document, "見出し　");
    DocumentWindow* window = OpenWindow(document, 460, 620, 50);
    Page* page = document->GetBody()->FirstPage();
    ShowPageCorner(window, page, 60);
    PageFrame* header = HeaderFrame(document);
    // Called for its effect, as the result is dropped. It comes before the header's rectangle in
    // the document is read, because the header frame belongs to the paper page.
    page->GetPlacedPaperPage();
    const RECT headerRect = window->GetView()->DocToDeviceRect(header->GetRectInDocument());
    Repaint(window);
    // Counts whatever is not white in the header's rectangle. Points outside the client count as
    // ink too, so the result can be zero only if the whole rectangle is visible. Each call takes a
    // new shot and so needs a repaint before it.
    auto inkInHeader = [&]() {
        const int area = (headerRect.right - headerRect.left) * (headerRect.bottom - headerRect.top);
        return area - Shot(window).Count(White, headerRect);
    };
    EXPECT_GT(inkInHeader(), 0);
    // The first page now lies before the header's start page, so its header must vanish without
    // the document being formatted again here.
    document->GetBody()->SetHeaderStartPage(2);
    Repaint(window);
    EXPECT_EQ(0, inkInHeader());
}

TEST_F(PagePaintingTest, SingleAndDoubleRuledLinesCrossing)
{
    Document* document = FormattedDocument("罫線");
    Page* page = document->GetBody()->FirstPage();
    Layout* layout = page->GetLayout();
    const IntRect frame = page->GetFirstPageFrame()->GetFrameRect();
    AddLine(layout, true, frame.top + 400, LineKind(LineSolid, 15, LineCentred, 0));
    AddLine(layout, false, frame.left + 600, LineKind(LineSolid, 3, LineCentred, 1));
    document->GetBody()->FormatAll();
    DocumentWindow* window = OpenWindow(document, 320, 240);
    // Puts the crossing in the middle of the client: 600 units are 160 of its 320 pixels across,
    // and 450 units are 120 of its 240 down.
    window->SetOrigin(page->GetOrigin().x + frame.left + 600 - 600, page->GetOrigin().y + frame.top + 400 - 450);
    Repaint(window);
    EXPECT_EQ(0, CompareWithPicture(window, "ruled-crossing"));
}

// The lines of these tests cross 96 pixels right of and below the client's top-left corner.
class CrossingTest : public PagePaintingTest
{
protected:
    // The base set-up runs first because it makes the fonts and the plain derivation that the
    // document's text needs. The frame's rectangle is kept so that lines can be placed relative to
    // it.
    void SetUp() override
    {
        PagePaintingTest::SetUp();
        document = FormattedDocument("");
        page = document->GetBody()->FirstPage();
        frame = page->GetFirstPageFrame()->GetFrameRect();
    }
    // Called once the lines are in the grid, since it paints at once. At 360 units to the inch and
    // 96 pixels to the inch, the 360 units subtracted here are the 96 pixels before the crossing.
    void Show()
    {
        window = OpenWindow(document, 200, 200);
        window->SetOrigin(page->GetOrigin().x + frame.left + 600 - 360, page->GetOrigin().y + frame.top + 400 - 360);
        Repaint(window);
    }
    Document* document = nullptr;
    Page* page = nullptr;
    IntRect frame;
    DocumentWindow* window = nullptr;
};

TEST_F(CrossingTest, TwoDoubleLinesCutTheirGapsThroughEachOther)
{
    // 1.5 mm is 6 pixels: two bands of 2 with a gap of 2 between them.
    AddLine(page->GetLayout(), true, frame.top + 400, LineKind(LineSolid, 15, LineCentred, 0));
    AddLine(page->GetLayout(), false, frame.left + 600, LineKind(LineSolid, 15, LineCentred, 0));
    Show();
    const ClientShot shot = Shot(window);
    // Centred on 96, the six pixels are 93 to 98: bands at 93 and 94 and at 97 and 98, with the
    // gap at 95 and 96. Column 50 is well left of the vertical line and meets the horizontal one
    // alone.
    EXPECT_EQ(Black, shot(50, 93)) << "the upper band";
    EXPECT_EQ(White, shot(50, 95)) << "the gap";
    EXPECT_EQ(Black, shot(50, 97)) << "the lower band";
    EXPECT_EQ(White, shot(95, 95)) << "the gaps meet in the crossing";
    EXPECT_EQ(White, shot(95, 93)) << "the vertical gap cuts the upper band";
    EXPECT_EQ(Black, shot(93, 93)) << "the corner of the bands";
    SaveClient(window, "double-crossing");
}

TEST_F(CrossingTest, AThickSingleLineLiesOnTopOfADoubleThatEndsAtIt)
{
    GridLine* vertical = AddLine(page->GetLayout(), false, frame.left + 600, LineKind(LineSolid, 20, LineCentred, 1));
    ASSERT_NE(nullptr, vertical);
    FrameGrid* grid = page->GetLayout()->Grid();
    // The right end is the vertical line itself instead of the grid's border, so the two meet in a
    // T and the double line does not go on beyond it.
    ASSERT_NE(nullptr, grid->AddHorizontalLine(grid->LeftBorder(), vertical, frame.top + 400,
                                               uint16_t(LineKind(LineSolid, 15, LineCentred, 0).Intern())));
    Show();
    const ClientShot shot = Shot(window);
    EXPECT_EQ(White, shot(50, 95)) << "the double's gap";
    // The single line's edges are measured at row 150, well below the double line, where nothing
    // else is black. If no black is found, both counters stop at 200 and the width comes out as 0.
    int left = 0;
    while (left < 200 && shot(left, 150) != Black)
        ++left;
    int right = left;
    while (right < 200 && shot(right, 150) == Black)
        ++right;
    // 2 mm is about 28 units, or close to 7.5 pixels, and is shown as 7.
    EXPECT_EQ(7, right - left) << "2 mm";
    EXPECT_EQ(White, shot(left - 1, 95)) << "the gap runs up to the single line";
    for (int x = left; x < right; ++x)
        EXPECT_EQ(Black, shot(x, 95)) << "the single is whole where the double meets it, x " << x;
    EXPECT_EQ(White, shot(right + 4, 95)) << "nothing right of it";
    SaveClient(window, "single-over-double");
}

TEST_F(CrossingTest, AHairlineIsOneOrFourPixelsAtEveryZoom)
{
    LineKind hair(LineSolid, 10, LineCentred, 1);
    // The hairline flag overrides the width of 10, which is 1 mm and would be nearly 4 pixels at
    // 100 %.
    hair.hairline = 1;
    AddLine(page->GetLayout(), true, frame.top + 100, hair);
    for (int zoom : {50, 100, 200})
    {
        window = OpenWindow(document, 200, 200, zoom);
        window->SetOrigin(page->GetOrigin().x + frame.left, page->GetOrigin().y + frame.top);
        Repaint(window);
        const ClientShot shot = Shot(window);
        int black = 0;
        for (int y = 0; y < 200; ++y)
            black += shot(150, y) == Black;
        EXPECT_EQ(1, black) << "at " << zoom << " %";
        // Every window opens at the screen's top-left corner, so each is removed before the next
        // zoom is shown there. TearDown skips handles that are already destroyed, and the
        // DocumentWindow object lives on until then.
        DestroyWindow(window->GetHandle());
    }
}

// A double line is its width in pixels, with a gap only once that is more than two: at 0.2 mm
// (3 units) one pixel at 100 %, two at 200 %, and band, gap, band at 400 %.
TEST_F(CrossingTest, AThinDoubleLineShowsItsGapOnlyWhenWiderThanTwoPixels)
{
    AddLine(page->GetLayout(), true, frame.top + 100, LineKind(LineSolid, 2, LineCentred, 0));
    // Each column is the expected run of pixels down through the line, '#' for black and a blank
    // for the gap. Three units are 0.8, 1.6 and 3.2 pixels at these zooms, giving 1, 2 and 3.
    const struct
    {
        int zoom;
        std::string column;
    } cases[] = {{100, "#"}, {200, "##"}, {400, "# #"}};
    for (const auto& c : cases)
    {
        window = OpenWindow(document, 200, 200, c.zoom);
        window->SetOrigin(page->GetOrigin().x + frame.left, page->GetOrigin().y + frame.top);
        Repaint(window);
        const ClientShot shot = Shot(window);
        // Down the column from the first black pixel to the last.
        std::string column;
        for (int y = 0; y < 200; ++y)
            column += shot(150, y) == Black ? '#' : ' ';
        const size_t first = column.find('#'), last = column.rfind('#');
        // A column without black has no first position, and substr would throw on it. It is
        // compared as an empty string, so the test reports a plain mismatch.
        EXPECT_EQ(c.column, first == std::string::npos ? "" : column.substr(first, last - first + 1)) << c.zoom << " %";
        SaveClient(window, "thin-double-line-" + std::to_string(c.zoom));
        DestroyWindow(window->GetHandle());
    }
}

TEST_F(PagePaintingTest, ASelectedFrameIsDottedInTheCurrentWindowOnly)
{
    Document* document = FormattedDocument("");
    Page* page = document->GetBody()->FirstPage();
    PageFrame* pageFrame = page->GetFirstPageFrame();
    pageFrame->GetTextFrame()->SetSelected(true);
    DocumentWindow* window = OpenWindow(document, 200, 200);
    ShowPageCorner(window, page, 0);
    // Moves 600 units, or 160 pixels, in from the sheet's corner both ways, away from the edge and
    // shadow, so that the black pixels counted are those of the selection.
    window->SetOrigin(window->GetView()->originX + 600, window->GetView()->originY + 600);
    auto dark = [&]() { return Shot(window).Count(Black, RECT{0, 0, 200, 200}); };
    Repaint(window);
    const int dotted = dark();
    // Between one pixel in 80 (500) and one in 4 (10000) has to be black, which allows for a
    // change of pattern but not for a solid fill or a few stray dots.
    EXPECT_GT(dotted, 200 * 200 / 80) << "a sparse pattern of dots";
    EXPECT_LT(dotted, 200 * 200 / 4);
    // The frame stays selected and only the window stops being current, so the dots must depend on
    // both.
    CurrentDocumentWindow = nullptr;
    Repaint(window);
    EXPECT_EQ(0, dark());
    SaveClient(window, "selected-frame-inactive");
}

TEST_F(PagePaintingTest, PrintingShowsNoGuidesWhateverTheDisplayFlags)
{
    Document* document = FormattedDocument("案内");
    Page* page = document->GetBody()->FirstPage();
    // Turns on four display flags at once, before the window is painted. The flags are global, and
    // TearDown sets them back to 0.
    DisplayLineFlags = 1 | 2 | 4 | 8;
    DocumentWindow* window = OpenWindow(document, 300, 200);
    ShowPageCorner(window, page);
    Repaint(window);
    const RECT text = window->GetView()->DocToDeviceRect(page->GetFirstPageFrame()->GetTextRectInDocument());
    // The left edge of the text area is where the guide runs; 40 pixels down keeps the check clear
    // of the corner.
    EXPECT_NE(White, Shot(window)(text.left, text.top + 40)) << "the margin guide on screen";
    SaveClient(window, "guides");

    // The same page painted for a printer on a memory bitmap.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 300, 200);
    HGDIOBJ old = SelectObject(memory, bitmap);
    ViewMapping printer(false);
    printer.AttachDC(memory);
    // With the window's origin, a point of the page falls on the same pixel in the bitmap as in
    // the client, so the spot checked on screen can be checked again here.
    printer.originX = window->GetView()->originX;
    printer.originY = window->GetView()->originY;
    HRGN region = CreateRectRgn(0, 0, 300, 200);
    SelectClipRgn(memory, region);
    PaintPage(page, &printer, region);
    // The clip is lifted before reading, as GetPixel fails for a point outside the clipping
    // region.
    SelectClipRgn(memory, nullptr);
    EXPECT_EQ(White, GetPixel(memory, text.left, text.top + 40));
    DeleteObject(region);
    // The mapping lets go of the device context before it is deleted, and the old bitmap is
    // selected back because GDI does not delete one that is still selected.
    printer.ForgetDC();
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

} // namespace
