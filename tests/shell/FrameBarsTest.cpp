// The bars in the program's own main frame: made by the settings load, docked by the frame's
// layout, the MDI client in the room they leave, the message bar taking the frame's texts.

#include "tests/shell/FrameTestSupport.h"

#include "resources/MainMenu.h"
#include "shell/Bars.h"
#include "shell/ButtonBar.h"
#include "shell/DynamicMenu.h"
#include "shell/MessageBar.h"
#include "shell/SettingsFile.h"
#include "shell/SharedGdiResources.h"

namespace shelltest {
namespace {

class FrameBarsTest : public FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(CreateSharedGdiResources());
        ASSERT_TRUE(RegisterMenuResources());
    }
    void TearDown() override
    {
        DestroyBars();
        DeleteSharedGdiResources();
        FrameTest::TearDown();
    }
};

TEST_F(FrameBarsTest, TheClientLiesBetweenTheBars)
{
    MessageBarPosition = BarSideBottom;
    LoadSettings();
    ReloadMainMenu();
    ASSERT_TRUE(BarsCreated());
    MainFrameObject->LayoutClient();
    pn::testing::RunUntilIdle();
    RECT ribbon, bar, client;
    GetWindowRect(GetBar(TopRibbon)->GetHwnd(), &ribbon);
    GetWindowRect(GetMessageBar()->GetHwnd(), &bar);
    GetWindowRect(MdiClientObject->GetHwnd(), &client);
    EXPECT_EQ(client.top, ribbon.bottom) << "the ribbon's outer frame line lies under the frame's edge";
    EXPECT_EQ(client.bottom, bar.top);
    MessageBarPrintf("%d 個の文書", 3);
    EXPECT_STREQ(GetMessageBar()->Text(), "3 個の文書");
    AddDocument(Document::CreateNew());
    pn::testing::RunUntilIdle();
    pn::testing::SaveScreen(ScreenPath("frame-with-bars").c_str());

    // A ribbon switched on by its command takes its room at once.
    TheMainFrame()->RouteCommand(0x1F14, 0, 0);
    pn::testing::RunUntilIdle();
    RECT left;
    GetWindowRect(GetBar(LeftRibbon)->GetHwnd(), &left);
    GetWindowRect(MdiClientObject->GetHwnd(), &client);
    EXPECT_TRUE(GetBar(LeftRibbon)->IsShown());
    EXPECT_EQ(client.left, left.right);
}

TEST_F(FrameBarsTest, ARightClickOnARibbonSwitchesTheToolboxes)
{
    LoadSettings();
    MainFrameObject->LayoutClient();
    TheMainFrame()->RouteCommand(0x1F16, 0, 0);
    ASSERT_TRUE(GetBar(ModeToolbox)->IsShown());
    // Clear of the ribbon, which it would cover at the screen's corner.
    SetWindowPos(GetBar(ModeToolbox)->GetHwnd(), nullptr, 600, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ButtonBar* top = GetBar(TopRibbon);
    RECT rect = top->ButtonRect(0);
    POINT at = pn::testing::ScreenPoint(top->GetHwnd(), rect.left + 3, rect.top + 3);
    pn::testing::Click(at, VK_RBUTTON);
    pn::testing::RunUntilIdle();
    EXPECT_FALSE(GetBar(ModeToolbox)->IsShown());
    pn::testing::Click(at, VK_RBUTTON);
    pn::testing::RunUntilIdle();
    EXPECT_TRUE(GetBar(ModeToolbox)->IsShown());
}

} // namespace
} // namespace shelltest
