// The bars on a main window of the headless screen: default layouts, docking, pressing through
// the mouse, the toolbox switch, the message bar, layouts kept in "pn.ini", customising drags.

#include "tests/shell/ShellTestSupport.h"

#include <string>

#include "editing/Again.h"
#include "editing/CommandRouter.h"
#include "editing/CommandTable.h"
#include "platform/win32/Menus.h"
#include "shell/BarDialogs.h"
#include "shell/Bars.h"
#include "shell/ButtonBar.h"
#include "shell/DocumentWindow.h"
#include "editing/EditController.h"
#include "editing/Selection.h"
#include "document/Document.h"
#include "foundation/AttributeAccess.h"
#include "foundation/AttsEntry.h"
#include "shell/DocumentList.h"
#include "shell/DialogBase.h"
#include "shell/MessageBar.h"
#include "shell/PennMsg.h"
#include "shell/SettingsFile.h"
#include "shell/SharedGdiResources.h"
#include "shell/StandardButtons.h"

namespace shelltest {
namespace {

// The name must be in the command table and the indexes must have been built, as SetUp does; the
// record found is used without a check.
int CommandId(const char* name)
{
    return FindCommandByName(name)->id;
}

// Gives a test a main frame, the command indexes and the shared drawing resources, but no bars. A
// test calls Create for those, after setting whatever globals the bars should start from.
class BarsTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        BuildCommandIndexes();
        ASSERT_TRUE(CreateSharedGdiResources());
        MakeMainFrame(0, 0, 1000, 700);
    }
    void TearDown() override
    {
        SetKeyState(false, false);
        // The bars go before the shared resources they draw with.
        DestroyBars();
        DeleteSharedGdiResources();
        ShellTest::TearDown();
    }

    // Takes the layout lines without their section header and puts it in front. Tests that read a
    // saved file back cut its first seven characters, the length of that header with its line end,
    // before passing it here.
    void Create(const std::string& ini = std::string())
    {
        if (!ini.empty())
            scratch.WriteBytes("pn.ini", "[pn3]\r\n" + ini);
        // The settings buffer has to exist while the bars read their layouts, and is given back as
        // soon as they have.
        ASSERT_TRUE(AllocSettingsBuffer());
        CreateBars();
        FreeSettingsBuffer();
        Layout();
    }

    static void Layout()
    {
        // LayoutBars gets the frame's client area and reduces it to what the docked bars leave;
        // here the remainder is not needed.
        RECT client;
        GetClientRect(MainFrameHandle, &client);
        LayoutBars(&client);
        pn::testing::RunUntilIdle();
    }

    static void SetKeyState(bool control, bool shift)
    {
        pn::testing::SetKeyState(VK_CONTROL, control);
        pn::testing::SetKeyState(VK_SHIFT, shift);
    }

    // The layer queues the input; the program's message loop delivers it.
    static void Down(POINT at, UINT button = VK_LBUTTON)
    {
        pn::testing::MouseDown(at, button);
        pn::testing::RunUntilIdle();
    }
    static void Up(POINT at, UINT button = VK_LBUTTON)
    {
        pn::testing::MouseUp(at, button);
        pn::testing::RunUntilIdle();
    }
    static void Move(POINT at)
    {
        pn::testing::MouseMove(at);
        pn::testing::RunUntilIdle();
    }
    static void Click(POINT at, UINT button = VK_LBUTTON)
    {
        Down(at, button);
        Up(at, button);
    }

    // The middle of a button in screen coordinates, moved by an offset in pixels. Offsets in units
    // have to be multiplied by ButtonUnit by the caller.
    static POINT ButtonPoint(ButtonBar* bar, int index, int dx = 0, int dy = 0)
    {
        RECT rect = bar->ButtonRect(index);
        return pn::testing::ScreenPoint(bar->GetHwnd(), (rect.left + rect.right) / 2 + dx, (rect.top + rect.bottom) / 2 + dy);
    }

    // The first button with the command at or after the given index, or -1. Starting one past a
    // hit finds out whether there is a second.
    static int FindButton(ButtonBar* bar, const char* command, int from = 0)
    {
        for (int index = from; index < bar->ButtonCount(); ++index)
        {
            if (bar->ButtonAt(index).command == CommandId(command))
                return index;
        }
        return -1;
    }

    // The default text separates a key that is absent from one that is present but blank; the
    // tests of saved layouts need both cases.
    std::string Key(const char* key)
    {
        char buffer[2048] = {};
        GetPrivateProfileStringA("pn3", key, "<none>", buffer, sizeof buffer, "pn.ini");
        return buffer;
    }

