/*
 * Checks the picture class that holds a packed DIB, from its ways in (BMP file, global handle,
 * memory block, clipboard) to its drawing on a page. The tests start mostly from fixtures of 7 by
 * 5 pixels, whose bytes may be edited in place before a picture is made from them. What is drawn
 * goes to an in-memory canvas and is compared pixel by pixel with a function giving the expected
 * colour. The tests share the clipboard, the switch that makes it fail and the cache of screen
 * copies, so the switch is reset after each test and the cache count is compared with its value at
 * the start.
 */
#include "document/DibPicture.h"
#include "document/PackedDib.h"
#include "document/PictureFile.h"
#include "editing/PClipboard.h"
#include "foundation/MemoryBlock.h"
#include "platform/testing/ClipboardFaults.h"
#include "platform/win32/Clipboard.h"
#include "tests/document/PictureTestSupport.h"
#include "tests/platform/ScratchFolder.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <memory>

namespace {

// Takes picture coordinates, before any scaling, with row 0 at the top.
typedef COLORREF (*ExpectedColour)(int x, int y);

struct FixtureCase {
    const char* file;
    int bitCount;
    ExpectedColour colour;
};

// The 8-bit and 24-bit files share one colour function, so the palette lookup has to end in the
// same colours as direct pixels.
const FixtureCase fixtureCases[] = {
    {"mono1.bmp", 1, MonochromeFixture},
    {"pal4.bmp", 4, EightColourFixture},
    {"pal8.bmp", 8, TrueColourFixture},
    {"rgb24.bmp", 24, TrueColourFixture},
};

// A file that cannot be loaded still gives an object, one whose IsValid is false; the tests rely
// on this and call IsValid without a null check.
std::unique_ptr<DibPicture> Load(const char* file)
{
    return std::unique_ptr<DibPicture>(DibPicture::LoadBmpFile(FixturePath(file).c_str()));
}

// The packed DIB of a fixture: the file without its 14-byte file header.
std::vector<BYTE> FixtureDib(const char* file)
{
    std::vector<BYTE> bytes = ReadHostFile(FixtureHostPath(file));
    // The file must have at least 14 bytes, or the start of the range lies past its end.
    return std::vector<BYTE>(bytes.begin() + 14, bytes.end());
}

std::unique_ptr<DibPicture> FromDibBytes(const std::vector<BYTE>& dib)
{
    // The handle stays with this helper and is freed before the picture is returned, so nothing
    // the caller does with the picture may depend on it.
    HGLOBAL handle = GlobalOfBytes(dib.data(), dib.size());
    std::unique_ptr<DibPicture> picture(DibPicture::CreateFromHandle(handle, CF_DIB));
    GlobalFree(handle);
    return picture;
}

// Writes the low byte first, as DIB fields are stored: -5 becomes FB FF FF FF. The vector is not
// grown, so at + 3 must lie inside it.
void Put32(std::vector<BYTE>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i) bytes[at + i] = BYTE(value >> (8 * i));
}
void Put16(std::vector<BYTE>& bytes, size_t at, uint16_t value)
{
    bytes[at] = BYTE(value);
    bytes[at + 1] = BYTE(value >> 8);
}

// Integer division maps each block of canvas pixels to one picture pixel: at scale 3, columns 0 to
// 2 are picture column 0 and column 20 is column 6. The assertion leaves this helper at the first
// wrong pixel, so a bad picture gives one failure and the calling test goes on.
void ExpectPixels(const Canvas& canvas, int scale, ExpectedColour colour, const char* what)
{
    for (int y = 0; y < 5 * scale; ++y)
        for (int x = 0; x < 7 * scale; ++x)
            ASSERT_EQ(canvas.At(x, y), colour(x / scale, y / scale)) << what << " at " << x << "," << y;
}

