// The European-character palette opened by its command and clicked through the real mouse path:
// press, track and release type one character into the active document.
#include "tests/editing/EditorTestSupport.h"

#include "shell/EuroCharPalette.h"
#include "shell/SharedGdiResources.h"

namespace {

// The tests send this id through the frame's command routing, so opening the palette takes the
// same path as a menu choice.
constexpr int CommandAnsiChar = 0x210A;

// The palette under test hangs on the global EuroCharPaletteObject, which the static helpers read
// at call time. Press, move and release are separate helpers so that a test can look, wander or
// press another button between them. The palette must have been shown before a helper asks for a
// cell's point.
class EuroCharPaletteTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        RegisterResources();
        UpdateSystemColors();
        frame_ = shelltest::MakeStandInFrame();
        EuroCharPaletteObject = new EuroCharPalette;
    }
    void TearDown() override
    {
        // The palette is deleted while its frame still exists. Both globals are then cleared, so
        // that a later test can't pick up a freed object or a dead window handle.
        delete EuroCharPaletteObject;
        EuroCharPaletteObject = nullptr;
        DestroyWindow(frame_);
        MainFrameHandle = nullptr;
        EditorTest::TearDown();
    }

    static EuroCharPalette* Palette() { return EuroCharPaletteObject; }
    // The centre of the cell holding the code, on the screen.
    static POINT CellPoint(int code)
    {
        const int cell = code - EuroCharPalette::FirstCode;
        const int column = cell % EuroCharPalette::Columns;
        const int row = cell / EuroCharPalette::Columns;
        return pn::testing::ScreenPoint(Palette()->GetHwnd(), column * Palette()->GetCellWidth() + Palette()->GetCellWidth() / 2,
                                        row * Palette()->GetCellHeight() + Palette()->GetCellHeight() / 2);
    }
    // The button stays down on return, so a test must pair this with ReleaseCell. The pointer is
    // moved first, and the queue is drained last so that the press has been handled before the
    // test goes on.
    static void PressCell(int code, UINT button = VK_LBUTTON)
    {
        pn::testing::MouseMove(CellPoint(code));
        pn::testing::MouseDown(CellPoint(code), button);
        pn::testing::RunUntilIdle();
    }
    static void MoveTo(int code)
    {
        pn::testing::MouseMove(CellPoint(code));
        pn::testing::RunUntilIdle();
    }
    static void ReleaseCell(int code, UINT button = VK_LBUTTON)
    {
        pn::testing::MouseUp(CellPoint(code), button);
        pn::testing::RunUntilIdle();
    }
    static void ShowPalette()
    {
        TheMainFrame()->RouteCommand(CommandAnsiChar, 0, 0);
        pn::testing::RunUntilIdle();
    }

    HWND frame_ = nullptr;
};

TEST_F(EuroCharPaletteTest, AClickTypesTheCharacterAndTheDocumentKeepsTheActivation)
{
    Open("ab");
    Select({{0, 1, 0, 1}});
    // The frame is active before the palette opens, which gives the final GetActiveWindow check a
    // known window to find again.
    SetActiveWindow(frame_);
    ShowPalette();
    HWND palette = Palette()->GetHwnd();
    ASSERT_NE(nullptr, palette);
    EXPECT_TRUE(IsWindowVisible(palette));
    const std::string shot = shelltest::ScreenPath("euro-char-palette");
    PressCell(0xE9);
    // Taken between press and release, so the picture shows the cell while it is held.
    pn::testing::SaveScreen(shot.c_str());
    ReleaseCell(0xE9);
    // The literal is split because a hex escape would take the following b as another digit.
    EXPECT_EQ("a\xE9" "b", Text());
    EXPECT_EQ(frame_, GetActiveWindow()) << "the palette never takes the activation";
    // The client is the grid less one pixel each way.
    RECT client;
    GetClientRect(palette, &client);
    EXPECT_EQ(16 * Palette()->GetCellWidth() - 1, client.right);
    EXPECT_EQ(6 * Palette()->GetCellHeight() - 1, client.bottom);
}

TEST_F(EuroCharPaletteTest, ReleasingElsewhereTypesNothingAndComingBackTypesThePressedCell)
{
    Open("");
    ShowPalette();
    PressCell(0xC0);
    MoveTo(0xC1);
    ReleaseCell(0xC1);
    EXPECT_EQ("", Text());
    // The same detour as before, but the pointer is back on the pressed cell at release, so the
    // place of release decides and not the path.
    PressCell(0xC0);
    MoveTo(0xC1);
    MoveTo(0xC0);
    ReleaseCell(0xC0);
    EXPECT_EQ("\xC0", Text());
    // A quick second click is a second press, not a double-click.
    PressCell(0xC0);
    ReleaseCell(0xC0);
    EXPECT_EQ("\xC0\xC0", Text());
}

TEST_F(EuroCharPaletteTest, TheRightButtonCancelsWithABeepAndAPressWhileItIsHeldDoesNothing)
{
    Open("");
    ShowPalette();
    int beeps = pn::testing::BeepCount();
    PressCell(0xD0);
    // The right press while the left button is down cancels and gives the one beep. The two
    // releases after it must neither type nor beep again.
    PressCell(0xD0, VK_RBUTTON);
    ReleaseCell(0xD0, VK_RBUTTON);
    ReleaseCell(0xD0);
    EXPECT_EQ("", Text());
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());

    // Now the right button goes down first, so the left press arrives while it is held and must
    // not start a click.
    pn::testing::MouseDown(CellPoint(0xD1), VK_RBUTTON);
    PressCell(0xD1);
    ReleaseCell(0xD1);
    pn::testing::MouseUp(CellPoint(0xD1), VK_RBUTTON);
    pn::testing::RunUntilIdle();
    EXPECT_EQ("", Text());
}

TEST_F(EuroCharPaletteTest, WithoutADocumentAClickBeeps)
{
    ShowPalette();
    // Cleared after the palette is up. The beeps are counted from here on, so one made while
    // opening it would not matter.
    CurrentDocumentWindow = nullptr;
    const int beeps = pn::testing::BeepCount();
    PressCell(0xA9);
    ReleaseCell(0xA9);
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
}

TEST_F(EuroCharPaletteTest, TheFontSettingResizesAtOnceAndClosingOnlyHides)
{
    ShowPalette();
    HWND palette = Palette()->GetHwnd();
    RECT variable;
    GetWindowRect(palette, &variable);
    const int variableWidth = Palette()->GetCellWidth();
    int type = 0;
    SettingRecord* row = FindSettingByKey("ansi-var-font", &type);
    // Calling the setting's own change function is all that happens between the two measurements,
    // so the new size has to come from it, without reopening the palette.
    row->change(row->Number(), 0);
    RECT fixed;
    GetWindowRect(palette, &fixed);
    EXPECT_NE(variableWidth, Palette()->GetCellWidth());
    EXPECT_NE(variable.right - variable.left, fixed.right - fixed.left);
    EXPECT_EQ(variable.left, fixed.left) << "the window keeps its place";
    EXPECT_EQ(variable.top, fixed.top);

    // Its close box hides it; the command shows it again where it was.
    RECT frame;
    GetWindowRect(palette, &frame);
    // SendMessageA returns after the message has been handled, so the window can be examined at
    // once.
    SendMessageA(palette, WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(palette));
    EXPECT_FALSE(IsWindowVisible(palette));
    ShowPalette();
    RECT again;
    GetWindowRect(palette, &again);
    EXPECT_TRUE(IsWindowVisible(palette));
    EXPECT_EQ(frame.left, again.left);
    EXPECT_EQ(frame.top, again.top);
}

} // namespace
