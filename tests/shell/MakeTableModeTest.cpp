// The make-table mouse mode through the real mouse path: a rectangle dragged in the text becomes
// a table of the columns and rows asked for, or with Shift the clipboard's picture.
#include "tests/shell/MouseModeTestSupport.h"

#include "document/FrameGrid.h"
#include "document/GridIterator.h"
#include "document/InlineSection.h"
#include "document/Layout.h"
#include "document/PackedDib.h"
#include "editing/Selection.h"
#include "shell/NumberEntryDialog.h"
#include "tests/document/GridTestSupport.h"

using namespace dialogtest;

namespace {

constexpr int MakeTableModeNumber = 5;

class MakeTableModeTest : public MouseModeTest
{
protected:
    // Opens a short text, switches to the mode and paints before taking the start point from a
    // text position. The drag then covers 180 by 90 pixels, in client coordinates.
    void SetUp() override
    {
        MouseModeTest::SetUp();
        Open("abc def ghi\njkl mno");
        SelectMouseMode(MakeTableModeNumber);
        Repaint(window_);
        from_ = ClientAt(Pos(1, 1));
        to_ = POINT{from_.x + 180, from_.y + 90};
    }

    static int CellCount(FrameGrid* grid)
    {
        GridCellIterator cells(grid);
        int count = 0;
        while (cells.Next())
            ++count;
        return count;
    }
    // Works only for an object that is an AnchoredLayout, as the cast is not checked. The layout
    // is reached through the page of its inline section.
    static Layout* LayoutOf(AnchoredObject* object)
    {
        return static_cast<AnchoredLayout*>(object)->GetInlineSection()->GetPage()->GetLayout();
    }

