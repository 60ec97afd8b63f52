// The lines of text frames painted: selection and inverted bands, runs of text, vertical writing,
// sub- and superscripts, hidden text, and what printing leaves out.
#include "tests/shell/PaintingTestSupport.h"

#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/PageFrame.h"
#include "document/TextLine.h"
#include "shell/FrameTextPainting.h"
#include "shell/PagePainting.h"

namespace {

// Paints text frames into document windows, or through a ViewMapping into a memory bitmap, and
// judges the result by its pixels. A test builds a document, sets attributes or highlight bits on
// ranges of a paragraph, reformats and then paints; frames and lines are looked up after the
// reformatting. Results are checked by counting exact colours, by probing points and rows, and
// against named pictures. The last test paints nothing and asks the two line-edge highlight
// functions directly.
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Black = RGB(0, 0, 0);
// Expected under AttrCurrentHighlight: the second line of the selection test carries no other
// highlight and is probed for this colour.
constexpr COLORREF Yellow = RGB(255, 255, 0);
constexpr COLORREF Cyan = RGB(0, 255, 255);

class FrameTextPaintingTest : public PaintingTest
{
protected:
    static Paragraph* ParagraphAt(Document* document, int index)
    {
        // The index counts from 0 in the main flow. An index past the last paragraph gives null,
        // which the callers here do not check for.
        Paragraph* paragraph = document->GetBody()->FirstMainFlow()->FirstParagraph();
        while (index-- > 0 && paragraph)
            paragraph = paragraph->Next();
        return paragraph;
    }

    static void Highlight(Paragraph* paragraph, int from, int to, AttrWord bits)
    {
        // The offsets count characters and are turned into raw positions first. The end is
        // exclusive: 5 to 7 in the first test covers the two characters at offsets 5 and 6. Bits
        // go onto characters, so a selection that includes the paragraph's end needs the end
        // mark's word set as well.
        TextPos a(paragraph, paragraph->RawOfOffset(from));
        TextPos b(paragraph, paragraph->RawOfOffset(to));
        SetHighlightBits(&a, &b, AttrHighlightMask, bits);
    }

    static void Reformat(Document* document)
    {
        // The flow is reformatted before the body lays out its frames. Call this after changing
        // attributes and before reading lines, whose heights and positions depend on them.
        ReformatWholeFlow(document->GetBody()->FirstMainFlow());
        document->GetBody()->FormatAll();
    }

    // The device rectangle of the frame's line.
    static RECT LineRect(DocumentWindow* window, PageFrame* frame, TextLine* line)
    {
        // A line's top counts from the top of its frame, so the frame's top is added. The width is
        // the frame's, not that of the text. The result depends on the window's origin, so take it
        // after SetOrigin.
        const IntRect r = frame->GetRectInDocument();
        return window->GetView()->DocToDeviceRect(IntRect(r.left, r.top + line->top, r.right, r.top + line->top + line->GetHeight()));
    }

