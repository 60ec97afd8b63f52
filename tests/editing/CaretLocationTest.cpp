// The caret point of text positions and the caret's steps between frames and table cells, through
// the cell commands of the router on documents formatted on the 360-dpi test device.
#include "tests/editing/EditingTestSupport.h"

#include "document/AnchoredLayout.h"
#include "document/FlowFormatting.h"
#include "document/InlineSection.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/TextFrame.h"
#include "document/TextLine.h"
#include "editing/CaretLocation.h"
#include "foundation/AttributeAccess.h"

namespace {

constexpr int CellLeft = 0x1718;
constexpr int CellRight = 0x1719;
constexpr int CellUp = 0x171A;
constexpr int CellDown = 0x171B;

// Latin text measured on the test device's fixed Latin face, so that letters have widths.
class FixedLatinTest : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        savedAnsiFont_ = DefaultAnsiFont;
        DefaultAnsiFont = "Fixed Latin";
        RelayoutAllDocuments();
    }
    void TearDown() override
    {
        EditingTest::TearDown();
        DefaultAnsiFont = savedAnsiFont_;
    }

    // A formatted document whose text carries the plain character derivation (on the standard
    // fonts), one paragraph per '\n'.
    Document* MeasuredDocument(const char* text)
    {
        Document* document = NewDocumentWith(text);
        for (Paragraph* p = document->GetBody()->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
            SetDerivations(p, 0, p->Length(), GetEmptyDeriv(true));
        document->ReformatAll();
        document->GetBody()->FormatAll();
        return document;
    }

private:
    const char* savedAnsiFont_ = nullptr;
};

class CaretLocationTest : public FixedLatinTest
{
protected:
    // "abc" / "de<table>fgh" / "ijk", the 2 x 2 table's cells holding "p", "q", "r" and "s" row by
    // row (slots 1 to 4).
    void MakeTableDocument(const char* second = "defgh", const char* first = "abc")
    {
        document_ = MeasuredDocument((std::string(first) + "\n" + second + "\nijk").c_str());
        window_ = OpenWindow(document_);
        TextPos where = At(document_, 1, 2);
        table_ = AnchoredLayout::CreateTable(document_->GetBody(), &where, 1000, 600, 2, 2);
        LayOutAround(table_);
        const char* texts[] = {"p", "q", "r", "s"};
        for (int slot = 1; slot <= 4; ++slot)
            AppendText(Cell(slot), texts[slot - 1]);
        document_->GetBody()->FormatAll();
    }

    // The line that holds the table's character is laid out again.
    static void LayOutAround(AnchoredObject* object)
    {
        TextPos* character = object->NewPositionBeforeAnchor();
        MarkFramesDirtyBetween(character->Flow(), character, object->Anchor());
        delete character;
    }

    TextFlow* Cell(int slot) const { return table_->PrivateSection()->FlowAt(slot); }

    // Text at the end of a flow, one paragraph per '\n'.
    static void AppendText(TextFlow* flow, const char* text)
    {
        TextPos* end = flow->CreateEndPos();
        for (const char* p = text; *p; ++p)
        {
            if (*p == '\n')
            {
                end->SplitParagraph();
                continue;
            }
            const CharCode code = CharCode(static_cast<unsigned char>(*p));
            end->Insert(&code, 1, end->AttrForTyping(true));
        }
        TextPos* start = flow->CreateStartPos();
        MarkFramesDirtyBetween(flow, start, end);
        delete start;
        delete end;
    }

    void PlaceCaret(TextFlow* flow, int paragraph, int offset)
    {
        Paragraph* p = flow->FirstParagraph();
        while (paragraph-- > 0)
            p = p->Next();
        TextPos at(p, p->RawOfOffset(offset));
        Selection* caret = new Selection();
        caret->InitAt(&at);
        SelectionList* list = new SelectionList();
        list->InitWithOne(caret);
        window_->GetEditController()->GetKeeper()->SetSelection(list);
    }

    // Where the caret stands: "main" or "cell n", then paragraph:offset.
    std::string Caret() const
    {
        const TextPos* caret = Selections(window_)->First()->Caret();
        std::string where = "main";
        for (int slot = 1; slot <= 4; ++slot)
            if (table_ && caret->Flow() == Cell(slot))
                where = "cell " + std::to_string(slot);
        return where + " " + std::to_string(caret->Paragraph()->Number() - 1) + ":" + std::to_string(caret->Offset());
    }

    Document* document_ = nullptr;
    DocumentWindow* window_ = nullptr;
    AnchoredLayout* table_ = nullptr;
};

