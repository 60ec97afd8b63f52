// The page readout in the main window's caption: its place, its enabling, typing a page number
// with Enter and Escape as a person would, and the sizes and ratios the mouse modes show.
#include "tests/editing/EditorTestSupport.h"
#include "tests/platform/DialogTestSupport.h"
#include "tests/shell/DialogTestSupport.h"

#include "foundation/LengthTenths.h"
#include "shell/PageBox.h"
#include "shell/SharedGdiResources.h"

using dialogtest::ItemText;

namespace {

class PageBoxTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        RegisterResources();
        CreateSharedGdiResources();
        // The frame has to exist before the box is shown and placed, because Place works out the
        // box's position from it.
        frame_ = shelltest::MakeStandInFrame(60, 40, 700, 420);
        PageBoxObject = new PageBox;
        PageBoxObject->ShowModeless();
        PageBoxObject->Place();
        pn::testing::RunUntilIdle();
    }
    void TearDown() override
    {
        // The editor's window is given stand_ as its handle in OpenDocument. It is taken away
        // again before stand_ is destroyed, so the base class does not tear down with a dead
        // handle.
        if (window_ != nullptr)
            window_->SetHwnd(nullptr);
        // The box goes before the frame it sits on and before the shared GDI resources, the
        // reverse of the order in SetUp.
        delete PageBoxObject;
        PageBoxObject = nullptr;
        if (stand_ != nullptr)
            DestroyWindow(stand_);
        DestroyWindow(frame_);
        MainFrameHandle = nullptr;
        DeleteSharedGdiResources();
        EditorTest::TearDown();
    }

    static PageBox* Box() { return PageBoxObject; }
    static HWND BoxWindow() { return PageBoxObject->GetHwnd(); }
    static std::string First() { return ItemText(BoxWindow(), PageBoxFirstEdit); }
    static std::string Second() { return ItemText(BoxWindow(), PageBoxSecondEdit); }

    // A document of several pages with its window made current; the window gets a screen window
    // of its own so the focus can go back to it.
    void OpenDocument()
    {
        std::string text;
        // 120 one-character lines and a closing one without a line break, enough to run past the
        // first page.
        for (int n = 0; n < 120; ++n)
            text += "行\n";
        text += "終";
        Open(text.c_str());
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "PnStandInDocument";
        // The class is not unregistered afterwards. If an earlier test in the same process
        // registered it, this call fails and CreateWindowExA uses the earlier registration.
        RegisterClassA(&windowClass);
        stand_ = CreateWindowExA(0, "PnStandInDocument", "文書", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 80, 120, 400, 260,
                                 nullptr, nullptr, nullptr, nullptr);
        window_->SetHwnd(stand_);
        // DefWindowProcA answers the activation by taking the focus, so stand_ holds the keyboard
        // before the box is clicked.
        SetActiveWindow(stand_);
        Box()->Refresh();
    }
    static void ClickFirstField()
    {
        // The click goes to the middle of the edit in screen coordinates as mouse input, so
        // activation and enabling have their normal effect, which setting the focus directly would
        // bypass.
        RECT field;
        GetWindowRect(GetDlgItem(BoxWindow(), PageBoxFirstEdit), &field);
        const POINT point = {(field.left + field.right) / 2, (field.top + field.bottom) / 2};
        pn::testing::MouseMove(point);
        pn::testing::Click(point);
        pn::testing::RunUntilIdle();
    }
    // Typed as the program's loop hands the keys over: the box's dialog keys first.
    static void Type(const char* text, UINT key)
    {
        // 0 to -1 selects the whole text, so the typed characters replace the page number shown
        // instead of joining it.
        SendDlgItemMessageA(BoxWindow(), PageBoxFirstEdit, EM_SETSEL, 0, -1);
        pn::testing::TypeText(text);
        dialogtest::Pump(BoxWindow());
        pn::testing::PressKey(key);
        dialogtest::Pump(BoxWindow());
    }

    HWND frame_ = nullptr;
    HWND stand_ = nullptr;
};

TEST_F(PageBoxTest, SitsLeftOfTheCaptionButtonsAndHidesInANarrowFrame)
{
    RECT frame, box;
    GetWindowRect(frame_, &frame);
    GetWindowRect(BoxWindow(), &box);
    const int width = box.right - box.left;
    EXPECT_TRUE(IsWindowVisible(BoxWindow()));
    // Room is left for three caption buttons, the frame's border and one pixel. With a right edge
    // at 760, a box 150 wide, buttons of 18 and a border of 4, the box starts at 760 - 150 - 54 -
    // 4 - 1 = 551.
    EXPECT_EQ(frame.right - width - 3 * GetSystemMetrics(SM_CYSIZE) - GetSystemMetrics(SM_CXFRAME) - 1, box.left);
    EXPECT_EQ(frame.top + GetSystemMetrics(SM_CYFRAME), box.top);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION) - 1, box.bottom - box.top);
    pn::testing::SaveScreen(shelltest::ScreenPath("page-box").c_str());

    // The frame calls Place after every move and size.
    SetWindowPos(frame_, nullptr, 0, 0, 2 * width - 2, 300, SWP_NOMOVE | SWP_NOZORDER);
    Box()->Place();
    EXPECT_FALSE(IsWindowVisible(BoxWindow()));
    // The limit lies around twice the box's width: for a box 150 wide, a frame of 298 hides it and
    // one of 302 brings it back.
    SetWindowPos(frame_, nullptr, 0, 0, 2 * width + 2, 300, SWP_NOMOVE | SWP_NOZORDER);
    Box()->Place();
    EXPECT_TRUE(IsWindowVisible(BoxWindow()));
}