    static void Save()
    {
        ASSERT_TRUE(AllocSettingsBuffer());
        SaveBars();
        FreeSettingsBuffer();
    }
};

TEST_F(BarsTest, UnitFollowsTheSettingOrTheScreen)
{
    // A size that is set is used as it is; 0 takes the unit from the width of the screen.
    for (int size : {5, 6, 8})
    {
        ButtonSize = size;
        EXPECT_EQ(ComputeButtonUnit(), size);
    }
    ButtonSize = 0;
    ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(ComputeButtonUnit(), 8) << "1024 / 128";
}

TEST_F(BarsTest, DefaultLayoutsPlaceTheStandardButtons)
{
    Create();
    ButtonBar* top = GetBar(TopRibbon);
    EXPECT_TRUE(top->VisibleSetting());
    EXPECT_TRUE(top->IsShown());
    EXPECT_FALSE(GetBar(BottomRibbon)->VisibleSetting());
    ASSERT_EQ(top->ButtonCount(), 31);
    EXPECT_EQ(top->ButtonAt(0).command, CommandId("select-text-mode"));
    // Ten mode buttons of 4 units come first: the last stands at 9 * 4 = 36 and ends at 40, and
    // the gap of one unit puts the next at 41.
    EXPECT_EQ(top->ButtonAt(9).x, 36);
    EXPECT_EQ(top->ButtonAt(10).x, 41) << "one unit of gap after the modes";
    EXPECT_EQ(top->ButtonAt(16).command, 0x1206) << "the Mincho text button";
    EXPECT_EQ(top->ButtonAt(16).type, BarButtonText);

    ButtonBar* left = GetBar(LeftRibbon);
    EXPECT_EQ(left->ButtonAt(1).x, 0);
    EXPECT_EQ(left->ButtonAt(1).y, 4) << "a side ribbon flows down";

    ButtonBar* modes = GetBar(ModeToolbox);
    EXPECT_EQ(modes->Width(), 8);
    EXPECT_EQ(modes->Height(), 20);
    // At a width of 8 two buttons of 4 fill a row, so the third starts the second row at (0, 4).
    EXPECT_EQ(modes->ButtonAt(2).x, 0);
    EXPECT_EQ(modes->ButtonAt(2).y, 4) << "a toolbox wraps at its width";

    ButtonBar* big = GetBar(BigToolbox);
    EXPECT_FALSE(big->IsCustomizable());
    int text = FindButton(big, "no-operation");
    ASSERT_GE(text, 0);
    EXPECT_EQ(big->ButtonAt(text).type, BarButtonText);
    EXPECT_EQ(big->ButtonAt(text).width, 20);
    EXPECT_EQ(big->ButtonAt(text).y, 24);
    // The text button is 20 wide and the toolbox 24, which leaves just room for one button of 4 in
    // the same row.
    EXPECT_EQ(big->ButtonAt(text + 1).x, 20) << "the null button after the text button";
    for (int number = ModeToolbox; number < BarCount; ++number)
        EXPECT_FALSE(GetBar(number)->IsShown()) << "toolboxes start hidden";
}

TEST_F(BarsTest, DockingTakesRoomAndGivesUpWhenTooSmall)
{
    Create();
    RECT rect = {0, 0, 800, 600};
    LayoutBars(&rect);
    // The rectangle comes back without the docked ribbon. With a unit of 8 the ribbon takes 33
    // rows, while its window is 34 high and begins one pixel left of the client area.
    EXPECT_EQ(rect.top, 4 * ButtonUnit + 1);
    RECT window;
    GetWindowRect(GetBar(TopRibbon)->GetHwnd(), &window);
    POINT origin = {0, 0};
    ClientToScreen(MainFrameHandle, &origin);
    EXPECT_EQ(window.left - origin.x, -1);
    EXPECT_EQ(window.bottom - window.top, 4 * ButtonUnit + 2);

    GetBar(TopRibbon)->SetThickness(40);
    GetBar(BottomRibbon)->SetVisibleSetting(true);
    GetBar(BottomRibbon)->SetThickness(40);
    // Two ribbons of 40 units need twice 40 units and a line; this rectangle is one row short of
    // that. With a unit of 8 that is 641 rows where 642 are needed. Both ribbons are then hidden
    // and the rectangle keeps its top.
    RECT small = {0, 0, 800, 2 * (40 * ButtonUnit + 1) - 1};
    LayoutBars(&small);
    EXPECT_FALSE(GetBar(TopRibbon)->IsShown());
    EXPECT_FALSE(GetBar(BottomRibbon)->IsShown());
    EXPECT_EQ(small.top, 0);
}