class DibPictureTest : public ::testing::Test {
protected:
    // A test that stops at a failed assertion while opening is made to fail would otherwise leave
    // the clipboard refusing for the tests after it.
    void TearDown() override { ClipboardFaults::Reset(); }
};

TEST_F(DibPictureTest, BmpFilesOfEveryDepthLoadAndDrawTheirPixels)
{
    for (const FixtureCase& c : fixtureCases) {
        std::unique_ptr<DibPicture> picture = Load(c.file);
        ASSERT_TRUE(picture->IsValid()) << c.file;
        EXPECT_EQ(picture->Width(), 7);
        EXPECT_EQ(picture->Height(), 5);
        EXPECT_EQ(ReadDibHeader(picture->Block()->Data()).biBitCount, c.bitCount);
        // Printing and screen drawing take different routes, since printing keeps no screen copy,
        // so each has to give the same pixels at natural size and enlarged.
        for (bool printing : {false, true}) {
            for (int scale : {1, 3}) {
                // The odd background makes a pixel that Draw leaves out show up as a wrong colour.
                Canvas canvas(7 * scale, 5 * scale, RGB(1, 2, 3));
                CanvasPage page(canvas, printing);
                // The rectangle includes its right and bottom edges: at scale 3 the last column is
                // 7 * 3 - 1 = 20.
                picture->Draw(page.Context(), IntRect(0, 0, 7 * scale - 1, 5 * scale - 1));
                ExpectPixels(canvas, scale, c.colour, c.file);
            }
        }
    }
}

TEST_F(DibPictureTest, TopDownDibDrawsTheSameAsBottomUp)
{
    std::vector<BYTE> dib = FixtureDib("rgb24.bmp");
    // Seven pixels of 3 bytes take 21 bytes, padded to a multiple of 4, so 24. The rows begin
    // right after the 40-byte header because this fixture has no colour table.
    size_t stride = 24, image = 40;
    std::vector<BYTE> flipped = dib;
    for (int row = 0; row < 5; ++row)
        std::memcpy(&flipped[image + row * stride], &dib[image + (4 - row) * stride], stride);
    // Offset 8 is the height; a negative one says that the first stored row is the top one. With
    // the rows reversed as well, the picture is unchanged, and Height still answers 5.
    Put32(flipped, 8, uint32_t(-5));
    std::unique_ptr<DibPicture> picture = FromDibBytes(flipped);
    ASSERT_TRUE(picture->IsValid());
    EXPECT_EQ(picture->Height(), 5);
    Canvas canvas(7, 5);
    CanvasPage page(canvas);
    picture->Draw(page.Context(), IntRect(0, 0, 6, 4));
    ExpectPixels(canvas, 1, TrueColourFixture, "top-down");
}

TEST_F(DibPictureTest, CoreHeaderDibBecomesAnInfoHeaderDib)
{
    // The 1-bit fixture with its header and colour table rewritten in the old 12-byte form.
    std::vector<BYTE> info = FixtureDib("mono1.bmp");
    // A 12-byte header and two colours of 3 bytes each.
    std::vector<BYTE> core(12 + 6);
    // The old header holds its own size in 32 bits, then width, height, planes and bits per pixel
    // in 16 bits each.
    Put32(core, 0, 12);
    Put16(core, 4, 7);
    Put16(core, 6, 5);
    Put16(core, 8, 1);
    Put16(core, 10, 1);
    // Info-header colours take 4 bytes and core-header colours 3: blue, green and red are kept and
    // the reserved byte is dropped.
    for (int i = 0; i < 2; ++i) std::memcpy(&core[12 + i * 3], &info[40 + i * 4], 3);
    // The pixels start at 40 + 2 * 4 = 48. Both forms pad their rows alike, so they are copied as
    // they are.
    core.insert(core.end(), info.begin() + 48, info.end());
    std::unique_ptr<DibPicture> picture = FromDibBytes(core);
    ASSERT_TRUE(picture->IsValid());
    EXPECT_EQ(ReadDibHeader(picture->Block()->Data()).biSize, 40u);
    Canvas canvas(7, 5);
    CanvasPage page(canvas);
    picture->Draw(page.Context(), IntRect(0, 0, 6, 4));
    ExpectPixels(canvas, 1, MonochromeFixture, "core header");
}

