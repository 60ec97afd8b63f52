// The popup message over the MDI client, the cursors and the busy count, and the shared drawing
// resources, on the headless screen.
#include "tests/shell/ShellTestSupport.h"

#include <cstring>
#include <string>

#include "shell/Cursors.h"
#include "shell/MdiClientWindow.h"
#include "shell/PopupMessage.h"
#include "shell/SharedGdiResources.h"

using namespace shelltest;

namespace {

// The fixture builds the windows the popup needs, outermost first: frame, menu bar, then the MDI
// client whose child the popup becomes. TearDown goes the other way.
class PopupTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        PopupMessage::RegisterWindowClass();
        HWND frame = MakeMainFrame(50, 40, 800, 600);
        HMENU bar = CreateMenu();
        // The loop includes WindowMenuPosition itself, so the bar ends up with WindowMenuPosition
        // + 1 submenus and that index names a real one before the MDI client is made.
        for (int i = 0; i <= WindowMenuPosition; ++i)
            AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "menu");
        SetMenu(frame, bar);
        MdiClientObject = new MdiClientWindow(frame);
        // The client is stretched over the frame's whole client area, so the placement test can
        // measure the popup against the frame.
        RECT client;
        GetClientRect(frame, &client);
        MoveWindow(MdiClientObject->GetHwnd(), 0, 0, client.right, client.bottom, TRUE);
    }
    void TearDown() override
    {
        // The popup goes while its parent window still exists; afterwards the global is cleared,
        // so that nothing later follows a pointer to the deleted client.
        GetMessagePopup()->Close();
        delete MdiClientObject;
        MdiClientObject = nullptr;
        ShellTest::TearDown();
    }
    // Exists is asked first: the visibility check is reached only when there is a popup whose
    // handle can be asked.
    static bool PopupShown()
    {
        return GetMessagePopup()->Exists() && IsWindowVisible(GetMessagePopup()->GetHwnd());
    }
};

TEST_F(PopupTest, TimedTextClosesAfter800Milliseconds)
{
    GetMessagePopup()->ShowTimed("フォーマット中...");
    ASSERT_TRUE(PopupShown());
    EXPECT_EQ(MdiClientObject->GetHwnd(), GetParent(GetMessagePopup()->GetHwnd()));
    // 799 ms is one short of the limit and the 2 ms below make 801, one past it, so the two checks
    // pin the timeout from both sides.
    pn::testing::RunFor(799);
    EXPECT_TRUE(PopupShown());
    pn::testing::RunFor(2);
    EXPECT_FALSE(GetMessagePopup()->Exists());
}