TEST_F(BarsTest, MessageBarDocksOutsideOrInsideTheRibbons)
{
    Create();
    // With false the call sets the side; with true, as in the status text test, it only asks
    // whether that side is the current one.
    GetMessageBar()->Position(false, BarSideTop);
    for (int inside : {0, 1})
    {
        InternalMessageBar = inside;
        RECT rect = {0, 0, 800, 600};
        LayoutBars(&rect);
        RECT bar, ribbon;
        GetWindowRect(GetMessageBar()->GetHwnd(), &bar);
        GetWindowRect(GetBar(TopRibbon)->GetHwnd(), &ribbon);
        EXPECT_EQ(bar.top < ribbon.top, inside == 0) << inside;
        // The room taken is the same in both orders, since only the places of bar and ribbon are
        // exchanged.
        EXPECT_EQ(rect.top, GetMessageBar()->Thickness() + 2 + 1 + 4 * ButtonUnit + 1);
    }
}

TEST_F(BarsTest, ClickRunsTheCommandAndReleaseOutsideRunsNothing)
{
    Create();
    // Bar commands run from 0x1F12 in the order of the bar numbers, so this one switches bar 11,
    // the big toolbox. The second argument false carries the command out; true asks for its state.
    ASSERT_EQ(BarCommand(0x1F1D, false), 0);
    pn::testing::RunUntilIdle();
    ButtonBar* big = GetBar(BigToolbox);
    ASSERT_TRUE(big->IsShown());
    int index = FindButton(big, "again");
    ASSERT_GE(index, 0);
    // Clears what could be repeated, so that the command can only be refused.
    ResetAgainState();
    const int before = pn::testing::BeepCount();
    // Nothing to repeat: the router refuses with a beep, so the beep shows the command ran.
    Down(ButtonPoint(big, index));
    EXPECT_NE(big->ButtonAt(index).pressed, 0);
    // The move starts from the middle of a button 4 units wide, so 4 units to the side is outside
    // it.
    Move(ButtonPoint(big, index, 4 * ButtonUnit, 0));
    EXPECT_EQ(big->ButtonAt(index).pressed, 0) << "drawn raised while the pointer is away";
    Up(ButtonPoint(big, index, 4 * ButtonUnit, 0));
    EXPECT_EQ(pn::testing::BeepCount(), before) << "released outside: nothing ran";
    Click(ButtonPoint(big, index));
    EXPECT_EQ(pn::testing::BeepCount(), before + 1);
    EXPECT_EQ(big->ButtonAt(index).pressed, 0);
}

TEST_F(BarsTest, RightClickOnAToolboxHidesAllAndTheSwitchShowsThoseWanted)
{
    Create();
    BarCommand(0x1F16, false);
    BarCommand(0x1F18, false);
    ASSERT_TRUE(GetBar(ModeToolbox)->IsShown());
    ASSERT_TRUE(GetBar(ParaToolbox)->IsShown());
    EXPECT_EQ(BarCommand(0x1F16, true), CommandChecked);
    EXPECT_EQ(BarCommand(0x1F17, true), 0);
    // The click goes to one toolbox and both must vanish. They stay wanted all the same, which is
    // why the switch brings back these two and leaves the character toolbox, never asked for,
    // hidden.
    Click(pn::testing::ScreenPoint(GetBar(ModeToolbox)->GetHwnd(), 2, 2), VK_RBUTTON);
    EXPECT_FALSE(GetBar(ModeToolbox)->IsShown());
    EXPECT_FALSE(GetBar(ParaToolbox)->IsShown());
    ToggleToolboxes();
    EXPECT_TRUE(GetBar(ModeToolbox)->IsShown());
    EXPECT_TRUE(GetBar(ParaToolbox)->IsShown());
    EXPECT_FALSE(GetBar(CharToolbox)->IsShown());
}

TEST_F(BarsTest, StatusTextsGoToTheBarOrThePopup)
{
    // Set before Create, so that the message bar comes up without a place on the frame.
    MessageBarPosition = MessageBarNone;
    Create();
    EXPECT_EQ(GetMessageBar()->Position(true, MessageBarNone), CommandChecked);
    // False tells the caller that there was no bar to take the text; once the bar is docked below,
    // the same call gives true.
    EXPECT_FALSE(ShowStatusText("個数 : 3", false));
    ShowButtonGuide(CommandId("undo"));
    EXPECT_STREQ(GetMessageBar()->Text(), "") << "no guides without the bar";
    GetMessageBar()->Position(false, BarSideBottom);
    EXPECT_TRUE(GetMessageBar()->VisibleSetting());
    EXPECT_TRUE(ShowStatusText("個数 : 3", false));
    EXPECT_STREQ(GetMessageBar()->Text(), "個数 : 3");
    ShowButtonGuide(CommandId("undo"));
    EXPECT_STREQ(GetMessageBar()->Text(), FindCommandById(CommandId("undo"))->description);
}