// Every damaged header is refused before anything reads past the block.
TEST_F(DibPictureTest, DamagedDibsGiveNoPicture)
{
    // Offsets written by the entries: 0 header size, 4 width, 8 height, 12 planes, 14 bits per
    // pixel, 16 compression, 32 colours used.
    struct Damage {
        const char* what;
        void (*apply)(std::vector<BYTE>&);
    };
    // Some values are chosen for their arithmetic. The height 0x40000000 times a row of 8 or 24
    // bytes is a multiple of 2^32, so a size worked out in 32 bits would wrap to 0 and seem to
    // fit. The most negative height has no positive counterpart in 32 bits.
    const Damage damages[] = {
        {"shorter than a header", [](std::vector<BYTE>& d) { d.resize(39); }},
        {"header size below 40", [](std::vector<BYTE>& d) { Put32(d, 0, 20); }},
        {"header size past the block", [](std::vector<BYTE>& d) { Put32(d, 0, uint32_t(d.size() + 1)); }},
        {"two planes", [](std::vector<BYTE>& d) { Put16(d, 12, 2); }},
        {"three bits per pixel", [](std::vector<BYTE>& d) { Put16(d, 14, 3); }},
        {"width 0", [](std::vector<BYTE>& d) { Put32(d, 4, 0); }},
        {"negative width", [](std::vector<BYTE>& d) { Put32(d, 4, uint32_t(-7)); }},
        {"height 0", [](std::vector<BYTE>& d) { Put32(d, 8, 0); }},
        {"most negative height", [](std::vector<BYTE>& d) { Put32(d, 8, uint32_t(INT32_MIN)); }},
        {"huge width", [](std::vector<BYTE>& d) { Put32(d, 4, 0x7FFFFFFF); }},
        {"huge height", [](std::vector<BYTE>& d) { Put32(d, 8, 0x40000000); }},
        {"run-length compression", [](std::vector<BYTE>& d) { Put32(d, 16, BI_RLE8); }},
        {"bit-field compression", [](std::vector<BYTE>& d) { Put32(d, 16, BI_BITFIELDS); }},
        {"colour count past the block", [](std::vector<BYTE>& d) { Put32(d, 32, 0xFFFFFFFF); }},
        {"last row cut short", [](std::vector<BYTE>& d) { d.pop_back(); }},
    };
    for (const char* file : {"pal8.bmp", "rgb24.bmp"}) {
        for (const Damage& damage : damages) {
            // A fresh copy for each entry, so that a refusal is due to this one damage.
            std::vector<BYTE> dib = FixtureDib(file);
            damage.apply(dib);
            EXPECT_FALSE(FromDibBytes(dib)->IsValid()) << file << ": " << damage.what;
            // The same bytes go in by the second route, a memory block with a stated size, which
            // must refuse them just as the handle route does.
            std::unique_ptr<MemoryBlock> block(CreateMemoryBlock(dib.size()));
            std::memcpy(block->Data(), dib.data(), dib.size());
            EXPECT_FALSE(std::unique_ptr<DibPicture>(DibPicture::CreateFromBlock(block.get(), dib.size()))->IsValid())
                << file << ": " << damage.what;
        }
    }
}