TEST_F(PopupTest, ClickClosesAndStickyStaysUntilTheNextText)
{
    GetMessagePopup()->ShowSticky("「手紙.pn」 読み込み中...");
    pn::testing::RunFor(5000);
    ASSERT_TRUE(PopupShown());
    // The handle is kept from before the replacement, because afterwards GetHwnd names the new
    // window and the old one could no longer be checked.
    HWND first = GetMessagePopup()->GetHwnd();
    GetMessagePopup()->ShowTimed("次");
    EXPECT_FALSE(IsWindow(first)) << "the next text replaces the window";
    EXPECT_STREQ("次", GetMessagePopup()->GetText());
    RECT rect;
    GetWindowRect(GetMessagePopup()->GetHwnd(), &rect);
    // The click hits the middle of the popup; the message loop must then run before the window can
    // have dealt with it.
    pn::testing::Click({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    pn::testing::RunUntilIdle();
    EXPECT_FALSE(GetMessagePopup()->Exists());
    GetMessagePopup()->ShowSticky("残る");
    // A sticky text has no timeout to end it, so Clear has to take the window away by itself.
    GetMessagePopup()->Clear();
    EXPECT_FALSE(GetMessagePopup()->Exists());
}

// A text replaced before its timer fired: the old timer must not close the new text early.
TEST_F(PopupTest, ReplacedTextKeepsItsOwnTimer)
{
    // The first timer would be due at 800 ms. The second text comes at 500, is checked at 1000
    // when it is 500 ms old, and again at 1400 when it is 900 ms old and its own 800 have passed.
    GetMessagePopup()->ShowTimed("一");
    pn::testing::RunFor(500);
    GetMessagePopup()->ShowTimed("二");
    pn::testing::RunFor(500);
    EXPECT_TRUE(PopupShown());
    pn::testing::RunFor(400);
    EXPECT_FALSE(GetMessagePopup()->Exists());
}

TEST_F(PopupTest, PlacedOverTheFrameAndCutOnACharacterBoundary)
{
    std::string text;
    for (int i = 0; i < 150; ++i)
        text += "字";
    // The 255th byte is the lead byte of the 128th "字".
    GetMessagePopup()->ShowSticky(text.c_str());
    // 127 whole characters of two bytes make 254. Keeping a 255th byte would leave half a
    // character at the end of the text.
    EXPECT_EQ(254u, std::strlen(GetMessagePopup()->GetText()));
    GetMessagePopup()->ShowSticky("「新規文書1」を保存しました。");
    RECT popup, frame;
    GetWindowRect(GetMessagePopup()->GetHwnd(), &popup);
    GetClientRect(MainFrameHandle, &frame);
    // The two corners of the client rectangle are turned into screen coordinates, the ones
    // GetWindowRect gave for the popup; without this the comparisons below would be off by the
    // frame's position.
    MapWindowPoints(MainFrameHandle, nullptr, reinterpret_cast<POINT*>(&frame), 2);
    EXPECT_NEAR((frame.left + frame.right) / 2, (popup.left + popup.right) / 2, 1);
    // Together the two checks say that the line a third of the way down the frame runs through the
    // popup, whatever height its text gives it.
    EXPECT_LT(popup.top, frame.top + (frame.bottom - frame.top) / 3);
    EXPECT_GT(popup.bottom, frame.top + (frame.bottom - frame.top) / 3);
    pn::testing::RunUntilIdle();
    EXPECT_TRUE(PopupShown());
    // The pixel lies four in from the corner, on the grey ground beside the text, and is read only
    // after the loop has run and the popup has been painted.
    EXPECT_EQ(RGB(192, 192, 192), pn::testing::ScreenPixel(popup.left + 4, popup.top + 4));
    pn::testing::SaveScreen(ScreenPath("popup-message").c_str());
}

TEST_F(PopupTest, NoMessageBoxShowsNothing)
{
    NoMessageBox = 1;
    GetMessagePopup()->ShowSticky("見えない");
    EXPECT_FALSE(GetMessagePopup()->Exists());
}

// The cursors and the busy count are globals, so each test loads the cursors anew and hands the
// state back as it found it.
class CursorTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        LoadCursors(AppInstance);
    }
    void TearDown() override
    {
        // A test that ends early, or leaves a BeginBusy unmatched, must not pass its count on to
        // the next test.
        while (BusyCount > 0)
            EndBusy();
        // Cleared before FreeCursors, so that the current cursor does not name a freed handle.
        CurrentCursor = nullptr;
        FreeCursors();
        ShellTest::TearDown();
    }
};