TEST_F(BarsTest, ANewUnitResizesTheToolboxesAndFreesThePictures)
{
    ButtonSize = 8;
    Create();
    BarCommand(0x1F16, false);
    pn::testing::RunUntilIdle();
    // A picture is loaded when its button is first drawn, so the toolbox had to be shown and the
    // queue emptied before this check.
    ASSERT_NE(GetStandardButton(0)->icon, nullptr) << "drawn, so loaded";
    ButtonSize = 5;
    UpdateButtonUnit();
    EXPECT_EQ(ButtonUnit, 5);
    // Pictures fit one unit size, so a change of unit drops them, to be loaded again at the next
    // drawing.
    EXPECT_EQ(GetStandardButton(0)->icon, nullptr);
    RECT client;
    GetClientRect(GetBar(ModeToolbox)->GetHwnd(), &client);
    // The mode toolbox is 8 by 20 units and its client area one pixel less each way: 39 by 99 with
    // a unit of 5.
    EXPECT_EQ(client.right, 8 * 5 - 1);
    EXPECT_EQ(client.bottom, 20 * 5 - 1);
}

TEST_F(BarsTest, TwistTwiceRestoresTheToolbox)
{
    Create();
    ButtonBar* chars = GetBar(CharToolbox);
    std::vector<std::pair<int, int>> before;
    for (int index = 0; index < chars->ButtonCount(); ++index)
        before.push_back({chars->ButtonAt(index).x, chars->ButtonAt(index).y});
    chars->Twist();
    EXPECT_EQ(chars->Kind(), BarToolboxSideways);
    EXPECT_EQ(chars->Width(), 16);
    // Twisting exchanges the axes: what was the distance from the top becomes the distance from
    // the left. Doing it twice must therefore bring every button back to its old place.
    EXPECT_EQ(chars->ButtonAt(2).x, before[2].second);
    chars->Twist();
    EXPECT_EQ(chars->Kind(), BarToolbox);
    for (int index = 0; index < chars->ButtonCount(); ++index)
        EXPECT_EQ(std::make_pair(chars->ButtonAt(index).x, chars->ButtonAt(index).y), before[size_t(index)]);
}

TEST_F(BarsTest, ButtonsAreRefusedOverOthersAndPastTwoHundred)
{
    Create();
    ButtonBar* user = GetBar(FirstUserToolbox);
    EXPECT_TRUE(user->AddStandardButton(0, 0, 0));
    // Buttons are 4 by 4 units. One at (3, 3) would share a unit square with the first at (0, 0);
    // one at (4, 0) only meets its edge.
    EXPECT_FALSE(user->AddStandardButton(1, 3, 3)) << "shares an inner point";
    EXPECT_TRUE(user->AddStandardButton(1, 4, 0)) << "touching edges do not overlap";
    // Fills rows of 25 without gaps: button 27 stands at (8, 4), and button 199, the last of two
    // hundred, at (96, 28).
    for (int n = 2; n < BarButtonLimit; ++n)
        ASSERT_TRUE(user->AddStandardButton(36, 4 * (n % 25), 4 * (n / 25))) << n;
    // The place at (0, 40) is below the filled rows, so it is the number of buttons that refuses
    // this one and not an overlap.
    EXPECT_FALSE(user->AddStandardButton(36, 0, 40));
    POINT point = {ButtonUnit * 5, ButtonUnit * 1};
    // HitTest takes pixels and returns an index. The point lies at unit (5, 1), inside button 1,
    // which covers units 4 to 8.
    EXPECT_EQ(user->HitTest(point), 1);
}

