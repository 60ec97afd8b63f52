// The text-selection mouse mode through the real mouse path of a document window: presses,
// double-clicks, drags with Shift and Ctrl, a drag across table cells, a press outside the text.
#include "tests/shell/PaintingTestSupport.h"

#include "document/AnchoredLayout.h"
#include "document/FlowFormatting.h"
#include "document/InlineSection.h"
#include "editing/CaretLocation.h"
#include "editing/Selection.h"
#include "editing/SelectionKeeper.h"
#include "editing/SelectionTracker.h"
#include "foundation/TextPos.h"

namespace {

class TextSelectionModeTest : public PaintingTest
{
protected:
    void SetUp() override
    {
        PaintingTest::SetUp();
        document_ = FormattedDocument("abc def ghi\njkl mno");
        window_ = OpenWindow(document_, 600, 400);
        pn::testing::RunUntilIdle();
    }
    void TearDown() override
    {
        pn::testing::SetKeyState(VK_CONTROL, false);
        pn::testing::SetKeyState(VK_SHIFT, false);
        PaintingTest::TearDown();
    }

    TextPos Pos(int paragraph, int offset) const
    {
        Paragraph* p = document_->GetBody()->FirstMainFlow()->FirstParagraph();
        while (paragraph-- > 0)
            p = p->Next();
        return TextPos(p, p->RawOfOffset(offset));
    }

    // The screen point over a position's caret, a little above its baseline.
    POINT At(const TextPos& place) const
    {
        TextPos position(place);
        POINT doc = {};
        EXPECT_NE(nullptr, CaretPoint(&position, &doc, window_));
        ViewMapping* view = window_->GetView();
        return pn::testing::ScreenPoint(window_->GetHandle(), view->DocToDeviceX(doc.x), view->DocToDeviceY(doc.y) - 3);
    }

