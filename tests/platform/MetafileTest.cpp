/*
 * Checks metafiles from both ends: some are recorded by drawing into a metafile DC, others are put
 * together record by record with Bits. Either kind is usually handed to Play, which draws it on a
 * small Canvas whose pixels are then compared. Play also deletes the metafile, so a handle given
 * to it must not be used again. The damaged metafiles show how far playing gets and whether it
 * succeeds. A last test follows a memory handle into the clipboard and resets the clipboard's
 * simulated faults before and after.
 */
#include "platform/testing/ClipboardFaults.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/Fonts.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/Metafile.h"
#include "tests/platform/GdiTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

// Metafile bits written by hand, so that tests can say exactly what a damaged file holds.
class Bits {
public:
    // Writes the header of nine words, or 18 bytes, that the records follow. The total size and
    // the largest record are left at 0, so playing has to work without them. The number of objects
    // decides how many slots the player's object table has.
    explicit Bits(int objects = 4)
    {
        Word(1);
        Word(9);
        Word(0x0300);
        Long(0);
        Word(uint16_t(objects));
        Long(0);
        Word(0);
    }
    // The size counts 16-bit words and includes the record's own header: two words for the size
    // and one for the function. A rectangle with four parameters therefore says 7. Coordinates are
    // given in file order, bottom and right before top and left.
    Bits& Record(uint16_t function, std::initializer_list<int> params)
    {
        Long(uint32_t(3 + params.size()));
        Word(function);
        // Passing through int16_t keeps negative parameters: -1 is written as 0xFFFF.
        for (int p : params) Word(uint16_t(int16_t(p)));
        return *this;
    }
    // A record whose size word says `words` whatever follows.
    Bits& RawRecord(uint32_t words, uint16_t function, std::initializer_list<int> params)
    {
        Long(words);
        Word(function);
        for (int p : params) Word(uint16_t(int16_t(p)));
        return *this;
    }
    // The end record is function 0 without parameters, three words long.
    Bits& End() { return Record(0, {}); }
    // The handle does not depend on this object, which may go away before the metafile is played.
    HMETAFILE Make() const { return SetMetaFileBitsEx(UINT(bytes_.size()), bytes_.data()); }
    // Open to changes, so that a test can append part of a record or build one of its own.
    std::vector<BYTE>& Bytes() { return bytes_; }

private:
    void Word(uint16_t w)
    {
        // Low byte first. Long likewise writes its low word first, so a size of 7 becomes 07 00 00
        // 00.
        bytes_.push_back(BYTE(w));
        bytes_.push_back(BYTE(w >> 8));
    }
    void Long(uint32_t v)
    {
        Word(uint16_t(v));
        Word(uint16_t(v >> 16));
    }
    std::vector<BYTE> bytes_;
};

constexpr uint16_t kRectangle = 0x041B, kSelectObject = 0x012D, kDeleteObject = 0x01F0, kCreateBrush = 0x02FC,
                   kCreatePen = 0x02FA, kPolygon = 0x0324, kSaveDC = 0x001E, kRestoreDC = 0x0127,
                   kStretchDib = 0x0F43, kEllipse = 0x0418, kSetMapMode = 0x0103, kSetWindowExt = 0x020C;

// A solid black brush in slot 0 and a null pen in slot 1, both selected.
Bits& BlackFill(Bits& bits)
{
    // The records carry no slot numbers of their own: an object takes the first free slot when it
    // is created. The brush has to come first for the two select records to name the right ones.
    return bits.Record(kCreateBrush, {BS_SOLID, 0, 0, 0})
        .Record(kSelectObject, {0})
        .Record(kCreatePen, {PS_NULL, 0, 0, 0, 0})
        .Record(kSelectObject, {1});
}

// The metafile is deleted whether or not it played, so callers can pass a handle straight in and
// have nothing to free.
BOOL Play(Canvas& canvas, HMETAFILE metafile)
{
    BOOL played = PlayMetaFile(canvas.dc(), metafile);
    DeleteMetaFile(metafile);
    return played;
}