    POINT from_ = {};
    POINT to_ = {};
};

TEST_F(MakeTableModeTest, ADraggedRectangleBecomesATableOfTheAskedCellsUndoneInOneStep)
{
    // Taken before the drag: the table's anchor adds one position to the paragraph, and undo must
    // bring this length back.
    const int length = ParagraphAt(1)->Length();
    // The button stays down after this call, so the band can be examined before Release ends the
    // gesture.
    PressAndDrag(from_, to_);
    // The band shows inverted on the white page while the button is held.
    const ClientShot band = Shot(window_);
    SaveClient(window_, "make-table-band");
    // White inverted is black. The points are the middle of the band's right edge and of its
    // bottom edge.
    EXPECT_EQ(RGB(0, 0, 0), band(to_.x, (from_.y + to_.y) / 2));
    EXPECT_EQ(RGB(0, 0, 0), band((from_.x + to_.x) / 2, to_.y));
    EXPECT_EQ(CursorTable, CurrentCursor);
    // A repaint while dragging draws the band again over the fresh page.
    Repaint(window_);
    // Inverting twice restores the page, so a band drawn once too often would vanish and the
    // pixels would differ.
    EXPECT_EQ(band.screen.pixels, Shot(window_).screen.pixels);

    // Releasing the button opens the dialog, so the answers are queued first. Three by two gives
    // the six cells counted below.
    InBox("表作成", {TypeInto(FirstNumberEdit, "3"), TypeInto(SecondNumberEdit, "2"), dialogtest::Click(IDOK)});
    EXPECT_EQ(0, Beeps([&] { Release(to_); }));

    std::vector<AnchoredObject*> objects = Objects();
    ASSERT_EQ(1u, objects.size());
    EXPECT_EQ(length + 1, ParagraphAt(1)->Length());
    Layout* layout = LayoutOf(objects[0]);
    // The rectangle's pixels are converted to document units, and the table takes exactly that
    // size.
    EXPECT_EQ(DocWidthOf(from_.x, to_.x), layout->Width());
    EXPECT_EQ(DocHeightOf(from_.y, to_.y), layout->Height());
    EXPECT_EQ(6, CellCount(layout->Grid()));
    EXPECT_EQ("", CheckGrid(layout->Grid()));
    EXPECT_STREQ("表を作成しました。", MessageBarText());
    // Back in text selection, with the table's first cell selected whole.
    EXPECT_EQ(SelectTextMode, GetMouseMode());
    Selection* selection = window_->GetEditController()->GetSelectionList()->First();
    EXPECT_EQ(static_cast<AnchoredLayout*>(objects[0])->GetInlineSection()->FlowAt(1), selection->GetStart()->Flow());
    EXPECT_TRUE(selection->GetStart()->AtFlowStart());
    EXPECT_TRUE(document_->GetBody()->IsModified());
    // Formatting is finished first, so that the screen is compared with a settled layout.
    document_->GetBody()->FormatAll();
    EXPECT_TRUE(ScreenIsFresh());
    SaveClient(window_, "make-table-made");

    // One undo removes both the table and its anchor in the text.
    Route(UndoCommandId);
    EXPECT_TRUE(Objects().empty());
    EXPECT_EQ(length, ParagraphAt(1)->Length());
}

TEST_F(MakeTableModeTest, RefusedGesturesBeepLeaveNoBandAndKeepTheMode)
{
    // A null message means that the message bar is not checked for that case.
    struct Case
    {
        const char* name;
        std::function<void()> gesture;
        int beeps;
        const char* message;
    };
    const Case cases[] = {
        {"a band narrower than the smallest table",
         [this] { Drag(from_, POINT{from_.x + 10, to_.y}); }, 1, nullptr},
        {"a band without height",
         [this] { Drag(from_, POINT{to_.x, from_.y}); }, 1, nullptr},
        {"the dialog cancelled",
         [this] {
             InBox("表作成", {dialogtest::Click(IDCANCEL)});
             Drag(from_, to_);
         },
         0, nullptr},
        {"the band cancelled by the right button",
         [this] {
             PressAndDrag(from_, to_);
             // The right button goes down while the left is still held and ends the gesture. The
             // left release that follows must then do nothing, not even beep.
             pn::testing::MouseDown(Screen(to_), VK_RBUTTON);
             pn::testing::MouseUp(Screen(to_), VK_RBUTTON);
             Release(to_);
         },
         0, nullptr},
        {"Shift with no picture on the clipboard",
         [this] {
             pn::testing::SetKeyState(VK_SHIFT, true);
             Drag(from_, to_);
             pn::testing::SetKeyState(VK_SHIFT, false);
         },
         1, "クリップボードに図形データがありません。"},
        {"a press beside every page",
         [this] {
             // At 25 percent the page is small enough for the press to land beside it. This case
             // comes last because the zoom stays, and from_ and to_ were measured before it.
             window_->ApplyZoom(25);
             Repaint(window_);
             Drag(POINT{560, 200}, POINT{590, 230});
         },
         1, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Repaint(window_);
        // Cleared so that a message left by an earlier case cannot satisfy this one.
        ShowMessageBarText("");
        EXPECT_EQ(c.beeps, Beeps([&] { c.gesture(); }));
        EXPECT_TRUE(Objects().empty());
        EXPECT_EQ(MakeTableModeNumber, GetMouseMode());
        // Both pointers must be null again, or a later repaint could still find a band to draw.
        EXPECT_EQ(nullptr, Context()->tableBand.frame);
        EXPECT_EQ(nullptr, Context()->tableBand.anchor);
        EXPECT_TRUE(ScreenIsFresh());
        if (c.message)
        {
            EXPECT_STREQ(c.message, MessageBarText());
        }
    }
}

TEST_F(MakeTableModeTest, WithShiftTheClipboardPictureFillsTheRectangle)
{
    BITMAPINFOHEADER header = {};
    header.biSize = 40;
    header.biWidth = 8;
    header.biHeight = 4;
    header.biPlanes = 1;
    header.biBitCount = 24;
    // A row of 8 pixels at 3 bytes each is 24 bytes, already a multiple of four and so without
    // padding. Four rows and the 40-byte header make 136 bytes.
    std::string dib(40 + 24 * 4, '\x40');
    WriteDibHeader(header, reinterpret_cast<BYTE*>(dib.data()));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    memcpy(GlobalLock(handle), dib.data(), dib.size());
    GlobalUnlock(handle);
    // After this call the clipboard owns the memory, so the test does not free it.
    SetClipboardData(CF_DIB, handle);
    CloseClipboard();

    pn::testing::SetKeyState(VK_SHIFT, true);
    // No answer is queued, since with Shift the picture goes in without asking for columns and
    // rows.
    EXPECT_EQ(0, Beeps([&] { Drag(from_, to_); }));
    pn::testing::SetKeyState(VK_SHIFT, false);
    std::vector<AnchoredObject*> objects = Objects();
    ASSERT_EQ(1u, objects.size());
    Layout* layout = LayoutOf(objects[0]);
    EXPECT_EQ(DocWidthOf(from_.x, to_.x), layout->Width());
    EXPECT_EQ(DocHeightOf(from_.y, to_.y), layout->Height());
    EXPECT_EQ(ContentBitmap, layout->Grid()->TopBorder()->First()->GetFrame()->ContentType());
    // The picture is put in; the mode stays for the next one.
    EXPECT_EQ(MakeTableModeNumber, GetMouseMode());
    Route(UndoCommandId);
    EXPECT_TRUE(Objects().empty());
}

} // namespace