    // Presses far apart in time, so that none makes a double-click of the one before.
    static void Click(POINT point)
    {
        pn::testing::AdvanceClock(1000);
        pn::testing::MouseDown(point);
        pn::testing::MouseUp(point);
        pn::testing::RunUntilIdle();
    }
    static void Drag(POINT from, POINT to)
    {
        pn::testing::AdvanceClock(1000);
        pn::testing::MouseDown(from);
        pn::testing::MouseMove(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
        pn::testing::MouseMove(to);
        pn::testing::MouseUp(to);
        pn::testing::RunUntilIdle();
    }

    SelectionList* List() const { return window_->GetEditController()->GetSelectionList(); }

    // Every selection as "p:o-p:o", the current one first.
    std::string Spans() const
    {
        std::string shown;
        for (Selection* s = List()->First(); s; s = static_cast<Selection*>(s->Next()))
        {
            auto place = [](const TextPos* pos) {
                return std::to_string(pos->Paragraph()->Number() - 1) + ":" + std::to_string(pos->Offset());
            };
            shown += (shown.empty() ? "" : " ") + place(s->GetStart()) + "-" + place(s->GetEnd());
        }
        return shown;
    }

    void Select(std::initializer_list<std::array<int, 4>> ranges)
    {
        SelectionList* list = new SelectionList();
        for (const auto& r : ranges)
        {
            TextPos a = Pos(r[0], r[1]);
            TextPos b = Pos(r[2], r[3]);
            Selection* s = new Selection();
            s->InitSpan(&a, &b);
            list->Append(s);
        }
        window_->GetEditController()->GetKeeper()->SetSelection(list);
    }

    Document* document_ = nullptr;
    DocumentWindow* window_ = nullptr;
};

TEST_F(TextSelectionModeTest, AClickLeavesOneEmptySelectionThereAndAClickOutsideBeeps)
{
    Select({{0, 0, 0, 2}, {1, 1, 1, 3}});
    Click(At(Pos(0, 5)));
    EXPECT_EQ("0:5-0:5", Spans());
    const int beeps = pn::testing::BeepCount();
    // Right of the page, on the grey of the view.
    window_->ApplyZoom(25);
    pn::testing::RunUntilIdle();
    Click(pn::testing::ScreenPoint(window_->GetHandle(), 560, 200));
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    EXPECT_EQ("0:5-0:5", Spans());
}

TEST_F(TextSelectionModeTest, ADoubleClickSelectsAWordAndDraggingOnExtendsByWords)
{
    const POINT inDef = At(Pos(0, 5));
    Click(inDef);
    pn::testing::MouseDown(inDef);
    pn::testing::MouseUp(inDef);
    pn::testing::RunUntilIdle();
    EXPECT_EQ("0:4-0:7", Spans());
    Click(At(Pos(0, 1)));
    pn::testing::MouseDown(inDef);
    pn::testing::MouseUp(inDef);
    pn::testing::MouseDown(inDef);
    pn::testing::MouseMove(At(Pos(0, 9)));
    pn::testing::MouseUp(At(Pos(0, 9)));
    pn::testing::RunUntilIdle();
    EXPECT_EQ("0:4-0:11", Spans());
}

TEST_F(TextSelectionModeTest, ShiftExtendsAndCtrlAddsOrRemovesRanges)
{
    Click(At(Pos(0, 2)));
    pn::testing::SetKeyState(VK_SHIFT, true);
    Click(At(Pos(0, 6)));
    pn::testing::SetKeyState(VK_SHIFT, false);
    EXPECT_EQ("0:2-0:6", Spans());
    // Ctrl elsewhere: a caret there becomes the current selection.
    pn::testing::SetKeyState(VK_CONTROL, true);
    Click(At(Pos(1, 2)));
    EXPECT_EQ("1:2-1:2 0:2-0:6", Spans());
    // Ctrl inside a range removes it; the caret the press added goes again.
    Click(At(Pos(0, 4)));
    EXPECT_EQ("1:2-1:2", Spans().substr(0, 7));
    EXPECT_EQ(1, List()->Count());
    // A Ctrl-drag over part of a range merges the two.
    Select({{0, 4, 0, 7}});
    Drag(At(Pos(0, 1)), At(Pos(0, 5)));
    EXPECT_EQ("0:1-0:7", Spans());
}

TEST_F(TextSelectionModeTest, ADragFromOneTableCellIntoTheNextSelectsBothCellsWhole)
{
    TextPos where = Pos(1, 2);
    AnchoredLayout* table = AnchoredLayout::CreateTable(document_->GetBody(), &where, 1500, 400, 2, 1);
    for (int slot = 1; slot <= 2; ++slot)
        AppendText(table->PrivateSection()->FlowAt(slot), slot == 1 ? "left" : "right", plain);
    for (int slot = 1; slot <= 2; ++slot)
        ReformatWholeFlow(table->PrivateSection()->FlowAt(slot));
    document_->GetBody()->FormatAll();
    Repaint(window_);
    Paragraph* leftCell = table->PrivateSection()->FlowAt(1)->FirstParagraph();
    Paragraph* rightCell = table->PrivateSection()->FlowAt(2)->FirstParagraph();
    const POINT from = At(TextPos(leftCell, 1));
    const POINT to = At(TextPos(rightCell, 2));
    pn::testing::AdvanceClock(1000);
    pn::testing::MouseDown(from);
    pn::testing::MouseMove(POINT{from.x + 3, from.y});
    pn::testing::MouseMove(to);
    pn::testing::RunUntilIdle();
    EXPECT_TRUE(window_->GetEditController()->GetSelectionTracker()->IsCellDrag());
    pn::testing::MouseUp(to);
    pn::testing::RunUntilIdle();
    ASSERT_EQ(2, List()->Count());
    for (Selection* s = List()->First(); s; s = static_cast<Selection*>(s->Next()))
    {
        EXPECT_TRUE(s->GetStart()->AtFlowStart());
        EXPECT_TRUE(s->GetEnd()->AtFlowEnd());
    }
    // No mark of the drag stays on the screen: what shows is a fresh paint.
    const ClientShot shown = Shot(window_, false);
    Repaint(window_);
    const ClientShot fresh = Shot(window_, false);
    EXPECT_TRUE(shown.screen.pixels == fresh.screen.pixels);
    SaveClient(window_, "cell-drag");
}

} // namespace