TEST_F(CaretLocationTest, TheCaretPointIsTheCharactersPlaceOnTheBaseline)
{
    Document* document = MeasuredDocument("abcd\nef");
    OpenWindow(document);
    TextPos start = At(document, 0, 0);
    TextPos third = At(document, 0, 2);
    TextPos end = At(document, 0, 4);
    POINT a = {}, b = {}, c = {};
    TextLine* line = CaretPoint(&start, &a);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line, CaretPoint(&third, &b));
    EXPECT_EQ(line, CaretPoint(&end, &c));
    // Fixed metrics: every letter is as wide as the next.
    EXPECT_EQ(c.x - a.x, 2 * (b.x - a.x));
    EXPECT_GT(b.x, a.x);
    EXPECT_EQ(a.y, b.y);
    const IntRect frame = line->Frame()->GetTextRectInDocument();
    EXPECT_EQ(frame.left, a.x);
    const POINT origin = line->Frame()->GetPage()->GetOrigin();
    EXPECT_EQ(origin.y + line->Frame()->GetTextFrame()->Y() + line->Baseline(), a.y);
    TextPos second = At(document, 1, 1);
    POINT d = {};
    TextLine* next = CaretPoint(&second, &d);
    ASSERT_NE(next, nullptr);
    EXPECT_NE(next, line);
    EXPECT_GT(d.y, a.y);
    EXPECT_EQ(2 * (d.x - a.x), b.x - a.x);
}

