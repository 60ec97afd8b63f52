/*
 * Checks how a metafile picture picks its drawing path, scales itself, and is copied and exchanged
 * through the clipboard. Most tests record a small black box, wrap it in a picture, draw it on a
 * memory canvas and compare pixels or the canvas as text, one character per pixel. The drawing
 * method comes from two global settings, one for screen and one for printer, and failures are
 * injected through global switches; the fixture puts all of these back after each test.
 */
#include "document/MetafilePicture.h"
#include "editing/PClipboard.h"
#include "platform/testing/ClipboardFaults.h"
#include "platform/testing/GlobalMemoryFaults.h"
#include "platform/win32/Clipboard.h"
#include "shell/Settings.h"
#include "tests/document/PictureTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

typedef MetafilePicture::DrawPath Path;

// A metafile of a black rectangle from (0, 0) up to (right, bottom), right and bottom
// excluded, in a window of `windowWidth` x `windowHeight` (none: the mapping mode's own units).
HMETAFILE BlackBox(int right, int bottom, int windowWidth = 0, int windowHeight = 0)
{
    // A null name keeps the metafile in memory. No mapping mode is recorded, so it comes from the
    // METAFILEPICT that later holds the handle. CloseMetaFile uses up the DC, and the caller owns
    // the handle it returns.
    HDC dc = CreateMetaFileA(nullptr);
    if (windowWidth != 0) {
        SetWindowOrgEx(dc, 0, 0, nullptr);
        SetWindowExtEx(dc, windowWidth, windowHeight, nullptr);
    }
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, 0, 0, right, bottom);
    return CloseMetaFile(dc);
}

std::unique_ptr<MetafilePicture> Picture(LONG mm, LONG xExt, LONG yExt, HMETAFILE metafile)
{
    return std::unique_ptr<MetafilePicture>(MetafilePicture::Adopt(new METAFILEPICT{mm, xExt, yExt, metafile}));
}

// Left half black, over a 100 x 100 window.
std::unique_ptr<MetafilePicture> LeftHalf() { return Picture(MM_ANISOTROPIC, 2000, 2000, BlackBox(50, 100, 100, 100)); }

class MetafilePictureTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        // Done here rather than in the tests, so that a failed ASSERT, which leaves the test
        // early, cannot pass a setting or an injected failure on to the next one.
        DisplayMetafile = 0;
        PrinterMetafile = 0;
        ClipboardFaults::Reset();
        GlobalMemoryFaults::Reset();
    }
};

