// Window objects bound to real windows: the moment of binding, the end of it, MDI children
// through the real MDI client, and the click that only activates.
#include "tests/shell/ShellTestSupport.h"

#include <vector>

#include "editing/CommandRouter.h"
#include "shell/MdiChildWindow.h"
#include "shell/MdiClientWindow.h"

using namespace shelltest;

namespace {

// Records what reaches the object; the rest goes to the default procedure.
class RecordingWindow : public WindowObject
{
public:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        heard.push_back(message);
        // Both directions of the binding are checked while creation is still running: the object
        // knows its handle, and the handle leads back to the object.
        if (message == WM_CREATE)
            boundAtCreate = GetHwnd() != nullptr && WindowObjectOf(GetHwnd()) == this;
        return DefWndProc(message, wParam, lParam);
    }
    std::vector<UINT> heard;
    bool boundAtCreate = false;
};

// Passes what it records on to MdiChildWindow, not to the default procedure, so activation and
// click handling stay those of a real child.
class RecordingChild : public MdiChildWindow
{
public:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        heard.push_back(message);
        return MdiChildWindow::WndProc(message, wParam, lParam);
    }
    std::vector<UINT> heard;
};

constexpr char ObjectClass[] = "PnTestObject";
constexpr char ChildClass[] = "PnTestChild";

// Registers one window class for plain objects and one for MDI children, both run by the
// framework's own callbacks, and builds windows of them on request. The MDI frame is made only by
// the tests that call MakeMdiFrame.
class WindowFrameworkTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = ObjectWindowCallback;
        // Reserves the per-window bytes the framework asks for; the same filled structure is then
        // reused for the child class with another callback and name.
        windowClass.cbWndExtra = ObjectWindowExtraBytes;
        windowClass.hInstance = AppInstance;
        windowClass.hbrBackground = GetSysColorBrush(COLOR_WINDOW);
        windowClass.lpszClassName = ObjectClass;
        // SetUp runs before each test, and registering a name that is still registered fails. The
        // result is ignored because the first run has nothing to unregister.
        UnregisterClassA(ObjectClass, AppInstance);
        ASSERT_NE(0, RegisterClassA(&windowClass));
        windowClass.lpfnWndProc = MdiChildWindowCallback;
        windowClass.lpszClassName = ChildClass;
        UnregisterClassA(ChildClass, AppInstance);
        ASSERT_NE(0, RegisterClassA(&windowClass));
    }

    void TearDown() override
    {
        // The objects local to a test body are already destroyed here, so child windows go before
        // their MDI client. In tests without a frame the pointer is null and the delete does
        // nothing.
        delete MdiClientObject;
        MdiClientObject = nullptr;
        ShellTest::TearDown();
    }

    HWND MakeObjectWindow(WindowObject* object, HWND parent = nullptr)
    {
        DWORD style = parent != nullptr ? WS_CHILD | WS_VISIBLE : WS_OVERLAPPEDWINDOW | WS_VISIBLE;
        // The object travels as the creation parameter, an untyped pointer, so it has to be a
        // WindowObject pointer before it is passed, not one to the derived class.
        return CreateWindowExA(0, ObjectClass, "object", style, 10, 10, 200, 150, parent, nullptr, AppInstance,
                               static_cast<WindowObject*>(object));
    }

    // A frame with a window menu and its MDI client.
    void MakeMdiFrame()
    {
        HWND frame = MakeMainFrame();
        HMENU bar = CreateMenu();
        // Runs up to and including WindowMenuPosition, so that a popup exists at that index.
        for (int i = 0; i <= WindowMenuPosition; ++i)
            AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), "menu");
        SetMenu(frame, bar);
        MdiClientObject = new MdiClientWindow(frame);
        RECT client;
        // Read after SetMenu, because the menu bar takes its height out of the client area.
        GetClientRect(frame, &client);
        MoveWindow(MdiClientObject->GetHwnd(), 0, 0, client.right, client.bottom, TRUE);
    }

    HWND MakeChild(RecordingChild* child, int x, int y)
    {
        MDICREATESTRUCTA create = {ChildClass, "文書", nullptr, x, y, 240, 180, 0, 0};
        return child->Create(&create);
    }
};