TEST_F(BarsTest, LayoutsAreSavedInKeysOfFiftyCallsAndReadBack)
{
    Create();
    ButtonBar* user = GetBar(FirstUserToolbox);
    user->SetVisibleSetting(true);
    for (int n = 0; n < 120; ++n)
        ASSERT_TRUE(user->AddStandardButton(n % StandardButtonCount, 4 * (n % 25), 4 * (n / 25)));
    // Quotes and an ampersand in the text have to come through writing and reading unchanged.
    user->AddTextButton("R&D \"x\"", CommandId("file-new"), 0, 30, 8, 4, false);
    // A bar that is not marked as modified is not written, as the check on the top ribbon shows.
    user->SetModified(true);
    Save();
    std::string first = Key("user-toolbox-1-0");
    EXPECT_EQ(first.find("visible(1) xy("), 0u) << first;
    EXPECT_NE(first.find(" size(8, 20) select-text-mode(0, 0)"), std::string::npos) << first;
    // The layout makes 124 calls: visible, xy and size, 120 standard buttons and the text button.
    // At fifty a key that is 50, 50 and 24, so keys 0 to 2 are filled, key 3 is blanked and key 4
    // is not written.
    EXPECT_NE(Key("user-toolbox-1-2"), "<none>");
    EXPECT_EQ(Key("user-toolbox-1-3"), "") << "the unused fourth key is blank";
    EXPECT_EQ(Key("user-toolbox-1-4"), "<none>");
    EXPECT_EQ(Key("top-ribbon-0"), "<none>") << "an unchanged ribbon is not written";

    // The bars are destroyed and made anew, so what is checked next can only come from the file.
    DestroyBars();
    Create(scratch.ReadBytes("pn.ini").substr(7));
    ButtonBar* read = GetBar(FirstUserToolbox);
    ASSERT_EQ(read->ButtonCount(), 121);
    EXPECT_TRUE(read->VisibleSetting());
    EXPECT_STREQ(read->ButtonAt(120).text, "R&D \"x\"");
    EXPECT_EQ(read->ButtonAt(120).y, 30);
}

TEST_F(BarsTest, AFullBarKeepsEveryButtonInAFifthKey)
{
    Create();
    ButtonBar* user = GetBar(FirstUserToolbox);
    for (int n = 0; n < BarButtonLimit; ++n)
        ASSERT_TRUE(user->AddStandardButton(36, 4 * (n % 25), 4 * (n / 25)));
    user->SetModified(true);
    Save();
    // Two hundred buttons with visible, xy and size make 203 calls: four full keys and three calls
    // over, which need the fifth.
    EXPECT_NE(Key("user-toolbox-1-4"), "<none>");
    DestroyBars();
    Create(scratch.ReadBytes("pn.ini").substr(7));
    EXPECT_EQ(GetBar(FirstUserToolbox)->ButtonCount(), BarButtonLimit);
}

TEST_F(BarsTest, BadLayoutsAreReadAsFarAsTheyAreSound)
{
    // Each bad call is dealt with by itself. The unknown command, the text button with too few
    // arguments and the button with a text for its position are dropped; position 1000 is brought
    // down to 100 and the text of 60 letters cut to 40. That leaves two buttons on the top ribbon.
    Create("top-ribbon-0=visible(0) size(6, 6) no-such-command(0, 0) file-new(1000, 0) "
           "text-button(\"ab\", \"file-new\", 30, 0, 8) text-button(\"" + std::string(60, 'x') +
           "\", \"file-open\", 30, 0, 8, 4, 0) select-text-mode(\"x\", 1)\r\n"
           "left-ribbon-0=nonsense((( \"\r\n"
           "big-toolbox-0=visible(1) size(30, 30) file-new(0, 0)\r\n");
    ButtonBar* top = GetBar(TopRibbon);
    EXPECT_FALSE(top->VisibleSetting());
    EXPECT_EQ(top->Width(), 6);
    ASSERT_EQ(top->ButtonCount(), 2);
    EXPECT_EQ(top->ButtonAt(0).x, 100) << "positions are kept within the grid";
    EXPECT_EQ(std::string(top->ButtonAt(1).text), std::string(40, 'x'));
    EXPECT_EQ(GetBar(LeftRibbon)->ButtonCount(), 31) << "nothing applied: the default layout";
    ButtonBar* big = GetBar(BigToolbox);
    EXPECT_TRUE(big->VisibleSetting());
    EXPECT_EQ(big->Width(), 24) << "the big toolbox takes no size and no buttons";
    EXPECT_GT(big->ButtonCount(), 30);
}