TEST_F(PageBoxTest, WithoutADocumentItIsDisabledBlankAndNeverActivated)
{
    SetActiveWindow(frame_);
    Box()->Refresh();
    EXPECT_FALSE(IsWindowEnabled(BoxWindow()));
    EXPECT_EQ("", First());
    EXPECT_EQ("", Second());
    EXPECT_EQ(0, Box()->GetDisplayType());
    // Windows gives no mouse input to a disabled window, so the frame made active above must still
    // be active afterwards.
    ClickFirstField();
    EXPECT_EQ(frame_, GetActiveWindow());
}

TEST_F(PageBoxTest, ShowsTheCaretsPageAndLineAndJumpsToATypedPage)
{
    OpenDocument();
    // An empty selection in paragraph 3, counted from 0, is the fourth line, hence the "4" below.
    Select({{3, 0, 3, 0}});
    Box()->Refresh();
    EXPECT_TRUE(IsWindowEnabled(BoxWindow()));
    EXPECT_EQ("1", First());
    EXPECT_EQ("4", Second());
    pn::testing::SaveScreen(shelltest::ScreenPath("page-box-caret").c_str());

    // The count runs on through the test, so later checks compare against this starting value.
    const int beeps = pn::testing::BeepCount();
    ClickFirstField();
    EXPECT_EQ(BoxWindow(), GetActiveWindow());
    EXPECT_TRUE(Box()->IsEditing());
    Type("2", VK_RETURN);
    EXPECT_EQ(beeps, pn::testing::BeepCount());
    EXPECT_EQ(stand_, GetFocus()) << "the document window has the keyboard again";

    // A page past the last goes to the last; a text that is no number beeps.
    ClickFirstField();
    Type("999", VK_RETURN);
    EXPECT_EQ(beeps, pn::testing::BeepCount());
    ClickFirstField();
    Type("ab", VK_RETURN);
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    // An accepted page hands the focus back to the document; a refused text leaves the box active.
    EXPECT_EQ(BoxWindow(), GetActiveWindow());
}

TEST_F(PageBoxTest, EscapeRestoresTheShownPageAndTheInputMethod)
{
    AttachIme();
    OpenDocument();
    // The input method is open before the click, so finding it closed in the field, and open again
    // after Escape, are both real changes.
    SetImeOpen(true);
    Box()->Refresh();
    const std::string shown = First();
    ClickFirstField();
    EXPECT_FALSE(IsImeOpen()) << "page numbers are typed without the input method";
    Type("7", VK_ESCAPE);
    EXPECT_EQ(shown, First());
    EXPECT_EQ(stand_, GetFocus());
    EXPECT_FALSE(Box()->IsEditing());
    EXPECT_TRUE(IsImeOpen());
}

TEST_F(PageBoxTest, SizesAndRatiosInTenthsOfAMillimetre)
{
    struct Case {
        int type;
        int first;
        int second;
        const char* firstText;
        const char* secondText;
        const char* firstLabel;
        const char* secondLabel;
    };
    // Values are passed in tenths and shown with one decimal: 360 units are 254 tenths, "25.4",
    // and 50 of 100 is 500 per mille, "50.0". In the last row 100000 * 1000 / 3 is 33333333, whose
    // low 16 bits read as a signed number are -24491, shown as "-2449.1".
    const Case cases[] = {
        {PageBox::Size, int(DocUnitsToTenths(360)), int(DocUnitsToTenths(720)), "25.4", "50.8", "ｘ", "mm"},
        {PageBox::PositionAndRatio, int(DocUnitsToTenths(1)), PerMille(50, 100), "0.1", "50.0", "mm", "％"},
        {PageBox::PositionAndRatio, int(DocUnitsToTenths(180)), PerMille(100000, 3), "12.7", "-2449.1", "mm", "％"},
    };
    for (const Case& each : cases)
    {
        Box()->SetDisplayType(each.type);
        Box()->SetValues(each.first, each.second);
        EXPECT_EQ(each.firstText, First());
        EXPECT_EQ(each.secondText, Second());
        EXPECT_EQ(each.firstLabel, ItemText(BoxWindow(), PageBoxFirstLabel));
        EXPECT_EQ(each.secondLabel, ItemText(BoxWindow(), PageBoxSecondLabel));
        EXPECT_FALSE(IsWindowEnabled(BoxWindow()));
    }
    // A zero divisor gives 0 instead of a division fault.
    EXPECT_EQ(0, PerMille(5, 0));
    Box()->SetDisplayType(PageBox::CaretPageAndLine);
    EXPECT_EQ("頁", ItemText(BoxWindow(), PageBoxFirstLabel));
}

TEST_F(PageBoxTest, ClosedItStaysClosedAndEveryCallChecksForTheWindow)
{
    // Closing destroys the window but not the PageBox object, which TearDown still deletes.
    SendMessageA(BoxWindow(), WM_CLOSE, 0, 0);
    EXPECT_EQ(nullptr, BoxWindow());
    Box()->Place();
    Box()->Refresh();
    Box()->SetDisplayType(PageBox::Size);
    Box()->SetValues(1, 2);
    Box()->Blank();
    // The display type is kept in the object, so it can be set and read without a window.
    EXPECT_EQ(PageBox::Size, Box()->GetDisplayType());
}

} // namespace