TEST_F(WindowFrameworkTest, ObjectIsBoundAtCreateAndNothingEarlierReachesIt)
{
    RecordingWindow object;
    HWND window = MakeObjectWindow(&object);
    ASSERT_NE(nullptr, window);
    ASSERT_FALSE(object.heard.empty());
    // Windows sends messages such as WM_NCCREATE before WM_CREATE; those are answered without the
    // object.
    EXPECT_EQ(UINT(WM_CREATE), object.heard.front());
    EXPECT_TRUE(object.boundAtCreate);
    EXPECT_EQ(window, object.GetHwnd());
    EXPECT_TRUE(object.Exists());
    object.Destroy();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(nullptr, object.GetHwnd());
    // With its window gone, the object answers a send with 0 instead of using a dead handle.
    EXPECT_EQ(0, object.Send(WM_USER, 0, 0));
}

// A child destroyed with its parent is forgotten: nothing reaches the object after, and deleting
// the object leaves the other windows alone.
TEST_F(WindowFrameworkTest, WindowDestroyedByItsParentIsForgotten)
{
    RecordingWindow parent;
    auto* child = new RecordingWindow;
    HWND parentWindow = MakeObjectWindow(&parent);
    HWND childWindow = MakeObjectWindow(child, parentWindow);
    ASSERT_NE(nullptr, childWindow);
    DestroyWindow(parentWindow);
    // WM_NCDESTROY is the last message a window gets. The object still hears it, and its handle is
    // cleared afterwards.
    EXPECT_EQ(UINT(WM_NCDESTROY), child->heard.back());
    EXPECT_EQ(nullptr, child->GetHwnd());
    EXPECT_FALSE(child->Exists());
    // Created after the destruction because Windows may reuse a freed handle; a stale one kept in
    // the child could then hit this window when the child is deleted.
    RecordingWindow other;
    HWND otherWindow = MakeObjectWindow(&other);
    delete child;
    EXPECT_TRUE(IsWindow(otherWindow));
}

TEST_F(WindowFrameworkTest, DestroyedMdiChildGetsNoFurtherMessage)
{
    MakeMdiFrame();
    RecordingChild child;
    HWND window = MakeChild(&child, 0, 0);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(window, child.GetHwnd());
    EXPECT_EQ(&child, MdiClientObject->GetActiveChild());
    size_t heardBefore = child.heard.size();
    child.Destroy();
    EXPECT_FALSE(IsWindow(window));
    // An unchanged count means that even the messages of the destruction itself did not arrive,
    // unlike the plain window above, which hears WM_NCDESTROY.
    EXPECT_EQ(heardBefore, child.heard.size());
    EXPECT_EQ(nullptr, child.GetHwnd());
    EXPECT_EQ(nullptr, MdiClientObject->GetActiveChild());
}

TEST_F(WindowFrameworkTest, CascadeAndTileAreGrayedWithoutAChild)
{
    MakeMdiFrame();
    EXPECT_EQ(1, MdiClientObject->HandleCommand(WindowCascadeCommand, 7));
    EXPECT_EQ(1, MdiClientObject->HandleCommand(WindowTileCommand, 7));
    RecordingChild first, second;
    // Both children start at the same place and overlap, so the separation checked below must come
    // from tiling.
    HWND firstWindow = MakeChild(&first, 300, 200);
    HWND secondWindow = MakeChild(&second, 300, 200);
    EXPECT_EQ(0, MdiClientObject->HandleCommand(WindowCascadeCommand, 7));
    EXPECT_EQ(0, MdiClientObject->HandleCommand(WindowTileCommand, 0));
    RECT a, b;
    GetWindowRect(firstWindow, &a);
    GetWindowRect(secondWindow, &b);
    EXPECT_TRUE(a.right <= b.left || b.right <= a.left) << "tiled side by side";
    EXPECT_EQ(0, MdiClientObject->HandleCommand(0x1f06, 0));
}