TEST_F(DibPictureTest, FilesThatAreNoPictureLoadEmpty)
{
    ScratchFolder scratch;
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
    };
    std::vector<BYTE> good = ReadHostFile(FixtureHostPath("rgb24.bmp"));
    std::vector<BYTE> notBm = good;
    notBm[0] = 'X';
    // The signature is right but no DIB follows it.
    std::vector<BYTE> headerOnly(good.begin(), good.begin() + 14);
    const Case cases[] = {{"not BM", notBm}, {"file header only", headerOnly}, {"short", {'B', 'M', 1}}, {"empty", {}}};
    for (const Case& c : cases) {
        std::string host = scratch.Host("bad.bmp");
        scratch.WriteBytes("bad.bmp", std::string(c.bytes.begin(), c.bytes.end()));
        EXPECT_FALSE(std::unique_ptr<DibPicture>(DibPicture::LoadBmpFile(ProgramPath(host).c_str()))->IsValid()) << c.what;
    }
    // A missing file also gives an empty picture rather than null.
    EXPECT_FALSE(std::unique_ptr<DibPicture>(DibPicture::LoadBmpFile(ProgramPath(scratch.Host() + "/none.bmp").c_str()))->IsValid());
    EXPECT_FALSE(Load("rle8.bmp")->IsValid());
}

TEST_F(DibPictureTest, CheckBmpFileCodes)
{
    ScratchFolder scratch;
    std::vector<BYTE> good = ReadHostFile(FixtureHostPath("rgb24.bmp"));
    std::vector<BYTE> wrongSize = good;
    // Byte 2 is the lowest byte of the file size stored in the header; flipping its lowest bit
    // puts the stated size one off the real one.
    wrongSize[2] ^= 1;
    std::vector<BYTE> notBm = good;
    notBm[1] = 'N';
    struct Case {
        const char* what;
        std::vector<BYTE> bytes;
        int code;
    };
    // Code 2 covers both a wrong signature and a file too short for the 14-byte header; 3 is a
    // stated size that differs from the real one.
    const Case cases[] = {{"a bitmap", good, 0},
                          {"size field off", wrongSize, 3},
                          {"not BM", notBm, 2},
                          {"13 bytes", std::vector<BYTE>(good.begin(), good.begin() + 13), 2}};
    for (const Case& c : cases) {
        std::string host = scratch.Host("check.bmp");
        scratch.WriteBytes("check.bmp", std::string(c.bytes.begin(), c.bytes.end()));
        EXPECT_EQ(CheckBmpFile(ProgramPath(host).c_str()), c.code) << c.what;
        EXPECT_EQ(CheckPictureFile(0, ProgramPath(host).c_str()), c.code) << c.what;
    }
    EXPECT_EQ(CheckBmpFile(ProgramPath(scratch.Host() + "/missing.bmp").c_str()), 1);
    // The same file passes with 0 as the first argument, so code 4 comes from the argument 1 and
    // not from the file's content.
    EXPECT_EQ(CheckPictureFile(1, FixturePath("rgb24.bmp").c_str()), 4);
}

TEST_F(DibPictureTest, NaturalSize)
{
    struct Case {
        LONG width, height, ppmX, ppmY;
        int docWidth, docHeight;
    };
    // Results count 360 units to the inch. For the last row, 7 pixels at 2835 per metre are 24.69
    // tenths of a millimetre, cut to 24, and 24 * 360 / 254 gives 34. In the third row the height
    // has a resolution, which would make it about 240; the expected 180 shows that one missing
    // field sends both directions to the screen's.
    const Case cases[] = {
        {720, 720, 2835, 2835, 3599, 3599},  // 72 dpi: 2539 tenths of a millimetre
        {720, -720, 2835, 2835, 3599, 3599}, // top-down
        {96, 48, 0, 2835, 360, 180},         // one field missing: the screen's 96 dpi
        {7, 5, 2835, 2835, 34, 24},
    };
    for (const Case& c : cases) {
        BITMAPINFOHEADER h{};
        h.biSize = 40;
        h.biWidth = c.width;
        h.biHeight = c.height;
        h.biXPelsPerMeter = c.ppmX;
        h.biYPelsPerMeter = c.ppmY;
        int w = 0, hh = 0;
        DibNaturalSize(h, &w, &hh);
        EXPECT_EQ(w, c.docWidth) << c.width;
        EXPECT_EQ(hh, c.docHeight) << c.height;
    }
    // The handle form has to agree with the last row above, as this fixture is also 7 by 5. The
    // handle is still the test's to free afterwards.
    std::vector<BYTE> dib = FixtureDib("rgb24.bmp");
    HGLOBAL handle = GlobalOfBytes(dib.data(), dib.size());
    int w = 0, h = 0;
    DibNaturalSizeOfHandle(handle, &w, &h);
    EXPECT_EQ(w, 34);
    EXPECT_EQ(h, 24);
    GlobalFree(handle);
}

