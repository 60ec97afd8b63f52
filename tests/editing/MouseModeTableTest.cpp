// The mouse modes switched by their commands through the router: the checked mode, the page
// box's readout, the message bar, every document's context, the guide-line word and the tool
// commands.
#include "tests/editing/EditingTestSupport.h"

#include "editing/MouseModeContext.h"
#include "editing/MouseModeTable.h"
#include "shell/PageBox.h"
#include "shell/Settings.h"

namespace {

// Routes commands and then reads what the switch left behind: the current mode, the page box, the
// message bar, the documents' contexts and DisplayLineFlags. Query asks a command for its state,
// where 8 means checked and 0 means unchecked. The mode, the display settings and PageBoxObject
// are program-wide, so the fixture puts them back after each test. DisplayLineFlags is derived
// from the settings and the mode, so a test that writes a setting directly must call
// UpdateDisplayLineFlags or route a mode command before reading it.
constexpr int SelectTextModeCommand = 0x2119;
constexpr int SelectFrameModeCommand = 0x211C;
constexpr int DrawLineModeCommand = 0x211D;
constexpr int NextModeCommand = 0x2123;
constexpr int PrevModeCommand = 0x2124;

class MouseModeTableTest : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        ResetMouseMode();
        UpdateDisplayLineFlags();
        PageBoxObject = &pageBox_;
    }
    void TearDown() override
    {
        // Cleared first, so that nothing in the rest of the teardown can reach pageBox_ through
        // the global.
        PageBoxObject = nullptr;
        EditingTest::TearDown();
        ResetMouseMode();
        ResetNumberSettings();
        // Comes last because the word is worked out from the mode and settings restored just
        // above.
        UpdateDisplayLineFlags();
    }

    // The mode commands that answer "checked".
    static std::vector<int> CheckedModes()
    {
        std::vector<int> checked;
        // Modes count from 1, so entry 0 of the table is passed over.
        for (int mode = 1; mode <= MouseModeCount; ++mode)
            if (Query(MouseModeTable[mode].command) == 8)
                checked.push_back(mode);
        return checked;
    }

    PageBox pageBox_;
};

TEST_F(MouseModeTableTest, TextSelectionIsCheckedAtStartAndNextAndPrevWrapAround)
{
    EXPECT_EQ(std::vector<int>{1}, CheckedModes());
    EXPECT_EQ(0, Query(NextModeCommand));
    EXPECT_EQ(0, Query(PrevModeCommand));
    Route(PrevModeCommand);
    EXPECT_EQ(10, GetMouseMode());
    EXPECT_EQ(std::vector<int>{10}, CheckedModes());
    Route(NextModeCommand);
    EXPECT_EQ(1, GetMouseMode());
    Route(NextModeCommand);
    Route(NextModeCommand);
    EXPECT_EQ(3, GetMouseMode());
    EXPECT_EQ(0x2121, GetMouseModeCommand());
}

TEST_F(MouseModeTableTest, SwitchingModesShowsTheNameAndTheReadoutAndReachesEveryDocument)
{
    Document* first = FormattedDocument("abc");
    Document* second = FormattedDocument("def");
    // Only the first document gets a window here; the second must follow the switch without one.
    OpenWindow(first);
    EXPECT_EQ(1, first->GetMouseModeContext()->GetMode());
    Route(SelectFrameModeCommand);
    EXPECT_STREQ("マウスでフレームを選択", MessageBarText());
    EXPECT_EQ(1, pageBox_.GetDisplayType());
    EXPECT_EQ(2, first->GetMouseModeContext()->GetMode());
    EXPECT_EQ(2, second->GetMouseModeContext()->GetMode());
    // The mode commands are not repeated by again; next-mode is.
    EXPECT_NE(SelectFrameModeCommand, GetAgainCommand());
    // Steps from mode 2 to mode 3, whose readout is type 2.
    Route(NextModeCommand);
    EXPECT_EQ(NextModeCommand, GetAgainCommand());
    EXPECT_EQ(2, pageBox_.GetDisplayType());
    Route(SelectTextModeCommand);
    EXPECT_EQ(0, pageBox_.GetDisplayType());
    EXPECT_EQ(1, second->GetMouseModeContext()->GetMode());
    // A document made later starts in the current mode.
    Route(DrawLineModeCommand);
    EXPECT_EQ(7, FormattedDocument("ghi")->GetMouseModeContext()->GetMode());
}

TEST_F(MouseModeTableTest, AutoLinesAddTheGuideLinesOfTheCurrentMode)
{
    // With all four settings off, whatever appears in the word comes from the mode alone.
    DisplayFrameLine = DisplayFrameMargin = DisplayParaMargin = DisplayFlowLine = 0;
    DisplayAutoLines = 1;
    UpdateDisplayLineFlags();
    EXPECT_EQ(0, DisplayLineFlags);
    // Indexed by mode, with slot 0 unused. The 9 of modes 7 to 10 is 8 + 1, the bits of
    // DisplayFlowLine and DisplayFrameLine.
    const int expected[11] = {0, 0, 1, 2, 4, 0, 1, 9, 9, 9, 9};
    for (int mode = 1; mode <= MouseModeCount; ++mode)
    {
        Route(MouseModeTable[mode].command);
        EXPECT_EQ(expected[mode], DisplayLineFlags) << "mode " << mode;
    }
    Route(SelectTextModeCommand);
    EXPECT_EQ(0, DisplayLineFlags);
    // Written directly, so the word follows only at the next mode switch. Mode 7 would give 9 if
    // the setting were still on.
    DisplayAutoLines = 0;
    Route(DrawLineModeCommand);
    EXPECT_EQ(0, DisplayLineFlags);
}

TEST_F(MouseModeTableTest, DisplayTogglesInvertTheirSettingAndAnswerChecked)
{
    struct Case
    {
        int id;
        int* setting;
        // The bit this setting owns in DisplayLineFlags; the checks mask with it so that other
        // bits cannot disturb them.
        int bit;
    } cases[] = {{0x1F06, &DisplayFrameLine, 1}, {0x1F07, &DisplayFrameMargin, 2}, {0x1F08, &DisplayParaMargin, 4},
                 {0x1F09, &DisplayFlowLine, 8}};
    for (const Case& c : cases)
    {
        *c.setting = 0;
        UpdateDisplayLineFlags();
        EXPECT_EQ(0, Query(c.id));
        Route(c.id);
        EXPECT_EQ(1, *c.setting);
        EXPECT_EQ(8, Query(c.id));
        EXPECT_EQ(c.bit, DisplayLineFlags & c.bit);
        Route(c.id);
        EXPECT_EQ(0, *c.setting);
        EXPECT_EQ(0, DisplayLineFlags & c.bit);
    }
    // Starts from a known 0, so that one toggle must give 1.
    DisplayAutoLines = 0;
    Route(0x1F0A);
    EXPECT_EQ(8, Query(0x1F0A));
    EXPECT_EQ(1, DisplayAutoLines);
}

// The boxes and dialogs these commands open are tested with them; without the tool windows that
// start-up makes, the commands do nothing and still answer 0.
TEST_F(MouseModeTableTest, ToolCommandsAnswerZeroWithoutABeep)
{
    // Taken beforehand because the count need not start at 0; only its growth matters.
    const int beeps = pn::testing::BeepCount();
    for (int id : {0x210A, 0x210D})
    {
        EXPECT_EQ(0, Query(id));
        EXPECT_EQ(0, Route(id));
    }
    EXPECT_EQ(beeps, pn::testing::BeepCount());
}

} // namespace