TEST_F(BarsTest, ButtonStatesFollowTheModeAndTheCaret)
{
    Create();
    Document* document = AddDocument(Document::CreateNew());
    DocumentWindow window(document);
    // The button states are taken from the window this global points to, so it has to be set
    // before UpdateButtonStates is called.
    CurrentDocumentWindow = &window;
    Selection* selection = window.GetEditController()->GetFirstSelection();
    ASSERT_NE(selection, nullptr);
    ButtonBar* top = GetBar(TopRibbon);
    const int bold = FindButton(top, "char-bold");
    const WORD plain = GetEmptyDeriv(true);
    // Makes the text about to be typed bold without changing any text; the bold button must follow
    // this state at the caret.
    selection->SetTypingDerivation(SetDerivValue(plain, CharAttr::Bold, 1));
    UpdateButtonStates();
    EXPECT_NE(top->ButtonAt(bold).pressed, 0);
    EXPECT_NE(top->ButtonAt(FindButton(top, "select-text-mode")).pressed, 0) << "the current mode";
    EXPECT_EQ(top->ButtonAt(FindButton(top, "char-italic")).pressed, 0);
    pn::testing::RunUntilIdle();
    pn::testing::SaveScreen(ScreenPath("bars-bold-pressed").c_str());
    selection->SetTypingDerivation(plain);
    UpdateButtonStates();
    EXPECT_EQ(top->ButtonAt(bold).pressed, 0);
    // The window lives on this function's stack, so the global is cleared before it goes.
    CurrentDocumentWindow = nullptr;
    delete document;
}