TEST_F(DibPictureTest, CopyDibHeaderCompletesSizeAndColours)
{
    std::vector<BYTE> dib = FixtureDib("pal4.bmp");
    // Offsets 20 and 32 are the image size and the colours used. A DIB may leave both 0, and the
    // copied header then has them worked out.
    Put32(dib, 20, 0);
    Put32(dib, 32, 0);
    BITMAPINFOHEADER h = CopyDibHeader(dib.data());
    EXPECT_EQ(h.biSizeImage, 4u * 5u);  // 7 pixels of 4 bits padded to 4 bytes
    EXPECT_EQ(h.biClrUsed, 16u);
    // Asked of the DIB bytes rather than of the completed header: 16 colours of 4 bytes are 64.
    EXPECT_EQ(DibColourTableSize(dib.data()), 64u);
}

TEST_F(DibPictureTest, DrawingTwiceAtOneSizeReusesTheScreenCopy)
{
    std::unique_ptr<DibPicture> picture = Load("rgb24.bmp");
    Canvas canvas(14, 10);
    CanvasPage page(canvas);
    picture->Draw(page.Context(), IntRect(0, 0, 13, 9));
    HBITMAP cached = picture->CachedBitmap();
    ASSERT_NE(cached, nullptr);
    // Changing the DIB's bits shows only when the picture is stretched again.
    std::memset(picture->Block()->Data() + 40, 0, 120);
    // Without clearing, the pixels of the first drawing would pass the comparison even if the
    // second drew nothing.
    canvas.Clear(RGB(255, 255, 255));
    picture->Draw(page.Context(), IntRect(0, 0, 13, 9));
    EXPECT_EQ(picture->CachedBitmap(), cached);
    // The DIB's bits are black by now, so the fixture's colours can only come from the kept copy.
    ExpectPixels(canvas, 2, TrueColourFixture, "cached copy");
    // Another size makes the kept copy useless; the picture is stretched again from the zeroed
    // bits, so a black pixel proves it. The new handle is only tested for null, since its value
    // may equal the old one.
    picture->Draw(page.Context(), IntRect(0, 0, 6, 4));
    EXPECT_NE(picture->CachedBitmap(), nullptr);
    EXPECT_EQ(canvas.At(3, 3), RGB(0, 0, 0));
}

TEST_F(DibPictureTest, ElevenPicturesEvictTheFirstCachedCopy)
{
    Canvas canvas(7, 5);
    CanvasPage page(canvas);
    std::vector<std::unique_ptr<DibPicture>> pictures;
    int before = DibPicture::CachedCount();
    // One picture more than the cache holds: the eleventh drawing pushes out the copy made first
    // and leaves the ten after it.
    for (int i = 0; i < 11; ++i) {
        pictures.push_back(Load("pal4.bmp"));
        pictures.back()->Draw(page.Context(), IntRect(0, 0, 6, 4));
    }
    EXPECT_EQ(pictures[0]->CachedBitmap(), nullptr);
    for (int i = 1; i < 11; ++i) EXPECT_NE(pictures[i]->CachedBitmap(), nullptr) << i;
    EXPECT_EQ(DibPicture::CachedCount(), DibPicture::CacheLimit);
    // A hit does not move a picture to the front: picture 1 is still the next to go.
    pictures[1]->Draw(page.Context(), IntRect(0, 0, 6, 4));
    // Picture 0 lost its copy, so drawing it needs a place again. Had the hit just before renewed
    // picture 1, picture 2 would be the one to go.
    pictures[0]->Draw(page.Context(), IntRect(0, 0, 6, 4));
    EXPECT_EQ(pictures[1]->CachedBitmap(), nullptr);
    EXPECT_NE(pictures[2]->CachedBitmap(), nullptr);
    // Destroying a picture gives up its cache entry, so the count returns to where it was.
    pictures.clear();
    EXPECT_EQ(DibPicture::CachedCount(), before);
}