    DocumentWindow* ShowFirstPage(Document* document, int width = 420, int height = 200)
    {
        DocumentWindow* window = OpenWindow(document, width, height);
        Page* page = document->GetBody()->FirstPage();
        const IntRect text = page->GetFirstPageFrame()->GetRectInDocument();
        // Leaves 30 document units above and to the left of the text, so its first row and column
        // do not touch the client's edge.
        window->SetOrigin(text.left - 30, text.top - 30);
        Repaint(window);
        return window;
    }
};

TEST_F(FrameTextPaintingTest, TheThreeSelectionColours)
{
    Document* document = FormattedDocument("選択の色：現在、ほか、反転\n行末まで続く選択");
    Paragraph* first = ParagraphAt(document, 0);
    Highlight(first, 5, 7, AttrCurrentHighlight);
    Highlight(first, 8, 10, AttrOtherHighlight);
    SetDerivation(first, 11, 13, CharDeriv({{CharAttr::Inverted, 1}}));
    // A selection that runs past the end of the first line paints to the end of the line box.
    Paragraph* second = ParagraphAt(document, 1);
    Highlight(second, 5, second->Length(), AttrCurrentHighlight);
    // The end mark has its own attribute word, which Highlight does not set here. The OR keeps its
    // other bits, and the cast is needed because the OR yields an int.
    second->SetEndMarkWord(WORD(second->EndMarkWord() | AttrCurrentHighlight));
    Reformat(document);
    DocumentWindow* window = ShowFirstPage(document);
    PageFrame* frame = document->GetBody()->FirstPage()->GetFirstPageFrame();
    TextLine* line2 = frame->FirstLine()->RingNext();
    const RECT secondLine = LineRect(window, frame, line2);
    const ClientShot shot = Shot(window);
    EXPECT_GT(shot.Count(Yellow, RECT{0, 0, 420, 200}), 0);
    EXPECT_GT(shot.Count(Cyan, RECT{0, 0, 420, 200}), 0);
    // The text has eight characters and x 400 is 20 pixels from the right edge of the client, so
    // this probes the band beyond the text.
    EXPECT_EQ(Yellow, shot(400, (secondLine.top + secondLine.bottom) / 2)) << "to the end of the line box";
    EXPECT_EQ(0, CompareWithPicture(window, "selection-colours"));

    // In a window that is not the current one only the inverted text shows.
    CurrentDocumentWindow = nullptr;
    // The window has to be painted again, since the change of the global does not alter pixels
    // already on the screen.
    Repaint(window);
    const ClientShot inactive = Shot(window);
    EXPECT_EQ(0, inactive.Count(Yellow, RECT{0, 0, 420, 200}));
    EXPECT_EQ(0, inactive.Count(Cyan, RECT{0, 0, 420, 200}));
    // Glyph strokes can be black too, so a count above zero would prove little; the limit of 200
    // asks for a filled band.
    EXPECT_GT(inactive.Count(Black, RECT{0, 0, 420, 200}), 200) << "the inverted band";
}

TEST_F(FrameTextPaintingTest, VerticalTextWithBracketsTheLongVowelMarkAndSmallKana)
{
    Document* document = FormattedDocument("「縦書き」テーブル\nちょっとぁぃぅ");
    TextFlow* flow = document->GetBody()->FirstMainFlow();
    flow->SetVertical(true);
    Reformat(document);
    DocumentWindow* window = OpenWindow(document, 240, 400, 200);
    Page* page = document->GetBody()->FirstPage();
    PageFrame* frame = page->GetFirstPageFrame();
    const IntRect text = page->RectToDocument(frame->InnerRect());
    // At zoom 200 a pixel is 1.875 document units, so the 240-pixel client spans 450 units.
    // Starting 420 units left of the text's right edge leaves 30 units, or 16 pixels, to the right
    // of the first line.
    window->SetOrigin(text.right - 420, text.top - 30);
    Repaint(window);
    // The first line stands at the inner right edge and runs downward; the second follows left.
    const ClientShot shot = Shot(window);
    const int right = window->GetView()->DocToDeviceX(text.right);
    // In vertical text a line's height is measured across the page, so it becomes a width in
    // device pixels.
    const int lineWidth = window->GetView()->DocToDeviceLengthX(frame->FirstLine()->GetHeight());
    // This is the whole client's area less the white in the strip, so it also counts the area
    // outside the strip. The limits below subtract that again: with a line width of 30 the strip
    // has 12000 pixels, the limit is 84300, and more than 300 pixels of the strip must not be
    // white.
    const int firstInk = 240 * 400 - shot.Count(White, RECT{right - lineWidth, 0, right, 400});
    const int secondInk = 240 * 400 - shot.Count(White, RECT{right - 2 * lineWidth, 0, right - lineWidth, 400});
    EXPECT_GT(firstInk, 240 * 400 - 400 * lineWidth + 300);
    EXPECT_GT(secondInk, 240 * 400 - 400 * lineWidth + 300);
    // Both sides contain the client's area, which cancels out: the white count must equal the full
    // area of the strip that starts two pixels right of the line's edge.
    EXPECT_EQ(240 * 400, shot.Count(White, RECT{right + 2, 0, 240, 400}) + 240 * 400 - (240 - right - 2) * 400)
        << "nothing right of the first line";
    EXPECT_EQ(0, CompareWithPicture(window, "vertical-text"));
}

TEST_F(FrameTextPaintingTest, ASuperscriptStandsHigherByAThirdOfItsAscent)
{
    Document* document = FormattedDocument("x2 H2O");
    Paragraph* paragraph = ParagraphAt(document, 0);
    // Offset 1 is the 2 after the x, raised by a value of 1; offset 4 is the 2 in H2O, lowered by
    // -1. The H at offset 3 stays plain as the measure for both.
    SetDerivation(paragraph, 1, 2, CharDeriv({{CharAttr::Script, 1}}));
    SetDerivation(paragraph, 4, 5, CharDeriv({{CharAttr::Script, -1}}));
    Reformat(document);
    DocumentWindow* window = ShowFirstPage(document, 200, 80);
    // Ink rows of one character's column.
    auto inkTop = [&](const ClientShot& shot, int offset) {
        // The column runs from this character's position to the next one's, so an entry at offset
        // + 1 is needed. Both are read before the entries are released.
        CharPosition* entries = document->GetBody()->FirstPage()->GetFirstPageFrame()->FirstLine()->AcquirePositions();
        const IntRect r = document->GetBody()->FirstPage()->GetFirstPageFrame()->GetRectInDocument();
        const int x0 = window->GetView()->DocToDeviceX(r.left + entries[offset].position);
        const int x1 = window->GetView()->DocToDeviceX(r.left + entries[offset + 1].position);
        document->GetBody()->FirstPage()->GetFirstPageFrame()->FirstLine()->ReleasePositions(entries);
        // Rows are the outer loop, so the first pixel that is not white lies in the topmost inked
        // row. A blank column gives -1.
        for (int y = 0; y < 80; ++y)
            for (int x = x0; x < x1; ++x)
                if (shot(x, y) != White)
                    return y;
        return -1;
    };
    const ClientShot shot = Shot(window);
    const int plainTop = inkTop(shot, 3);  // "H"
    const int superTop = inkTop(shot, 1);  // "2" raised
    const int digitTop = inkTop(shot, 4);  // "2" lowered
    // Device rows grow downward, so higher means smaller. With the H starting at row 20, the
    // raised digit must start at 17 or above and the lowered one at 23 or below.
    EXPECT_LT(superTop, plainTop - 2);
    EXPECT_GT(digitTop, plainTop + 2);
    EXPECT_EQ(0, CompareWithPicture(window, "superscript"));
}

TEST_F(FrameTextPaintingTest, HiddenTextShowsWhenAskedFor)
{
    // Set before the document is made, so that its first formatting already counts the hidden
    // characters in.
    ShowHiddenText = 1;
    RelayoutAllDocuments();
    Document* document = FormattedDocument("見える隠れた文字見える");
    SetDerivation(ParagraphAt(document, 0), 3, 8, CharDeriv({{CharAttr::Hidden, 1}}));
    Reformat(document);
    DocumentWindow* window = ShowFirstPage(document, 300, 80);
    const int shownInk = 300 * 80 - Shot(window).Count(White, RECT{0, 0, 300, 80});
    EXPECT_EQ(0, CompareWithPicture(window, "hidden-text"));
    ShowHiddenText = 0;
    // The flag changes which characters take up room in a line, so the text is laid out again
    // before the repaint.
    Reformat(document);
    Repaint(window);
    const int hiddenInk = 300 * 80 - Shot(window).Count(White, RECT{0, 0, 300, 80});
    // Five of the eleven characters are hidden. The six left would give about 55 percent of the
    // ink, which stays under the limit of two thirds.
    EXPECT_LT(hiddenInk, shownInk * 2 / 3);
    SaveClient(window, "hidden-text-off");
}

TEST_F(FrameTextPaintingTest, PrintingShowsInvertedTextButNoSelection)
{
    Document* document = FormattedDocument("印刷と反転");
    Paragraph* paragraph = ParagraphAt(document, 0);
    Highlight(paragraph, 0, 2, AttrCurrentHighlight);
    SetDerivation(paragraph, 3, 5, CharDeriv({{CharAttr::Inverted, 1}}));
    Reformat(document);
    for (int fast : {1, 0})
    {
        FastPrint = fast;
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        // Made from the screen's DC, because a new memory DC holds a monochrome bitmap and a
        // bitmap compatible with it could not show yellow.
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 400, 100);
        HGDIOBJ old = SelectObject(memory, bitmap);
        ViewMapping printer(false);
        printer.AttachDC(memory);
        PageFrame* frame = document->GetBody()->FirstPage()->GetFirstPageFrame();
        const IntRect r = frame->GetRectInDocument();
        printer.originX = r.left - 30;
        printer.originY = r.top - 30;
        // Claims the current window's state on purpose: the selection is not shown in other
        // windows, so without this the absence of yellow would say nothing about printing.
        PaintingCurrentWindow = true;
        HRGN region = CreateRectRgn(0, 0, 400, 100);
        SelectClipRgn(memory, region);
        const RECT all = {0, 0, 400, 100};
        // A new bitmap has no defined contents, and leftover black would spoil the count below.
        FillRect(memory, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
        PaintFrameText(frame, &printer, region);
        PaintingCurrentWindow = false;
        SelectClipRgn(memory, nullptr);
        int yellow = 0;
        int black = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 400; ++x)
            {
                yellow += GetPixel(memory, x, y) == Yellow;
                black += GetPixel(memory, x, y) == Black;
            }
        EXPECT_EQ(0, yellow) << "fast-print " << fast;
        EXPECT_GT(black, 100) << "the inverted band, fast-print " << fast;
        DeleteObject(region);
        printer.ForgetDC();
        // The bitmap must leave the DC before it is deleted, since GDI does not delete a bitmap
        // that is still selected.
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }
}