TEST_F(MetafilePictureTest, MethodChoosesThePath)
{
    struct Case {
        int method;
        bool scalable, printing;
        Path path;
    };
    // The scalable flag matters for methods 0, 1 and 3: an unscalable picture gets a screen-size
    // or stretched path where a scalable one is played or rendered directly. Method 2 gives the
    // same path in both its rows, and the numbers just outside 0 to 3 draw nothing.
    const Case cases[] = {
        {0, true, false, Path::Play},
        {0, true, true, Path::Play},
        {0, false, false, Path::TargetBitmapStretched},
        {0, false, true, Path::ScreenSizeDib},
        {1, true, true, Path::DeviceSizeDib},
        {1, false, true, Path::ScreenSizeDib},
        {2, true, false, Path::ScreenSizeDib},
        {2, false, true, Path::ScreenSizeDib},
        {3, true, true, Path::TargetBitmap},
        {3, false, false, Path::TargetBitmapStretched},
        {4, true, false, Path::None},
        {-1, false, true, Path::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MetafilePicture::ChooseDrawPath(c.method, c.scalable, c.printing), c.path)
            << c.method << " " << c.scalable << " " << c.printing;
}

// SetupDC recorded into a metafile DC: the records show what it asked of the DC.
TEST_F(MetafilePictureTest, SetupScalesTheViewportToTheExtents)
{
    struct Case {
        LONG mm, xExt, yExt;
        int width, height;
        int viewportWidth, viewportHeight;  // 0: no viewport set
    };
    // In isotropic mode the side with the smaller extent is scaled from its own length, with signs
    // ignored: for -3000 x 1000 in 90 x 60 the height is 60 * 1000 / 3000 = 20 and the width stays
    // 90. A zero extent, or two equal ones, leaves the frame as it is.
    const Case cases[] = {
        {MM_ANISOTROPIC, 2000, 1000, 100, 100, 100, 100},
        {MM_ISOTROPIC, 2000, 1000, 100, 100, 100, 50},
        {MM_ISOTROPIC, 1000, 2000, 100, 100, 50, 100},
        {MM_ISOTROPIC, -3000, 1000, 90, 60, 90, 20},
        {MM_ISOTROPIC, 0, 1000, 100, 80, 100, 80},
        {MM_ISOTROPIC, 1000, 1000, 100, 80, 100, 80},
        {MM_TEXT, 2000, 1000, 100, 100, 0, 0},
        {MM_HIMETRIC, 2000, 1000, 100, 100, 0, 0},
    };
    for (const Case& c : cases) {
        // The box is not drawn in this test; it only gives the picture a valid metafile to hold.
        std::unique_ptr<MetafilePicture> picture = Picture(c.mm, c.xExt, c.yExt, BlackBox(1, 1));
        HDC dc = CreateMetaFileA(nullptr);
        picture->SetupDC(dc, c.width, c.height);
        HMETAFILE recorded = CloseMetaFile(dc);
        // The first call, without a buffer, returns the size needed; the second fills it.
        std::vector<BYTE> bits(GetMetaFileBitsEx(recorded, 0, nullptr));
        GetMetaFileBitsEx(recorded, UINT(bits.size()), bits.data());
        DeleteMetaFile(recorded);
        // These starting values stay if no such record is found, which is how the rows with
        // viewport 0 are checked.
        int mode = -1, vw = 0, vh = 0;
        // Records begin after the 18-byte header, and each needs at least 6 bytes for its size and
        // function.
        for (size_t at = 18; at + 6 <= bits.size();) {
            size_t words = bits[at] | (bits[at + 1] << 8);
            int function = bits[at + 4] | (bits[at + 5] << 8);
            auto param = [&](int i) { return int(int16_t(bits[at + 6 + i * 2] | (bits[at + 7 + i * 2] << 8))); };
            // 0x0103 is SetMapMode and 0x020E SetViewportExt. Parameters are stored last first, so
            // the height comes before the width.
            if (function == 0x0103) mode = param(0);
            if (function == 0x020E) vh = param(0), vw = param(1);
            // A size of zero would keep the loop on the same record for ever.
            if (words == 0) break;
            at += words * 2;
        }
        EXPECT_EQ(mode, c.mm);
        EXPECT_EQ(vw, c.viewportWidth) << c.mm << " " << c.xExt << "x" << c.yExt;
        EXPECT_EQ(vh, c.viewportHeight) << c.mm << " " << c.xExt << "x" << c.yExt;
    }
}

TEST_F(MetafilePictureTest, AnisotropicFillsTheFrameExactly)
{
    std::unique_ptr<MetafilePicture> picture = Picture(MM_ANISOTROPIC, 1000, 1000, BlackBox(100, 100, 100, 100));
    Canvas canvas(8, 6);
    CanvasPage page(canvas);
    // The right and bottom edges of the rectangle belong to it: 1 to 5 is five columns and 1 to 3
    // is three rows.
    picture->Draw(page.Context(), IntRect(1, 1, 5, 3));
    EXPECT_EQ(canvas.Picture(), "........\n.#####..\n.#####..\n.#####..\n........\n........\n");
}

TEST_F(MetafilePictureTest, IsotropicKeepsItsProportionsFromTheTopLeft)
{
    std::unique_ptr<MetafilePicture> picture = Picture(MM_ISOTROPIC, 2000, 1000, BlackBox(200, 100, 200, 100));
    Canvas canvas(6, 6);
    CanvasPage page(canvas);
    // The frame is 4 x 4 pixels. The extents are 2 to 1, so the height becomes 4 * 1000 / 2000 = 2
    // and the two lower rows stay untouched.
    picture->Draw(page.Context(), IntRect(1, 1, 4, 4));
    EXPECT_EQ(canvas.Picture(), "......\n.####.\n.####.\n......\n......\n......\n");
}

// At 200 % the device has twice the screen's pixels: an unscalable picture is rendered at the
// screen size on white and stretched.
TEST_F(MetafilePictureTest, UnscalablePictureIsStretchedFromItsScreenSize)
{
    std::unique_ptr<MetafilePicture> picture = Picture(MM_TEXT, 0, 0, BlackBox(10, 10));
    // With method 0 an unscalable picture takes a different path on screen than in print, and both
    // must give the same pixels.
    for (bool printing : {false, true}) {
        Canvas canvas(44, 44, RGB(128, 128, 128));
        CanvasPage page(canvas, printing, 180);
        // The frame covers 40 pixels, which is 20 at screen size. The 10-pixel box is doubled to
        // 20, so pixel 19 is the last black one, white runs to 39, and 40 is still the grey
        // canvas.
        picture->Draw(page.Context(), IntRect(0, 0, 74, 74));
        std::string what = printing ? "printing" : "screen";
        EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0)) << what;
        EXPECT_EQ(canvas.At(19, 19), RGB(0, 0, 0)) << what;
        EXPECT_EQ(canvas.At(20, 20), RGB(255, 255, 255)) << what;
        EXPECT_EQ(canvas.At(39, 39), RGB(255, 255, 255)) << what;
        EXPECT_EQ(canvas.At(40, 40), RGB(128, 128, 128)) << what;
    }
}