TEST_F(DibPictureTest, PrintingDrawsWithoutAScreenCopy)
{
    std::unique_ptr<DibPicture> picture = Load("pal8.bmp");
    Canvas canvas(7, 5);
    CanvasPage page(canvas, true);
    picture->Draw(page.Context(), IntRect(0, 0, 6, 4));
    // The picture is new and has been drawn just this once, so null shows that the printing route
    // made no copy.
    EXPECT_EQ(picture->CachedBitmap(), nullptr);
    ExpectPixels(canvas, 1, TrueColourFixture, "printed");
}

TEST_F(DibPictureTest, CopiesHoldTheirOwnBytes)
{
    std::unique_ptr<DibPicture> picture = Load("pal4.bmp");
    std::unique_ptr<DibPicture> copy(DibPicture::CopyFrom(picture.get()));
    ASSERT_TRUE(copy->IsValid());
    // Different blocks with equal bytes: the copy does not share the memory of its source.
    EXPECT_NE(copy->Block(), picture->Block());
    EXPECT_EQ(copy->Size(), picture->Size());
    EXPECT_EQ(std::memcmp(copy->Block()->Data(), picture->Block()->Data(), picture->Size()), 0);
    // An empty source or a null handle gives an empty picture, not a null pointer.
    std::unique_ptr<DibPicture> empty(new DibPicture);
    EXPECT_FALSE(std::unique_ptr<DibPicture>(DibPicture::CopyFrom(empty.get()))->IsValid());
    EXPECT_FALSE(std::unique_ptr<DibPicture>(DibPicture::CreateFromHandle(nullptr, CF_DIB))->IsValid());
}

TEST_F(DibPictureTest, ClipboardRoundTripCarriesDibAndBitmap)
{
    std::unique_ptr<DibPicture> picture = Load("rgb24.bmp");
    ASSERT_TRUE(picture->CopyToClipboard());
    // The flag is back at 0 once the copy is done, so the clipboard is not left marked as open.
    EXPECT_EQ(ClipboardOpenFlag(), 0);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    std::unique_ptr<DibPicture> pasted(PasteDibPicture());
    ASSERT_NE(pasted, nullptr);
    ASSERT_EQ(pasted->Size(), picture->Size());
    // Whole bytes are compared, header included, which is stricter than comparing what is drawn.
    EXPECT_EQ(std::memcmp(pasted->Block()->Data(), picture->Block()->Data(), picture->Size()), 0);
}

TEST_F(DibPictureTest, BitmapFromTheClipboardBecomesADibOfTheScreenDepth)
{
    HDC screen = GetDC(nullptr);
    int depth = GetDeviceCaps(screen, BITSPIXEL);
    // Made from the screen's context: a new memory context holds a monochrome bitmap, and a bitmap
    // compatible with that would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 7, 5);
    HDC memory = CreateCompatibleDC(screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) SetPixel(memory, x, y, TrueColourFixture(x, y));
    // The bitmap must be out of the context before it is handed to the clipboard, and the context
    // before it is deleted.
    SelectObject(memory, old);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);

    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The system owns the bitmap once this succeeds, so the test does not delete it.
    SetClipboardData(CF_BITMAP, bitmap);
    CloseClipboard();
    std::unique_ptr<DibPicture> pasted(PasteDibPicture());
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(ReadDibHeader(pasted->Block()->Data()).biBitCount, depth);
    Canvas canvas(7, 5);
    CanvasPage page(canvas);
    pasted->Draw(page.Context(), IntRect(0, 0, 6, 4));
    // Exact equality needs a screen deep enough to hold the fixture's colours without rounding.
    ExpectPixels(canvas, 1, TrueColourFixture, "pasted bitmap");
}

