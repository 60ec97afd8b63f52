/*
 * Checks accelerators from a registered table template to the WM_COMMAND a window receives. SetUp
 * registers the template on top of the menu fixture, so a test can load a table by name, while
 * simulated keys wait in the queue until Pump offers each message to TranslateAcceleratorA before
 * normal dispatch. The results are read back from the fixture's message log, which is why windows
 * are set up and the log is cleared before the keys are pressed. A test destroys the tables it
 * loads or creates.
 */
#include "MenuFixture.h"

using namespace pn::testing;

namespace {

const ACCEL kKeys[] = {
    {FVIRTKEY | FCONTROL, 'B', 1},
    {FVIRTKEY | FCONTROL | FSHIFT, 'B', 2},
    {FVIRTKEY | FALT, VK_BACK, 3},
    {FVIRTKEY | FALT | FSHIFT, VK_BACK, 4},
    {FVIRTKEY | FCONTROL | FALT, VK_BACK, 5},
    {FVIRTKEY, VK_F5, 6},
    {FVIRTKEY | FSHIFT, VK_F4, 7},
    {FVIRTKEY | FCONTROL, VK_ADD, 8},
    {FVIRTKEY | FCONTROL | FSHIFT, VK_DIVIDE, 9},
    {FVIRTKEY | FSHIFT, VK_INSERT, 10},
    {FVIRTKEY, VK_RETURN, 11},
    {FVIRTKEY | FSHIFT, VK_RETURN, 12},
    {FVIRTKEY | FALT, VK_LEFT, 13},
    {FVIRTKEY, VK_DELETE, 101},  // the id of a grayed menu item
};
const PnAcceleratorTemplate kTable = {"TestAccel", kKeys, int(sizeof(kKeys) / sizeof(kKeys[0]))};

class AcceleratorTest : public MenuTest {
protected:
    void SetUp() override
    {
        MenuTest::SetUp();
        ASSERT_TRUE(PnRegisterAcceleratorTemplate(&kTable));
    }
    // The program's loop: the accelerators first, then translation and dispatch.
    static void Pump(HWND frame, HACCEL table)
    {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) break;
            // A translated key skips TranslateMessage, which would otherwise post a character
            // message for a key that already became a command.
            if (TranslateAcceleratorA(frame, table, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
};

}  // namespace

TEST_F(AcceleratorTest, KeysMatchOnTheKeyAndTheExactModifiers)
{
    struct Case {
        UINT key;
        std::vector<UINT> modifiers;
        int command;  // 0: no accelerator
    };
    const Case cases[] = {
        {'B', {VK_CONTROL}, 1},
        {'B', {VK_CONTROL, VK_SHIFT}, 2},
        {'B', {}, 0},
        {'B', {VK_SHIFT}, 0},
        {VK_BACK, {VK_MENU}, 3},
        {VK_BACK, {VK_MENU, VK_SHIFT}, 4},
        {VK_BACK, {VK_CONTROL, VK_MENU}, 5},
        {VK_BACK, {}, 0},
        {VK_F5, {}, 6},
        {VK_F5, {VK_CONTROL}, 0},
        {VK_F4, {VK_SHIFT}, 7},
        {VK_ADD, {VK_CONTROL}, 8},
        {VK_DIVIDE, {VK_CONTROL, VK_SHIFT}, 9},
        {VK_INSERT, {VK_SHIFT}, 10},
        {VK_RETURN, {}, 11},
        {VK_RETURN, {VK_SHIFT}, 12},
        {VK_LEFT, {VK_MENU}, 13},
        {VK_LEFT, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " with " << c.modifiers.size() << " modifiers");
        // Every case starts with new windows. The template registered in SetUp has to survive this
        // reset, since the load below depends on it.
        ResetWindowSystem();
        HWND frame = Frame();
        HWND child = Child(frame, RECT{0, 0, 100, 100}, 5);
        // The child has the focus, so the keys are addressed to it, while the command is expected
        // at the frame passed to Pump.
        SetFocus(child);
        HACCEL table = LoadAcceleratorsA(nullptr, "testaccel");
        ASSERT_NE(table, nullptr);
        log.clear();
        for (UINT m : c.modifiers) KeyDown(m);
        PressKey(c.key);
        // The modifiers are up again before Pump runs, so a match has to use the key state
        // belonging to each queued message, not the state at the end.
        for (auto it = c.modifiers.rbegin(); it != c.modifiers.rend(); ++it) KeyUp(*it);
        Pump(frame, table);
        std::vector<WPARAM> commands = Commands(frame);
        if (c.command) {
            // Sent to the given window, whatever window had the key; marked as an accelerator.
            ASSERT_EQ(commands.size(), 1u);
            EXPECT_EQ(commands[0], MAKEWPARAM(c.command, 1));
            // The key was consumed: no character follows it.
            EXPECT_EQ(Count(child, WM_CHAR) + Count(child, WM_SYSCHAR), 0);
        } else {
            EXPECT_TRUE(commands.empty());
        }
        EXPECT_EQ(Count(frame, WM_INITMENUPOPUP) + Count(frame, WM_INITMENU), 0);
        DestroyAcceleratorTable(table);
    }
}

TEST_F(AcceleratorTest, AKeyWhoseMenuItemIsGrayedStillSendsItsCommand)
{
    HWND frame = Frame();
    // The item is grayed before the key is pressed: translation must not look at the state of the
    // menu item with the same id.
    EnableMenuItem(GetMenu(frame), 101, MF_BYCOMMAND | MF_GRAYED);
    HACCEL table = LoadAcceleratorsA(nullptr, "TestAccel");
    PressKey(VK_DELETE);
    Pump(frame, table);
    EXPECT_EQ(Commands(frame), std::vector<WPARAM>{MAKEWPARAM(101, 1)});
    DestroyAcceleratorTable(table);
}

TEST_F(AcceleratorTest, TablesAreCopiedAndUnknownOnesAreRefused)
{
    EXPECT_EQ(LoadAcceleratorsA(nullptr, "NoSuchTable"), nullptr);
    HACCEL table = LoadAcceleratorsA(nullptr, "TestAccel");
    // Without a buffer the call answers the number of entries, 14 here, and copies nothing.
    EXPECT_EQ(CopyAcceleratorTableA(table, nullptr, 0), kTable.count);
    ACCEL first[2];
    EXPECT_EQ(CopyAcceleratorTableA(table, first, 2), 2);
    // The second entry is Ctrl+Shift+B, so the copy keeps the order of the template.
    EXPECT_EQ(first[1].cmd, 2);
    MSG msg{nullptr, WM_KEYDOWN, VK_F5, 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAcceleratorA(nullptr, table, &msg), 0);  // no window
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    EXPECT_EQ(CreateAcceleratorTableA(nullptr, 3), nullptr);
    // Without FVIRTKEY the entry names a character, so it is WM_CHAR with 'x' that matches and not
    // a key press.
    ACCEL one{0, 'x', 77};
    HACCEL made = CreateAcceleratorTableA(&one, 1);
    HWND frame = Frame();
    MSG typed{frame, WM_CHAR, 'x', 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAcceleratorA(frame, made, &typed), 1);
    EXPECT_EQ(Commands(frame), std::vector<WPARAM>{MAKEWPARAM(77, 1)});
    DestroyAcceleratorTable(made);
}