TEST_F(CursorTest, EveryProgramCursorLoadsFromItsPicture)
{
    // A cursor added to the program's table has to be added here too: the 33 listed and the 4 left
    // out must add up to CursorTableSize.
    HCURSOR program[] = {CursorHBeam, CursorFooter, CursorVFooter, CursorCutClose, CursorCutOpen, CursorPen,
                         CursorPenOn, CursorPenOff, CursorGrab, CursorGrabH, CursorGrabA, CursorGrabHA,
                         CursorGrabOff, CursorGrabDiag, CursorSelFrame, CursorSelFrameOff, CursorFlow, CursorFlowOff,
                         CursorFlowTo, CursorFlowToNull, CursorFlowToEmpty, CursorEx, CursorExOff, CursorExFromTo,
                         CursorExToOff, CursorMargin, CursorMarginOff, CursorTable, CursorTableOff, CursorFrameMargin,
                         CursorFrameMarginOff, CursorFrameMarginH, CursorFrameMarginHOff};
    EXPECT_EQ(CursorTableSize - 4, int(sizeof program / sizeof program[0]));
    for (HCURSOR cursor : program)
    {
        EXPECT_NE(nullptr, cursor);
        // The arrow in place of the program's own picture would pass the null check, so it is
        // ruled out separately.
        EXPECT_NE(CursorArrow, cursor);
    }
    // A sheet of them all, drawn into a window to look at.
    HWND sheet = MakeMainFrame(20, 20, 600, 260);
    HDC dc = GetDC(sheet);
    RECT client;
    GetClientRect(sheet, &client);
    FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Twelve cursors to a row in cells of 44 pixels: number 13 goes to column 1 of row 1, at 52,
    // 52.
    for (int i = 0; i < int(sizeof program / sizeof program[0]); ++i)
        DrawIcon(dc, 8 + (i % 12) * 44, 8 + (i / 12) * 44, reinterpret_cast<HICON>(program[i]));
    ReleaseDC(sheet, dc);
    pn::testing::SaveScreen(ScreenPath("cursor-sheet").c_str(), false);
}

// Two BeginBusy calls need two EndBusy calls: the first only lowers the count, and the second
// brings back the pen that was set before.
TEST_F(CursorTest, NestedBusyKeepsTheWaitCursorUntilTheOutermostEnd)
{
    SetCurrentCursor(CursorPen);
    EXPECT_EQ(CursorPen, pn::testing::CurrentCursor());
    BeginBusy();
    BeginBusy();
    EXPECT_EQ(CursorWait, pn::testing::CurrentCursor());
    EndBusy();
    EXPECT_EQ(CursorWait, pn::testing::CurrentCursor());
    EndBusy();
    EXPECT_EQ(CursorPen, pn::testing::CurrentCursor());
}

// ApplyCursor returns whether it dealt with the cursor. In the client area its first argument
// chooses between the current cursor and the arrow; on the caption it declines, except while busy,
// when the wait cursor goes everywhere.
TEST_F(CursorTest, ApplyCursorActsOnlyInTheClientArea)
{
    EXPECT_EQ(CursorPen, SetCurrentCursor(CursorPen)) << "none before: the new one";
    EXPECT_EQ(CursorPen, SetCurrentCursor(CursorGrab));
    EXPECT_TRUE(ApplyCursor(true, HTCLIENT));
    EXPECT_EQ(CursorGrab, pn::testing::CurrentCursor());
    EXPECT_TRUE(ApplyCursor(false, HTCLIENT));
    EXPECT_EQ(CursorArrow, pn::testing::CurrentCursor());
    EXPECT_FALSE(ApplyCursor(true, HTCAPTION));
    BeginBusy();
    EXPECT_TRUE(ApplyCursor(true, HTCAPTION));
    EXPECT_EQ(CursorWait, pn::testing::CurrentCursor());
    EndBusy();
    // After this the handles are null and ApplyCursor declines even in the client area. TearDown
    // calls FreeCursors once more, so it has to bear a second call.
    FreeCursors();
    EXPECT_FALSE(ApplyCursor(true, HTCLIENT));
    EXPECT_EQ(nullptr, CursorPen);
}

// ASSERT_TRUE in SetUp keeps a test from running on brushes and fonts that were not made.
class SharedResourcesTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(CreateSharedGdiResources());
    }
    void TearDown() override
    {
        DeleteSharedGdiResources();
        ShellTest::TearDown();
    }
};