TEST_F(MetafilePictureTest, EveryMethodDrawsTheSamePicture)
{
    std::unique_ptr<MetafilePicture> picture = LeftHalf();
    for (bool printing : {false, true}) {
        for (int method : {0, 1, 2, 3, 4}) {
            (printing ? PrinterMetafile : DisplayMetafile) = method;
            Canvas canvas(44, 24, RGB(128, 128, 128));
            CanvasPage page(canvas, printing, 180);
            picture->Draw(page.Context(), IntRect(0, 0, 74, 37));  // 40 x 20 pixels
            std::string what = std::string(printing ? "printing" : "screen") + " method " + std::to_string(method);
            // Method 4 has no drawing path, so the canvas keeps its grey.
            if (method == 4) {
                EXPECT_EQ(canvas.At(5, 5), RGB(128, 128, 128)) << what;
                continue;
            }
            // Half of the 40 columns is 20, so x = 5 and 17 fall in the black half and x = 35 in
            // the empty one.
            EXPECT_EQ(canvas.At(5, 5), RGB(0, 0, 0)) << what;
            EXPECT_EQ(canvas.At(17, 18), RGB(0, 0, 0)) << what;
            // Method 0 plays straight onto the page and nothing is painted in the right half, so
            // white is expected only from the methods that go through a bitmap.
            if (method != 0) EXPECT_EQ(canvas.At(35, 10), RGB(255, 255, 255)) << what;
            EXPECT_EQ(canvas.At(42, 22), RGB(128, 128, 128)) << what;
        }
        (printing ? PrinterMetafile : DisplayMetafile) = 0;
    }
}

TEST_F(MetafilePictureTest, FailedBitmapPathFillsWhite)
{
    // Method 3 renders a scalable picture into a bitmap of the target's size, so the huge frame
    // below makes that bitmap fail. The canvas shows only the frame's corner, which must be white
    // instead of grey.
    DisplayMetafile = 3;
    std::unique_ptr<MetafilePicture> picture = LeftHalf();
    Canvas canvas(10, 10, RGB(128, 128, 128));
    CanvasPage page(canvas);
    // No bitmap this large can be made.
    picture->Draw(page.Context(), IntRect(0, 0, 200000, 200000));
    EXPECT_EQ(canvas.At(5, 5), RGB(255, 255, 255));
}