TEST(Metafile, RecordedDrawingPlaysBackTheSamePixels)
{
    // One routine draws both on a canvas and into the recording, so a difference in the pictures
    // can come only from recording and playing.
    auto draw = [](HDC dc) {
        HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
        HGDIOBJ oldPen = SelectObject(dc, pen), oldBrush = SelectObject(dc, brush);
        Rectangle(dc, 1, 1, 9, 7);
        MoveToEx(dc, 0, 9, nullptr);
        LineTo(dc, 15, 9);
        POINT triangle[3] = {{10, 1}, {15, 6}, {10, 6}};
        SetPolyFillMode(dc, WINDING);
        Polygon(dc, triangle, 3);
        SelectObject(dc, GetStockObject(NULL_PEN));
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        PatBlt(dc, 12, 10, 3, 2, PATCOPY);
        // The old pen and brush go back before the new ones are deleted, since an object must not
        // be deleted while it is selected.
        SelectObject(dc, oldPen);
        SelectObject(dc, oldBrush);
        DeleteObject(pen);
        DeleteObject(brush);
    };
    Canvas direct(16, 12);
    draw(direct.dc());
    HDC recording = CreateMetaFileA(nullptr);
    ASSERT_NE(recording, nullptr);
    draw(recording);
    // Ends the recording and its DC; from here on there is only the metafile handle.
    HMETAFILE metafile = CloseMetaFile(recording);
    ASSERT_NE(metafile, nullptr);
    Canvas played(16, 12);
    // Remembered before playing, because the metafile selects a pen and a brush of its own.
    HGDIOBJ penBefore = GetCurrentObject(played.dc(), OBJ_PEN), brushBefore = GetCurrentObject(played.dc(), OBJ_BRUSH);
    EXPECT_TRUE(Play(played, metafile));
    const std::map<COLORREF, char> legend{
        {RGB(255, 255, 255), '.'}, {RGB(255, 0, 0), 'r'}, {RGB(0, 0, 255), 'b'}, {RGB(0, 0, 0), '#'}};
    EXPECT_EQ(played.Picture(legend), direct.Picture(legend));
    // The player gives the DC back the objects it had.
    EXPECT_EQ(GetCurrentObject(played.dc(), OBJ_PEN), penBefore);
    EXPECT_EQ(GetCurrentObject(played.dc(), OBJ_BRUSH), brushBefore);
}

TEST(Metafile, MappingRecordsScaleThePicture)
{
    Bits bits;
    BlackFill(bits).Record(kSetMapMode, {MM_ANISOTROPIC}).Record(kSetWindowExt, {10, 10}).Record(kRectangle, {5, 5, 0, 0}).End();
    Canvas canvas(8, 8);
    // The mapping mode comes before the extent, which MM_TEXT would ignore. The viewport belongs
    // to the player and the window to the metafile.
    SetMapMode(canvas.dc(), MM_ANISOTROPIC);
    SetViewportExtEx(canvas.dc(), 8, 8, nullptr);
    EXPECT_TRUE(Play(canvas, bits.Make()));
    // Ten window units cover 8 pixels, so a side of 5 units comes to 5 * 8 / 10 = 4 pixels.
    EXPECT_EQ(canvas.Picture(), "####....\n####....\n####....\n####....\n........\n........\n........\n........\n");
}

// Players set the viewport first and the metafile's records the window after it: the isotropic
// fit is made against the window that follows, from the viewport asked for.
TEST(Metafile, IsotropicViewportSetBeforeTheWindowFitsThatWindow)
{
    Canvas canvas(2, 2);
    HDC dc = canvas.dc();
    SetMapMode(dc, MM_ISOTROPIC);
    SetViewportExtEx(dc, 40, 20, nullptr);
    // The window has the same 2 to 1 shape as the viewport, so the fit leaves 40 by 20 unchanged.
    SetWindowExtEx(dc, 200, 100, nullptr);
    SIZE viewport{};
    GetViewportExtEx(dc, &viewport);
    EXPECT_EQ(viewport.cx, 40);
    EXPECT_EQ(viewport.cy, 20);
    // Now the scales differ, 40 / 100 across and 20 / 100 down. The smaller one holds for both,
    // which gives 20 by 20.
    SetWindowExtEx(dc, 100, 100, nullptr);
    GetViewportExtEx(dc, &viewport);
    EXPECT_EQ(viewport.cx, 20);
    EXPECT_EQ(viewport.cy, 20);
}