TEST_F(CaretLocationTest, InVerticalWritingTheCaretRunsDownTheLine)
{
    Document* document = NewDocumentWith("abcd");
    document->GetBody()->FirstMainFlow()->SetVertical(true);
    for (Paragraph* p = document->GetBody()->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
        SetDerivations(p, 0, p->Length(), GetEmptyDeriv(true));
    document->ReformatAll();
    document->GetBody()->FormatAll();
    OpenWindow(document);
    TextPos start = At(document, 0, 0);
    TextPos third = At(document, 0, 2);
    POINT a = {}, b = {};
    TextLine* line = CaretPoint(&start, &a);
    ASSERT_NE(line, nullptr);
    ASSERT_EQ(line, CaretPoint(&third, &b));
    EXPECT_EQ(a.x, b.x);
    EXPECT_GT(b.y, a.y);
    // The first line stands at the frame's right edge, its baseline counted leftward.
    const IntRect frame = line->Frame()->GetRectInDocument();
    EXPECT_EQ(frame.right - line->Baseline(), a.x);
}

TEST_F(CaretLocationTest, TextThatOverflowedACellHasNoLineAndItsCaretStandsAtTheLastLinesEnd)
{
    document_ = MeasuredDocument("abc");
    window_ = OpenWindow(document_);
    TextPos where = At(document_, 0, 1);
    // Cells a little over one line high.
    table_ = AnchoredLayout::CreateTable(document_->GetBody(), &where, 2000, 160, 2, 2);
    LayOutAround(table_);
    AppendText(Cell(1), "x\ny\nz");
    document_->GetBody()->FormatAll();
    TextPos* last = Cell(1)->CreateEndPos();
    POINT point = {};
    EXPECT_EQ(nullptr, CaretPoint(last, &point));
    TextPos first(Cell(1)->FirstParagraph(), 1);
    POINT firstEnd = {};
    TextLine* firstLine = CaretPoint(&first, &firstEnd);
    ASSERT_NE(firstLine, nullptr);
    EXPECT_EQ(nullptr, firstLine->Next());
    EXPECT_EQ(firstLine, FindCaretPoint(last, &point));
    EXPECT_EQ(firstEnd.x, point.x);
    EXPECT_EQ(firstEnd.y, point.y);
    // The cell commands leave such a caret where it is.
    PlaceCaret(Cell(1), 2, 1);
    for (int id : {CellLeft, CellRight, CellUp, CellDown})
    {
        Route(id);
        EXPECT_EQ("cell 1 2:1", Caret()) << std::hex << id;
    }
    delete last;
    // Its page is the page that shows the table.
    EXPECT_EQ(document_->GetBody()->FirstPage(), GetPageOfPosition(&first));
}

TEST_F(CaretLocationTest, CellCommandsStepBetweenTheCellsOfATable)
{
    MakeTableDocument();
    struct Case
    {
        int slot;
        int offset;
        int id;
        const char* expected;
    } cases[] = {
        {1, 1, CellRight, "cell 2 0:0"},  // to the start of the right cell's first line
        {1, 1, CellDown, "cell 3 0:1"},   // the cell below, at the same x
        {2, 0, CellDown, "cell 4 0:0"},
        {4, 1, CellUp, "cell 2 0:1"},
        {2, 0, CellLeft, "cell 1 0:1"},   // to the end of the left cell's line
        {3, 0, CellRight, "cell 4 0:0"},
        {2, 1, CellRight, "main 1:3"},    // out of the table: just after its character
        {1, 0, CellLeft, "main 1:2"},     // out on the left: just before it
    };
    for (const Case& c : cases)
    {
        PlaceCaret(Cell(c.slot), 0, c.offset);
        Route(c.id);
        EXPECT_EQ(c.expected, Caret()) << "from cell " << c.slot << ":" << c.offset << " by " << std::hex << c.id;
    }
}

TEST_F(CaretLocationTest, LeavingATableUpOrDownGoesToTheLineBesideItAtTheSameX)
{
    // The table stands in a line of its own between "abc" and "ijk".
    MakeTableDocument("de", "abcdefghijklmnopqrstuvwxyz");
    PlaceCaret(Cell(1), 0, 1);
    POINT inCell = {};
    TextPos* caret = Selections(window_)->First()->Caret();
    ASSERT_NE(nullptr, CaretPoint(caret, &inCell));
    Route(CellUp);
    EXPECT_EQ("main 0:", Caret().substr(0, 7));
    POINT above = {};
    ASSERT_NE(nullptr, CaretPoint(Selections(window_)->First()->Caret(), &above));
    // The character boundary of "abc" nearest to the cell's caret.
    const int letter = [&] {
        TextPos a0 = At(document_, 0, 0), a1 = At(document_, 0, 1);
        POINT p0 = {}, p1 = {};
        CaretPoint(&a0, &p0);
        CaretPoint(&a1, &p1);
        return p1.x - p0.x;
    }();
    EXPECT_LE(std::abs(above.x - inCell.x), letter / 2 + 1);
    PlaceCaret(Cell(3), 0, 0);
    Route(CellDown);
    EXPECT_EQ("main 2:", Caret().substr(0, 7));
}

TEST_F(CaretLocationTest, TheCaretEntersATableBesideItOnItsLineOrOnTheLineBelow)
{
    MakeTableDocument();
    // In "de|<table>fgh", left of the table.
    PlaceCaret(document_->GetBody()->FirstMainFlow(), 1, 1);
    Route(CellRight);
    EXPECT_EQ("cell 3 0:0", Caret().substr(0, 10));
    // Right of the table, going left: the nearest row's right cell, at its line's end.
    PlaceCaret(document_->GetBody()->FirstMainFlow(), 1, 4);
    Route(CellLeft);
    EXPECT_EQ("cell 4 0:1", Caret());
    // From "abc" down: the table on the line below is nearer than the next line of text.
    PlaceCaret(document_->GetBody()->FirstMainFlow(), 0, 3);
    Route(CellDown);
    EXPECT_EQ("cell ", Caret().substr(0, 5));
}

TEST_F(CaretLocationTest, WithNoFrameBelowTheCaretGoesOnToTheNextPageOrStaysInItsFrame)
{
    std::string text;
    for (int n = 0; n < 120; ++n)
        text += "line\n";
    text += "end";
    document_ = MeasuredDocument(text.c_str());
    window_ = OpenWindow(document_);
    Page* first = document_->GetBody()->FirstPage();
    ASSERT_NE(nullptr, first->NextInDocument());
    PlaceCaret(document_->GetBody()->FirstMainFlow(), 0, 2);
    Route(CellDown);
    TextPos* caret = Selections(window_)->First()->Caret();
    EXPECT_EQ(first->NextInDocument(), GetPageOfPosition(caret));
    EXPECT_EQ(2, caret->Offset());
    // Back up: to the last line of the first page.
    Route(CellUp);
    caret = Selections(window_)->First()->Caret();
    EXPECT_EQ(first, GetPageOfPosition(caret));
    TextLine* line = LineOfPosition(caret);
    ASSERT_NE(nullptr, line);
    EXPECT_EQ(line->Frame()->LastLine(), line);
    // On the last page, down again stays in the frame: its last line.
    Page* last = first;
    while (last->NextInDocument())
        last = last->NextInDocument();
    PlaceCaret(document_->GetBody()->FirstMainFlow(), 0, 1);
    Route(0x170B);  // end of text
    Route(0x170A);  // and back, on the first page, first line
    PlaceCaret(document_->GetBody()->FirstMainFlow(), 119, 1);
    ASSERT_EQ(last, GetPageOfPosition(Selections(window_)->First()->Caret()));
    Route(CellDown);
    caret = Selections(window_)->First()->Caret();
    EXPECT_EQ(120, caret->Paragraph()->Number() - 1);
    EXPECT_EQ(1, caret->Offset());
    // And up on the first page with nothing above: to the first line of its own frame.
    PlaceCaret(document_->GetBody()->FirstMainFlow(), 3, 2);
    Route(CellUp);
    EXPECT_EQ("main 0:2", Caret());
}

} // namespace