TEST_F(FrameTextPaintingTest, LineStartAndEndHighlightComeFromTheNeighbours)
{
    Document* document = FormattedDocument("一\n二三");
    Paragraph* first = ParagraphAt(document, 0);
    Paragraph* second = ParagraphAt(document, 1);
    PageFrame* frame = document->GetBody()->FirstPage()->GetFirstPageFrame();
    TextLine* line1 = frame->FirstLine();
    TextLine* line2 = line1->RingNext();
    EXPECT_EQ(0, LineStartHighlight(line1)) << "no paragraph before";
    // One bit on the end mark between the two lines is asked for from both sides: as the start of
    // the second line and as the end of the first.
    first->SetEndMarkWord(WORD(first->EndMarkWord() | AttrOtherHighlight));
    EXPECT_EQ(AttrOtherHighlight, LineStartHighlight(line2)) << "the previous paragraph's end";
    EXPECT_EQ(AttrOtherHighlight, LineEndHighlight(line1)) << "the paragraph's own end";
    // Highlights the last character of the paragraph but not its end mark, which is what the
    // line's end goes by.
    Highlight(second, 1, 2, AttrCurrentHighlight);
    EXPECT_EQ(0, LineEndHighlight(line2)) << "the line ends its paragraph, whose end is not highlighted";
}

} // namespace