// The ten patterns painted in black on white, each pixel read back against its row byte.
TEST_F(SharedResourcesTest, PatternBrushesPaintTheirRowsInTheDcColours)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // Made compatible with the screen and not with the memory DC, whose first bitmap is monochrome
    // and would give a monochrome one.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16 * PatternBrushCount, 16);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    SetTextColor(memory, RGB(0, 0, 0));
    SetBkColor(memory, RGB(255, 255, 255));
    for (int i = 0; i < PatternBrushCount; ++i)
    {
        RECT cell = {16 * i, 0, 16 * i + 16, 16};
        SetBrushOrgEx(memory, 0, 0, nullptr);
        FillRect(memory, &cell, PatternBrushes[i]);
    }
    for (int i = 0; i < PatternBrushCount; ++i)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
            {
                // Bit 7 is the leftmost pixel, and a set bit takes the background colour. For x =
                // 9 the shift is 7 - 1 = 6. Rows and columns repeat after 8, so a 16-pixel cell
                // also shows that the pattern tiles.
                bool background = (PatternBrushRows[i][y % 8] >> (7 - x % 8)) & 1;
                ASSERT_EQ(background ? RGB(255, 255, 255) : RGB(0, 0, 0), GetPixel(memory, 16 * i + x, y))
                    << "pattern " << i << " at " << x << "," << y;
            }
    PnSaveDCToPng(memory, ScreenPath("pattern-brushes").c_str());
    // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back first.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

TEST_F(SharedResourcesTest, MeasuresAndVerticalFontAreMade)
{
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), SystemMetrics.screenWidth);
    EXPECT_GT(SystemMetrics.kanjiWindowHeight, 0);
    EXPECT_GT(SystemFontLineHeight, 1);
    EXPECT_GT(CloseBoxWidth, 0);
    LOGFONTA vertical = {};
    ASSERT_NE(0, GetObjectA(VerticalSystemFont, sizeof vertical, &vertical));
    EXPECT_EQ('@', vertical.lfFaceName[0]);
    // Escapement counts tenths of a degree: 2700 is 270 degrees, a line that runs down the screen.
    EXPECT_EQ(2700, vertical.lfEscapement);
}

TEST_F(SharedResourcesTest, VerticalFaceNameKeepsItsTerminator)
{
    char name[LF_FACESIZE];
    std::memset(name, 'a', sizeof name);
    name[0] = static_cast<char>(0x82);  // a double-byte character across the cut
    for (int i = 0; i < 28; i += 2)
    {
        name[i] = static_cast<char>(0x82);
        name[i + 1] = static_cast<char>(0xA0);
    }
    name[31] = 0;  // 28 bytes of "あ", then "aaa": 31 bytes
    // With "@" in front the 31 bytes would need 32 and a terminator, one more than LF_FACESIZE
    // holds. The last "a" is dropped: 1 + 28 + 2 = 31.
    MakeVerticalFaceName(name);
    EXPECT_EQ('@', name[0]);
    EXPECT_EQ(31u, std::strlen(name));
    std::strcpy(name, "@ＭＳ 明朝");
    // A name that already begins with "@" is left alone and gets no second one.
    MakeVerticalFaceName(name);
    EXPECT_STREQ("@ＭＳ 明朝", name);
}

// Text keeps its system colour unless it equals the face: black on black becomes white, white on
// white black. The contrast colour stands against the face in the same way, and its own text
// against the contrast.
TEST_F(SharedResourcesTest, ButtonColoursStayReadable)
{
    struct Case
    {
        COLORREF face, text, usedText, contrast, contrastText;
    } cases[] = {
        {RGB(192, 192, 192), RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 0)},
        {RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0)},
        {RGB(255, 255, 255), RGB(255, 255, 255), RGB(0, 0, 0), RGB(0, 0, 0), RGB(255, 255, 255)},
    };
    for (const Case& c : cases)
    {
        INT elements[] = {COLOR_BTNFACE, COLOR_BTNTEXT};
        COLORREF colours[] = {c.face, c.text};
        SetSysColors(2, elements, colours);
        UpdateSystemColors();
        EXPECT_EQ(c.face, ButtonColors.face);
        EXPECT_EQ(c.usedText, ButtonColors.text) << std::hex << c.face;
        EXPECT_EQ(c.contrast, ButtonColors.contrast) << std::hex << c.face;
        EXPECT_EQ(c.contrastText, ButtonColors.contrastText) << std::hex << c.face;
    }
}

} // namespace