TEST_F(MetafilePictureTest, CopyDuplicatesTheMetafile)
{
    std::unique_ptr<MetafilePicture> picture = LeftHalf();
    std::unique_ptr<MetafilePicture> copy(MetafilePicture::Copy(picture.get()));
    ASSERT_TRUE(copy->IsValid());
    // Each picture must hold a metafile of its own, with equal bytes, so that either can be
    // destroyed first.
    EXPECT_NE(copy->Record()->hMF, picture->Record()->hMF);
    EXPECT_EQ(copy->Record()->mm, MM_ANISOTROPIC);
    EXPECT_EQ(copy->Record()->xExt, 2000);
    UINT size = GetMetaFileBitsEx(picture->Record()->hMF, 0, nullptr);
    std::vector<BYTE> a(size), b(size);
    GetMetaFileBitsEx(picture->Record()->hMF, size, a.data());
    ASSERT_EQ(GetMetaFileBitsEx(copy->Record()->hMF, size, b.data()), size);
    EXPECT_EQ(a, b);

    // Makes the next global allocation fail. Copy still returns an object then, so callers have to
    // ask IsValid rather than test for null. The failure is lifted right after the call so that
    // nothing else meets it.
    GlobalMemoryFaults::FailAfter(0);
    std::unique_ptr<MetafilePicture> failed(MetafilePicture::Copy(picture.get()));
    GlobalMemoryFaults::Reset();
    EXPECT_FALSE(failed->IsValid());
}

TEST_F(MetafilePictureTest, ClipboardCarriesAMetafilePict)
{
    std::unique_ptr<MetafilePicture> picture = LeftHalf();
    ASSERT_TRUE(picture->CopyToClipboard());
    // The clipboard must be closed again after copying, or the OpenClipboard below would be
    // working on top of an open one.
    EXPECT_EQ(ClipboardOpenFlag(), 0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL data = static_cast<HGLOBAL>(GetClipboardData(CF_METAFILEPICT));
    ASSERT_NE(data, nullptr);
    // The handle belongs to the clipboard, so the record is copied before the clipboard is closed.
    METAFILEPICT* record = CopyMetafilePictFromGlobal(data);
    CloseClipboard();
    ASSERT_NE(record, nullptr);
    std::unique_ptr<MetafilePicture> pasted(MetafilePicture::Adopt(record));
    EXPECT_TRUE(pasted->IsScalable());
    Canvas canvas(8, 4);
    CanvasPage page(canvas);
    pasted->Draw(page.Context(), IntRect(0, 0, 7, 3));
    // The black half of the window covers 4 of the 8 columns.
    EXPECT_EQ(canvas.Picture(), "####....\n####....\n####....\n####....\n");

    ClipboardFaults::FailOpen(true);
    EXPECT_FALSE(picture->CopyToClipboard());
}

TEST_F(MetafilePictureTest, ForeignMetafilePictsAreCheckedBeforeUse)
{
    // Copies no more than the block can hold, so a size of 8 gives a record cut off before its
    // metafile handle. The caller frees the block.
    auto global = [](const METAFILEPICT& record, size_t size) {
        HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE, size);
        std::memcpy(GlobalLock(handle), &record, std::min(size, sizeof record));
        GlobalUnlock(handle);
        return handle;
    };
    // Shared by the first case and the valid one at the end, so refusing a record must leave its
    // metafile alive.
    HMETAFILE good = BlackBox(1, 1);
    BYTE text[32] = "this is not a metafile at all";
    // The block is a real global one with text where the metafile header should be, so a check for
    // a non-null handle alone would let it through.
    HGLOBAL textBlock = GlobalOfBytes(text, sizeof text);
    HGLOBAL cases[] = {
        global(METAFILEPICT{MM_ANISOTROPIC, 1, 1, good}, 8),                          // too short
        global(METAFILEPICT{MM_ANISOTROPIC, 1, 1, nullptr}, sizeof(METAFILEPICT)),    // no metafile
        global(METAFILEPICT{MM_ANISOTROPIC, 1, 1, MetaFileOfGlobal(textBlock)}, sizeof(METAFILEPICT)),
    };
    for (HGLOBAL handle : cases) {
        EXPECT_EQ(CopyMetafilePictFromGlobal(handle), nullptr);
        GlobalFree(handle);
    }
    HGLOBAL fine = global(METAFILEPICT{MM_TEXT, 0, 0, good}, sizeof(METAFILEPICT));
    METAFILEPICT* copied = CopyMetafilePictFromGlobal(fine);
    ASSERT_NE(copied, nullptr);
    // The accepted record carries a duplicate metafile. It is freed through the picture that
    // adopts it, while the source block and the original metafile are still released here.
    EXPECT_NE(copied->hMF, good);
    delete MetafilePicture::Adopt(copied);
    GlobalFree(fine);
    GlobalFree(textBlock);
    DeleteMetaFile(good);
}

} // namespace