// Starts with customise mode on, the drag cursors loaded and the big toolbox in view as a source
// of buttons. The unit is set before Create, so the bars are laid out with it from the start.
class BarCustomiseTest : public BarsTest
{
protected:
    void SetUp() override
    {
        BarsTest::SetUp();
        // The whole top ribbon fits the frame at this unit.
        ButtonSize = 6;
        Create();
        CustomiseMode = true;
        LoadDragCursors();
        BarCommand(0x1F1D, false);
        // Clear of the ribbon, which it would cover at the screen's corner.
        SetWindowPos(GetBar(BigToolbox)->GetHwnd(), nullptr, 600, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        pn::testing::RunUntilIdle();
    }

    // Holds Ctrl from before the press until after the release, and lets the program handle each
    // mouse step before the next. Without a real distance between the points this counts as a
    // press, which opens an editor instead of dragging.
    static void CtrlDrag(POINT from, POINT to)
    {
        SetKeyState(true, false);
        Down(from);
        Move(to);
        Up(to);
        SetKeyState(false, false);
    }
};

TEST_F(BarCustomiseTest, DraggingFromTheBigToolboxCopiesOntoTheRibbon)
{
    ButtonBar* big = GetBar(BigToolbox);
    ButtonBar* top = GetBar(TopRibbon);
    int source = FindButton(big, "file-new");
    const int bigCount = big->ButtonCount();
    const int topCount = top->ButtonCount();
    // Clears the mark that showing the toolbox has set, so that the check at the end speaks of the
    // drag alone.
    big->SetModified(false); // showing it changed its visibility
    // Unit 140 is free space on the ribbon: 840 pixels at the unit of 6, inside a frame 1000 wide.
    POINT target = pn::testing::ScreenPoint(top->GetHwnd(), 140 * ButtonUnit, 2 * ButtonUnit);
    CtrlDrag(ButtonPoint(big, source), target);
    EXPECT_EQ(big->ButtonCount(), bigCount);
    ASSERT_EQ(top->ButtonCount(), topCount + 1);
    EXPECT_EQ(top->ButtonAt(topCount).command, CommandId("file-new"));
    // The drop point is rounded to a unit and the button, 4 wide, is centred on it: (3 + 840) / 6
    // gives 140, less 2 gives 138.
    EXPECT_EQ(top->ButtonAt(topCount).x, (ButtonUnit / 2 + 140 * ButtonUnit) / ButtonUnit - 2);
    EXPECT_TRUE(top->IsModified());
    EXPECT_FALSE(big->IsModified());
}

TEST_F(BarCustomiseTest, OneUnitMovesFarAwayCopiesOffEveryBarRemoves)
{
    ButtonBar* top = GetBar(TopRibbon);
    const int count = top->ButtonCount();
    int zoom = FindButton(top, "window-zoom-out");
    const int x = top->ButtonAt(zoom).x;
    // The distance decides: a drop one unit away, still over the button's own place, moves it,
    // while one 20 units away leaves the original and adds a copy.
    CtrlDrag(ButtonPoint(top, zoom), ButtonPoint(top, zoom, ButtonUnit, 0));
    EXPECT_EQ(top->ButtonCount(), count);
    EXPECT_EQ(top->ButtonAt(FindButton(top, "window-zoom-out")).x, x + 1) << "moved by one unit";

    zoom = FindButton(top, "window-zoom-out");
    CtrlDrag(ButtonPoint(top, zoom), ButtonPoint(top, zoom, 20 * ButtonUnit, 0));
    EXPECT_EQ(top->ButtonCount(), count + 1) << "a copy far away";

    RECT frame;
    GetWindowRect(MainFrameHandle, &frame);
    // This point lies below the ribbon and left of the big toolbox, which stands at 600, so no bar
    // takes the button.
    CtrlDrag(ButtonPoint(top, zoom), POINT{frame.left + 300, frame.top + 400});
    EXPECT_EQ(top->ButtonCount(), count) << "dropped off every bar: removed";
    // Searching on from behind the first hit shows that just one of the two is left.
    EXPECT_EQ(FindButton(top, "window-zoom-out", FindButton(top, "window-zoom-out") + 1), -1);
}

TEST_F(BarCustomiseTest, APressThatNeverMovesOpensTheBarSettings)
{
    ButtonBar* top = GetBar(TopRibbon);
    bool shown = false;
    // Returning false asks to be called again at the next idle moment. The callback therefore
    // waits until the dialog is really visible before it reads and types.
    pn::testing::WhenIdle([&] {
        DialogBase* dialog = GetTopModalDialog();
        if (dialog == nullptr || !IsWindowVisible(dialog->GetHwnd()))
            return false;
        shown = lstrcmpA(dialog->GetTemplateName(), RibbonSettingTemplate) == 0;
        char width[16] = {};
        GetDlgItemTextA(dialog->GetHwnd(), BarWidthItem, width, int(sizeof width));
        EXPECT_STREQ(width, "1.00");
        pn::testing::SaveScreen(ScreenPath("bar-ribbon-settings").c_str());
        SetDlgItemTextA(dialog->GetHwnd(), BarWidthItem, "1.50");
        pn::testing::PressKey(VK_RETURN);
        return true;
    });
    // One pixel of movement is still taken as a press.
    CtrlDrag(ButtonPoint(top, 0), ButtonPoint(top, 0, 1, 1));
    EXPECT_TRUE(shown);
    // The dialog counts in widths of a standard button, 4 units each: 1.00 stood for 4 units, and
    // 1.50 gives 6.
    EXPECT_EQ(top->Width(), 6);
}

// A main menu for the menu-selection dialog where the program's own is not registered.
const PnMenuItem StandInEditItems[] = {{"もう一度(&A)", 0x1100, 0, nullptr, 0}, {"元に戻す(&U)", 0x2101, 0, nullptr, 0}};
const PnMenuItem StandInMenuItems[] = {{"編集(&E)", 0, 0, StandInEditItems, 2}};
const PnMenuTemplate StandInMenu = {"VizOvoMenu", StandInMenuItems, 1};

TEST_F(BarCustomiseTest, TextButtonsAreEditedAndTheMenuChoiceAgainChangesNothing)
{
    HMENU program = LoadMenuA(AppInstance, "VizOvoMenu");
    if (program != nullptr)
        DestroyMenu(program);
    else
        PnRegisterMenuTemplate(&StandInMenu);
    ButtonBar* top = GetBar(TopRibbon);
    // Looks the button up by its command name and falls back to 16, its index in the default
    // layout.
    const int mincho = FindButton(top, "char-japanese-font-mincho") >= 0 ? FindButton(top, "char-japanese-font-mincho") : 16;
    ASSERT_EQ(top->ButtonAt(mincho).type, BarButtonText);
    const int command = top->ButtonAt(mincho).command;
    // Moves the text button's right-hand neighbour away, so it can grow.
    top->RemoveButton(mincho + 1);
    int step = 0;
    // Each step acts once its dialog is up, then hands on to the next.
    auto when = [](const char* templateName, std::function<void(HWND)> action) {
        // Template name and action are captured by value, since the callback outlives the call
        // that sets it. The name check keeps a step from acting on the previous dialog while that
        // is still on top.
        pn::testing::WhenIdle([templateName, action] {
            DialogBase* dialog = GetTopModalDialog();
            if (dialog == nullptr || !IsWindowVisible(dialog->GetHwnd()) ||
                lstrcmpA(dialog->GetTemplateName(), templateName) != 0)
                return false;
            action(dialog->GetHwnd());
            return true;
        });
    };
    when(TextButtonTemplate, [&](HWND dialog) {
        step = 1;
        pn::testing::SaveScreen(ScreenPath("bar-text-button").c_str());
        when(MenuSelectTemplate, [&](HWND menu) {
            step = 2;
            pn::testing::SaveScreen(ScreenPath("bar-menu-select").c_str());
            when(TextButtonTemplate, [&](HWND again) {
                step = 3;
                SetDlgItemTextA(again, ButtonTextItem, "明朝");
                SetDlgItemTextA(again, ButtonWidthItem, "20.00");
                // Widths count in standard buttons here too: 20.00 would be 80 units, over the
                // limit of 40, while 2.00 gives the 8 units checked at the end.
                EXPECT_FALSE(IsWindowEnabled(GetDlgItem(again, IDOK))) << "over 40 units";
                SetDlgItemTextA(again, ButtonWidthItem, "2.00");
                EXPECT_TRUE(IsWindowEnabled(GetDlgItem(again, IDOK)));
                // Posted and not sent, so this action has returned before the dialog closes.
                PostMessageA(again, WM_COMMAND, IDOK, 0);
            });
            PostMessageA(menu, WM_COMMAND, 0x1100, 0);
        });
        HWND fromMenu = GetDlgItem(dialog, FromMenuButtonItem);
        RECT button;
        GetClientRect(fromMenu, &button);
        // Clicked last, once the step for the menu dialog is waiting for it.
        pn::testing::Click(pn::testing::ScreenPoint(fromMenu, button.right / 2, button.bottom / 2));
    });
    CtrlDrag(ButtonPoint(top, mincho), ButtonPoint(top, mincho));
    EXPECT_EQ(step, 3);
    EXPECT_STREQ(top->ButtonAt(mincho).text, "明朝");
    EXPECT_EQ(top->ButtonAt(mincho).width, 8);
    EXPECT_EQ(top->ButtonAt(mincho).command, command) << "0x1100 leaves the command";
}

TEST_F(BarCustomiseTest, TheBigToolboxCannotBeEdited)
{
    ButtonBar* big = GetBar(BigToolbox);
    std::string text;
    pn::testing::WhenIdle([&] {
        DialogBase* dialog = GetTopModalDialog();
        if (dialog == nullptr || !IsWindowVisible(dialog->GetHwnd()))
            return false;
        char shown[256] = {};
        GetDlgItemTextA(dialog->GetHwnd(), MessageTextItem, shown, int(sizeof shown));
        text = shown;
        pn::testing::PressKey(VK_RETURN);
        return true;
    });
    int index = FindButton(big, "no-operation");
    // Press and release at the same point ask for the button's editor. For the big toolbox a
    // message comes up in its place, and the callback reads its text before Enter closes it.
    CtrlDrag(ButtonPoint(big, index), ButtonPoint(big, index));
    EXPECT_EQ(text, "この文字ボタンはカスタマイズできません。");
}

TEST_F(BarCustomiseTest, OutsideCustomiseModeACtrlPressOnlyBeeps)
{
    CustomiseMode = false;
    ButtonBar* top = GetBar(TopRibbon);
    const int count = top->ButtonCount();
    const int before = pn::testing::BeepCount();
    // The same kind of drag that moves or copies in customise mode: with the mode off the ribbon
    // must keep its buttons, and the beep shows that the press was noticed.
    CtrlDrag(ButtonPoint(top, 0), pn::testing::ScreenPoint(top->GetHwnd(), 120 * ButtonUnit, 2 * ButtonUnit));
    EXPECT_EQ(top->ButtonCount(), count);
    EXPECT_GT(pn::testing::BeepCount(), before);
}

TEST_F(BarCustomiseTest, EveryBarAsSeen)
{
    for (int command = 0x1F12; command <= 0x1F1D; ++command)
    {
        // The command switches a bar over, so it is sent only for bars that are not visible yet;
        // sending it to the others would hide them.
        if (!GetBar(command - 0x1F12)->VisibleSetting())
            BarCommand(command, false);
    }
    GetMessageBar()->Position(false, BarSideBottom);
    Layout();
    ShowStatusText("メッセージバー", false);
    int x = 420;
    for (int number = ModeToolbox; number < BarCount; ++number)
    {
        ButtonBar* bar = GetBar(number);
        RECT window;
        GetWindowRect(bar->GetHwnd(), &window);
        int y = number == BigToolbox ? 330 : 70;
        SetWindowPos(bar->GetHwnd(), nullptr, number == BigToolbox ? 560 : x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        // Sets the next toolbox six pixels to the right of this one, so that none covers another
        // in the picture.
        x += window.right - window.left + 6;
    }
    GetBar(BigToolbox)->SetButtonPressed(0, 1);
    pn::testing::RunUntilIdle();
    pn::testing::SaveScreen(ScreenPath("bars-all").c_str());
}

} // namespace
} // namespace shelltest