TEST(Metafile, EllipseIsRoundAndFilled)
{
    Bits bits;
    BlackFill(bits).Record(kEllipse, {20, 20, 0, 0}).End();
    Canvas canvas(20, 20);
    EXPECT_TRUE(Play(canvas, bits.Make()));
    EXPECT_EQ(canvas.At(10, 10), RGB(0, 0, 0));
    // Near the top of the circle and inside it. The two points that follow lie near corners of the
    // square, about 12 pixels from the centre of a circle with radius 10, and stay white.
    EXPECT_EQ(canvas.At(10, 1), RGB(0, 0, 0));
    EXPECT_EQ(canvas.At(1, 1), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(18, 18), RGB(255, 255, 255));
}

// Each damaged metafile plays up to the damage and never reads past its block (the
// sanitizers watch); what came before the damage is drawn.
TEST(Metafile, DamagedRecordsStopTheWalkSafely)
{
    // What the damage does to the records and what playing should return. A record whose size
    // cannot be right makes the walk fail. A record of sound size with unusable contents is passed
    // over and playing still succeeds, as it does when the block ends without an end record.
    struct Case {
        const char* what;
        void (*damage)(Bits&);
        BOOL played;
    };
    const Case cases[] = {
        {"size below a record header", [](Bits& b) { b.RawRecord(2, kRectangle, {4, 4, 0, 0}); }, FALSE},
        {"size 0", [](Bits& b) { b.RawRecord(0, kRectangle, {}); }, FALSE},
        {"size past the block", [](Bits& b) { b.RawRecord(400, kRectangle, {4, 4, 0, 0}); }, FALSE},
        {"record header cut", [](Bits& b) { b.Bytes().push_back(7); }, FALSE},
        {"polygon claims more points than it has", [](Bits& b) { b.Record(kPolygon, {500, 0, 0, 4, 4}).End(); }, TRUE},
        {"rectangle without its parameters", [](Bits& b) { b.Record(kRectangle, {4}).End(); }, TRUE},
        {"object index past the table", [](Bits& b) { b.Record(kSelectObject, {900}).Record(kDeleteObject, {-1}).End(); }, TRUE},
        {"unknown function", [](Bits& b) { b.Record(0x0777, {1, 2, 3}).End(); }, TRUE},
        {"no end record", [](Bits&) {}, TRUE},
    };
    for (const Case& c : cases) {
        Bits bits;
        // Without a pen the fill stops one pixel short of the right and bottom edges.
        BlackFill(bits).Record(kRectangle, {3, 3, 0, 0});
        c.damage(bits);
        Canvas canvas(4, 4);
        EXPECT_EQ(Play(canvas, bits.Make()), c.played) << c.what;
        // The same picture for each case: the 3 by 3 rectangle from before the damage fills 2 by 2
        // pixels, and the damaged 4 by 4 ones would have shown as a larger square.
        EXPECT_EQ(canvas.Picture(), "##..\n##..\n....\n....\n") << c.what;
    }
}

TEST(Metafile, ObjectsBeyondTheDeclaredTableAreDropped)
{
    // A table with one slot, which the black brush takes. Selecting slot 1 then has no effect, and
    // the pen further down finds no slot either.
    Bits bits(1);
    bits.Record(kCreateBrush, {BS_SOLID, 0, 0, 0})
        .Record(kCreateBrush, {BS_SOLID, 0xFF, 0, 0})  // no slot left: dropped
        .Record(kSelectObject, {1})
        .Record(kSelectObject, {0})
        .Record(kCreatePen, {PS_NULL, 0, 0, 0, 0})
        .Record(kRectangle, {2, 2, 0, 0})
        .End();
    Canvas canvas(2, 2);
    EXPECT_TRUE(Play(canvas, bits.Make()));
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 0));
}