// The click into a child the mouse did not rest on first only activates it; the next one is a click.
TEST_F(WindowFrameworkTest, ActivatingClickIsNotPassedOn)
{
    MakeMdiFrame();
    RecordingChild back, front;
    // The children are 240 wide, so one at 0 and one at 300 do not cover each other and the click
    // point belongs to the back one alone.
    HWND backWindow = MakeChild(&back, 0, 0);
    HWND frontWindow = MakeChild(&front, 300, 200);
    ASSERT_EQ(&front, MdiClientObject->GetActiveChild());
    EXPECT_EQ(backWindow, UnderMouseChild) << "the child that lost the activation";
    // Puts the mouse on record as resting over the front child, which makes the coming click one
    // into a child it did not rest on.
    UnderMouseChild = frontWindow;
    POINT inBack = pn::testing::ScreenPoint(backWindow, 40, 40);
    back.heard.clear();
    pn::testing::MouseDown(inBack);
    pn::testing::MouseUp(inBack);
    pn::testing::RunUntilIdle();
    EXPECT_EQ(&back, MdiClientObject->GetActiveChild());
    // Counts in the live list at the time of the call, so the later result of 1 covers both
    // clicks: none from the first and one from the second.
    auto count = [&](UINT message) { return std::count(back.heard.begin(), back.heard.end(), message); };
    EXPECT_EQ(0, count(WM_LBUTTONDOWN));
    EXPECT_EQ(backWindow, UnderMouseChild);
    pn::testing::Click(inBack);
    pn::testing::RunUntilIdle();
    EXPECT_EQ(1, count(WM_LBUTTONDOWN));
}

constexpr char OwnDialogClass[] = "PnTestOwnDialog";

const PnDialogItem OwnDialogItems[] = {
    {"button", IDOK, "○了解", BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 7, 40, 14, 0},
};
// Naming a window class here makes the dialog manager create the window with that class, and so
// with its callback.
const PnDialogTemplate OwnDialogTemplate = {
    "OwnClassTest", "", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 0, 60, 30, nullptr, 0, OwnDialogClass, nullptr,
    OwnDialogItems, 1,
};

// A dialog window of an own class reaches its object only once the creator stored it; until then,
// and after the window is gone, the dialog manager's procedure answers.
TEST_F(WindowFrameworkTest, OwnClassDialogWindowsReachTheirObjectOnceStored)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = ObjectDialogWindowCallback;
    // The first DLGWINDOWEXTRA bytes belong to the dialog manager; the object's bytes are added
    // beyond them so that neither overwrites the other.
    windowClass.cbWndExtra = DLGWINDOWEXTRA + ObjectWindowExtraBytes;
    windowClass.hInstance = AppInstance;
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = OwnDialogClass;
    UnregisterClassA(OwnDialogClass, AppInstance);
    ASSERT_NE(0, RegisterClassA(&windowClass));
    PnRegisterDialogTemplate(&OwnDialogTemplate);
    RecordingWindow bar;
    HWND window = CreateDialogParamA(AppInstance, "OwnClassTest", nullptr, nullptr, 0);
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(bar.heard.empty());
    // Both halves are bound by hand: the object gets the handle, then the window gets the object.
    // The message sent next is the first one the object hears.
    bar.SetHwnd(window);
    SetWindowLongPtrA(window, ObjectDialogWindowLong, reinterpret_cast<LONG_PTR>(static_cast<WindowObject*>(&bar)));
    SendMessageA(window, WM_USER + 5, 0, 0);
    ASSERT_FALSE(bar.heard.empty());
    EXPECT_EQ(UINT(WM_USER + 5), bar.heard.back());
    DestroyWindow(window);
    EXPECT_EQ(UINT(WM_NCDESTROY), bar.heard.back());
    EXPECT_EQ(nullptr, bar.GetHwnd());
}

} // namespace