TEST_F(DibPictureTest, ClipboardThatWillNotOpen)
{
    std::unique_ptr<DibPicture> picture = Load("rgb24.bmp");
    // Puts a picture on the clipboard first, so that the null paste below is due to the refused
    // opening and not to an empty clipboard.
    ASSERT_TRUE(picture->CopyToClipboard());
    ClipboardFaults::FailOpen(true);
    EXPECT_FALSE(picture->CopyToClipboard());
    EXPECT_EQ(PasteDibPicture(), nullptr);
    EXPECT_EQ(ClipboardOpenFlag(), 0);
    ClipboardFaults::FailOpen(false);
    // The picture copied at the start is still there: the failed copy did not empty the clipboard.
    EXPECT_NE(std::unique_ptr<DibPicture>(PasteDibPicture()), nullptr);
}

TEST_F(DibPictureTest, ClipboardWithoutAPicture)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // Read as a header, the first four bytes give a size of 0xEEEEEEEE, far past the 60 bytes.
    // Pasting answers such data with null, unlike the loaders, which give an empty picture.
    std::vector<BYTE> junk(60, 0xEE);
    SetClipboardData(CF_DIB, GlobalOfBytes(junk.data(), junk.size()));
    CloseClipboard();
    EXPECT_EQ(PasteDibPicture(), nullptr);
}

TEST_F(DibPictureTest, PackedDibAndBitmapConvertBothWays)
{
    std::vector<BYTE> dib = FixtureDib("pal8.bmp");
    HGLOBAL handle = GlobalOfBytes(dib.data(), dib.size());
    HBITMAP bitmap = PackedDibToBitmap(handle);
    ASSERT_NE(bitmap, nullptr);
    HGLOBAL back = BitmapToPackedDib(bitmap);
    ASSERT_NE(back, nullptr);
    // The way through a bitmap may change the depth, so the result is judged by its pixels and not
    // by its bytes.
    std::unique_ptr<DibPicture> picture(DibPicture::CreateFromHandle(back, CF_DIB));
    ASSERT_TRUE(picture->IsValid());
    Canvas canvas(7, 5);
    CanvasPage page(canvas);
    picture->Draw(page.Context(), IntRect(0, 0, 6, 4));
    ExpectPixels(canvas, 1, TrueColourFixture, "round trip");

    HGLOBAL duplicate = DuplicateGlobalBlock(handle);
    ASSERT_NE(duplicate, nullptr);
    EXPECT_NE(duplicate, handle);
    // GlobalSize may be larger than the size asked for, so the two handles are compared with each
    // other and the content over dib.size() bytes.
    ASSERT_EQ(GlobalSize(duplicate), GlobalSize(handle));
    EXPECT_EQ(std::memcmp(GlobalLock(duplicate), dib.data(), dib.size()), 0);
    GlobalUnlock(duplicate);

    std::vector<BYTE> junk(60, 0xEE);
    HGLOBAL junkHandle = GlobalOfBytes(junk.data(), junk.size());
    EXPECT_EQ(PackedDibToBitmap(junkHandle), nullptr);
    // None of the calls took over these handles, so the test frees all four; the bitmap is a GDI
    // object and needs DeleteObject instead.
    for (HGLOBAL h : {handle, back, duplicate, junkHandle}) GlobalFree(h);
    DeleteObject(bitmap);
}

} // namespace