TEST(Metafile, SavedStatesStayInsideTheMetafile)
{
    Bits bits;
    bits.Record(kRestoreDC, {-1})  // nothing of the metafile's own to restore
        .Record(kSaveDC, {})
        .Record(kSaveDC, {})
        .Record(kSetMapMode, {MM_ANISOTROPIC})
        .Record(kRestoreDC, {-1})
        .End();  // one level left saved
    Canvas canvas(2, 2);
    // A level saved by the caller, which the metafile's own restore records must not use up.
    int level = SaveDC(canvas.dc());
    SetMapMode(canvas.dc(), MM_LOMETRIC);
    EXPECT_TRUE(Play(canvas, bits.Make()));
    // The metafile's change to MM_ANISOTROPIC must not show after playing, even though one of its
    // saves was never restored.
    EXPECT_EQ(GetMapMode(canvas.dc()), MM_LOMETRIC);
    // The next level is exactly one above the caller's. A save left over from the metafile would
    // make it two above, and a restore of the caller's level would make it lower.
    EXPECT_EQ(SaveDC(canvas.dc()), level + 1);
    EXPECT_TRUE(RestoreDC(canvas.dc(), level));
}

TEST(Metafile, DibInsideARecordMustFitTheRecord)
{
    // A 2 x 1 24-bit DIB: red, green.
    // Header words, then the pixel bytes 00 00 FF | 00 FF 00 and two of padding.
    std::vector<int> dib = {40, 0, 2, 0, 1, 0, 1, 24, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                            0x0000, 0x00FF, 0x00FF, 0x0000};
    // Builds a stretch record that draws the 2 by 1 source as 4 by 2, with the DIB's words after
    // the eleven parameters. The bytes are written here because Record takes only a list fixed in
    // the source.
    auto stretch = [&](std::vector<int> words) {
        Bits bits;
        std::vector<int> params = {int(SRCCOPY & 0xFFFF), int(SRCCOPY >> 16), DIB_RGB_COLORS, 1, 2, 0, 0, 2, 4, 0, 0};
        params.insert(params.end(), words.begin(), words.end());
        std::vector<BYTE>& out = bits.Bytes();
        // With the whole DIB this is 3 + 11 + 24 = 38 words. It always matches what is written, so
        // the only damage lies inside the DIB.
        uint32_t size = uint32_t(3 + params.size());
        for (int i = 0; i < 4; ++i) out.push_back(BYTE(size >> (8 * i)));
        out.push_back(BYTE(kStretchDib));
        out.push_back(BYTE(kStretchDib >> 8));
        for (int p : params) {
            out.push_back(BYTE(p));
            out.push_back(BYTE(p >> 8));
        }
        bits.End();
        return bits.Make();
    };
    Canvas whole(4, 2);
    EXPECT_TRUE(Play(whole, stretch(dib)));
    // Each source pixel covers a block of 2 by 2, so red stands at the left and green at the
    // right.
    EXPECT_EQ(whole.At(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(whole.At(3, 1), RGB(0, 255, 0));

    std::vector<int> tall = dib;
    // Word 4 is the low half of the height. A row of two pixels takes 6 bytes, padded to 8, so 50
    // rows would need 400 bytes where the record holds 8.
    tall[4] = 50;  // claims 50 rows
    // Keeps the 20 header words and one word of pixels, 2 bytes of the 8 needed.
    std::vector<int> cut(dib.begin(), dib.begin() + 21);
    for (const std::vector<int>& damaged : {tall, cut}) {
        Canvas canvas(4, 2);
        // The result is not checked; what counts is that neither picture leaves a mark on the
        // canvas.
        Play(canvas, stretch(damaged));
        EXPECT_EQ(canvas.Picture(), "....\n....\n");
    }
}

TEST(Metafile, BitsRoundTripAndForeignBytesAreRefused)
{
    Bits bits;
    BlackFill(bits).End();
    HMETAFILE metafile = bits.Make();
    ASSERT_NE(metafile, nullptr);
    // Without a buffer the call only reports the size, which the second call then needs.
    UINT size = GetMetaFileBitsEx(metafile, 0, nullptr);
    ASSERT_EQ(size, bits.Bytes().size());
    std::vector<BYTE> back(size);
    EXPECT_EQ(GetMetaFileBitsEx(metafile, size, back.data()), size);
    EXPECT_EQ(back, bits.Bytes());
    // The handle is a global memory object.
    EXPECT_EQ(GlobalSize(GlobalOfMetaFile(metafile)), size);
    EXPECT_TRUE(DeleteMetaFile(metafile));

    // With 20 bytes it is longer than a header, so it must be refused for its contents and not for
    // its length.
    BYTE text[20] = "not a metafile";
    EXPECT_EQ(SetMetaFileBitsEx(sizeof text, text), nullptr);
    // Good bytes, but 10 of them do not even make up the header of 18.
    EXPECT_EQ(SetMetaFileBitsEx(10, bits.Bytes().data()), nullptr);
    // Only metafiles in memory can be recorded; a file name is refused.
    EXPECT_EQ(CreateMetaFileA("picture.wmf"), nullptr);
    HDC dropped = CreateMetaFileA(nullptr);
    Rectangle(dropped, 0, 0, 1, 1);
    EXPECT_TRUE(DeleteDC(dropped));  // the recording goes with its DC
    EXPECT_EQ(CloseMetaFile(dropped), nullptr);
    Canvas canvas(2, 2);
    // An ordinary DC has no recording to close.
    EXPECT_EQ(CloseMetaFile(canvas.dc()), nullptr);
}

TEST(Metafile, RecordedTextAndFontsPlay)
{
    Canvas direct(60, 20), played(60, 20);
    LOGFONTA face{};
    face.lfHeight = 16;
    face.lfCharSet = ANSI_CHARSET;
    std::strcpy(face.lfFaceName, "DejaVu Sans");
    auto draw = [&](HDC dc) {
        // The font is created and deleted inside the routine, so it no longer exists when the
        // metafile is played. The recording must hold the font's description, not its handle.
        HFONT font = CreateFontIndirectA(&face);
        HGDIOBJ old = SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        TextOutA(dc, 2, 2, "Ab", 2);
        SelectObject(dc, old);
        DeleteObject(font);
    };
    draw(direct.dc());
    HDC recording = CreateMetaFileA(nullptr);
    draw(recording);
    EXPECT_TRUE(Play(played, CloseMetaFile(recording)));
    EXPECT_EQ(played.Picture(), direct.Picture());
    // Two blank pictures would be equal as well, so this makes sure that text was drawn at all.
    EXPECT_NE(played.Picture().find('#'), std::string::npos);
}

TEST(Clipboard, HoldsHandlesUntilEmptied)
{
    // The faults are shared by the whole process, so the test starts from a known state and resets
    // them at the end.
    ClipboardFaults::Reset();
    HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 4);
    // The clipboard has not taken the handle here, so the same one can be offered again below.
    EXPECT_EQ(SetClipboardData(CF_TEXT, text), nullptr);  // not open
    ASSERT_TRUE(OpenClipboard(nullptr));
    // One opening at a time: a second one fails until CloseClipboard.
    EXPECT_FALSE(OpenClipboard(nullptr));
    EXPECT_TRUE(EmptyClipboard());
    // From here the handle belongs to the clipboard, and the test must not free it itself.
    EXPECT_EQ(SetClipboardData(CF_TEXT, text), text);
    EXPECT_TRUE(CloseClipboard());
    // Whether a format is there can be asked while the clipboard is closed, but the data itself
    // can be fetched only while it is open.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);  // not open
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(GetClipboardData(CF_TEXT), text);
    EmptyClipboard();  // frees the handle
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
    CloseClipboard();
    // The clipboard is closed at this point, so only the fault can make the opening fail.
    ClipboardFaults::FailOpen(true);
    EXPECT_FALSE(OpenClipboard(nullptr));
    ClipboardFaults::Reset();
}

} // namespace
