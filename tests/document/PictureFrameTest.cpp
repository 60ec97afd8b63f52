/*
 * Tests frames that show bitmaps and metafiles: painting into a cell, copying to the clipboard and
 * cloning into another cell. Each test packs a picture into a blueprint item, lets the layout
 * replay the blueprint to create the frames, and compares painted pixels as text or checks the
 * kind of frame that results. Allocation failures are switched on through global fault hooks, and
 * every layout is deleted by the test that made it.
 */
#include "document/DibPicture.h"
#include "document/MetafileFrame.h"
#include "document/MetafilePicture.h"
#include "document/PictureFrame.h"
#include "document/PlaceholderFrame.h"
#include "platform/testing/ClipboardFaults.h"
#include "platform/testing/GlobalMemoryFaults.h"
#include "platform/win32/Clipboard.h"
#include "tests/document/LayoutTestSupport.h"
#include "tests/document/PictureTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Frames holding pictures, made by the layouts' own blueprint replay, two cells side by side:
// the picture on the left, a fill on the right.
class PictureFrameTest : public LayoutTest
{
protected:
    // The fault hooks are global. A failed ASSERT leaves a test early, and without this reset
    // later tests could inherit its failures.
    void TearDown() override
    {
        GlobalMemoryFaults::Reset();
        ClipboardFaults::Reset();
    }

    Layout* TwoCells(BlueprintItem* picture)
    {
        LayoutBlueprint blueprint;
        blueprint.AddItem(picture);
        blueprint.AddItem(FillItem(1));
        // The line at 14 halves the 28 by 10 grid, so each cell is 14 by 10, the size of the
        // canvas used by Paint. The picture is added first because the steps refer to items by
        // number.
        AddSteps(&blueprint, {{StepMakeGrid, 28, 10}, {StepAddLine, 1, 4, 14}, {StepPlaceFrame, 2, 1, 1}, {StepPlaceFrame, 5, 1, 2}});
        return Layout::LayoutFromBlueprint(body(), &blueprint, LayoutInline, nullptr);
    }

    static BlueprintItem* BitmapItem(const char* file)
    {
        std::vector<BYTE> bytes = ReadHostFile(FixtureHostPath(file));
        // A bitmap file begins with a 14-byte file header, which a bitmap in memory does not have;
        // the item gets what follows it.
        size_t size = bytes.size() - 14;
        MemoryBlock* block = CreateMemoryBlock(size);
        std::memcpy(block->Data(), bytes.data() + 14, size);
        BlueprintItem* item = new BlueprintItem(ContentBitmap);
        item->SetBitmapData(block, uint32_t(size), false);
        return item;
    }

    // Left half black over a 100 x 100 window.
    static BlueprintItem* MetafileItem()
    {
        HDC dc = CreateMetaFileA(nullptr);
        SetWindowExtEx(dc, 100, 100, nullptr);
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        // The pen draws the outline of the rectangle, so it has to be black as well for the half
        // to be evenly filled.
        SelectObject(dc, GetStockObject(BLACK_PEN));
        Rectangle(dc, 0, 0, 50, 100);
        HGLOBAL bits = GlobalOfMetaFile(CloseMetaFile(dc));
        BlueprintItem* item = new BlueprintItem(ContentMetafile);
        // The anisotropic mode lets width and height scale separately, so the square picture can
        // fill a cell that is not square.
        item->SetMetafileData(MM_ANISOTROPIC, 1000, 1000, bits, uint32_t(GlobalSize(bits)), false);
        return item;
    }

    std::string Paint(Frame* frame)
    {
        // The background is a colour without a character of its own, so pixels the frame leaves
        // unpainted appear as '?' and differ from white ones.
        Canvas canvas(14, 10, RGB(1, 2, 3));
        CanvasPage page(canvas);
        frame->Paint(page.Context());
        return canvas.Picture({{RGB(255, 255, 255), '.'}, {RGB(0, 0, 0), '#'}});
    }
};

TEST_F(PictureFrameTest, BitmapFramePaintsItsPictureIntoTheCell)
{
    Layout* layout = TwoCells(BitmapItem("mono1.bmp"));
    std::vector<Frame*> frames = FramesOf(layout->Grid());
    ASSERT_EQ(frames[0]->ContentType(), ContentBitmap);
    EXPECT_EQ(Paint(frames[0]), "..............\n"
                                "..............\n"
                                "##............\n"
                                "##............\n"
                                "####..........\n"
                                "####..........\n"
                                "######........\n"
                                "######........\n"
                                "########......\n"
                                "########......\n");
    Layout::Delete(layout);
}

TEST_F(PictureFrameTest, MetafileFramePaintsAndCopies)
{
    Layout* layout = TwoCells(MetafileItem());
    std::vector<Frame*> frames = FramesOf(layout->Grid());
    ASSERT_EQ(frames[0]->ContentType(), ContentMetafile);
    // The first 15 characters are one row of 14 pixels and its line break. 50 of 100 window units
    // cover 7 pixels; the metafile draws nothing in the rest.
    EXPECT_EQ(Paint(frames[0]).substr(0, 15), "#######???????\n");
    auto* metafileFrame = static_cast<MetafileFrame*>(frames[0]);
    EXPECT_TRUE(metafileFrame->CopyToClipboard());
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    Layout::Delete(layout);
}

TEST_F(PictureFrameTest, MetafileClonesThatCannotCopyTheirMetafileBecomeLostPlaceholders)
{
    Layout* layout = TwoCells(MetafileItem());
    std::vector<Frame*> frames = FramesOf(layout->Grid());
    ASSERT_EQ(frames.size(), 2u);
    // The cell is fetched while its frame still exists; deleting the frame then empties the cell
    // for the clone.
    GridNode* target = frames[1]->Cell();
    layout->DeleteFrame(frames[1]);

    Frame* copy = frames[0]->CloneInto(target);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ContentType(), frames[0]->ContentType());
    // Frees the cell again, so the failing attempt starts from the same state as the successful
    // one.
    layout->DeleteFrame(copy);

    // From here the first global allocation fails, and with it the copy of the metafile. The hook
    // is reset before the checks so that it affects the clone alone.
    GlobalMemoryFaults::FailAfter(0);
    Frame* failed = frames[0]->CloneInto(target);
    GlobalMemoryFaults::Reset();
    // A failed copy does not give null: the cell still gets a frame, marked as having lost its
    // content.
    ASSERT_NE(failed, nullptr);
    ASSERT_EQ(failed->ContentType(), ContentPlaceholder);
    EXPECT_TRUE(static_cast<PlaceholderFrame*>(failed)->IsLost());
    Layout::Delete(layout);
}

} // namespace
