// Commands by id through the main frame's router: refusals, state queries, the again record and
// its replay, system commands, help topics and the menu states before a popup opens.
#include "tests/editing/EditingTestSupport.h"

#include "platform/win32/Menus.h"

namespace {

using CommandRouterTest = EditingTest;

int CountDocuments()
{
    int count = 0;
    for (Document* document = GetFirstDocument(); document; document = document->NextLink())
        ++count;
    return count;
}

TEST_F(CommandRouterTest, AnswersAndRefusalsByWindowButtonAndQuery)
{
    struct Case
    {
        int id;
        bool window;
        bool held;
        bool query;
        int answer;
        int beeps;
    } cases[] = {
        {0x1100, false, false, true, 1, 0},   // nothing to repeat yet
        {0x1100, false, false, false, 0, 1},
        {0x1101, true, false, true, 1, 0},
        {0x1301, false, false, true, 1, 0},   // char-bold needs a window
        {0x1301, false, false, false, 0, 1},
        {0x1100, false, false, true, 0, 0},   // a refused command is still repeatable
        {0x11FF, true, false, true, 1, 0},
        {0x2000, false, false, true, 0, 0},   // file-new needs no window
        {0x1700, false, false, true, 1, 0},   // motion without a window
        {0x1700, true, false, true, 0, 0},    // motion is never grayed
        {0x1848, false, false, true, 1, 0},   // a point size without a window
        {0x2301, false, false, true, 0, 0},   // help-keyboard: enabled
        {0x2301, false, false, false, 0, 0},  // and does nothing
        {0x2400, true, false, false, 0, 0},   // no-operation
        {0x2127, false, false, true, 0, 0},   // ime-toggle
        {0x2306, false, false, true, 0, 0},   // help-about is a tool command, never grayed
        {0x2101, false, false, true, 1, 0},   // undo needs a document
        {0x2003, false, false, true, 1, 0},   // so does file-save
        {0x2109, false, false, true, 1, 0},   // the window's own commands need the window
        {0x1301, true, true, true, 1, 0},     // a held button refuses from 0x1100 up
        {0x2000, true, true, false, 0, 1},
        {0x2400, true, true, true, 1, 0},
        {0x1100, true, true, true, 1, 0},
        {SC_CLOSE, true, true, true, 0, 0},   // system commands still pass
        {SC_CLOSE | 3, true, false, true, 0, 0},
        {0x1001, true, true, true, 0, 0},     // and window-list items
        {SC_KEYMENU, true, false, true, 1, 0},
        {0x0500, false, false, true, 1, 0},
        {0x0500, false, false, false, 0, 1},
    };
    Document* document = FormattedDocument("abc");
    for (const Case& c : cases)
    {
        DocumentWindow* window = c.window ? OpenWindow(document) : nullptr;
        CurrentDocumentWindow = window;
        CurrentDocument = window ? document : nullptr;
        if (window)
            window->SetMouseButtonHeld(c.held);
        const int beeps = pn::testing::BeepCount();
        EXPECT_EQ(c.answer, Route(c.id, c.query ? StateQueryCode : 0)) << std::hex << c.id;
        EXPECT_EQ(c.beeps, pn::testing::BeepCount() - beeps) << std::hex << c.id;
        EXPECT_TRUE(pn::testing::HelpCalls().empty()) << std::hex << c.id;
    }
    // The only command that ran made no document: a held button refused file-new.
    EXPECT_EQ(1, CountDocuments());
}

TEST_F(CommandRouterTest, QueriesRecordNothingAndRefusedCommandsAreRecorded)
{
    EXPECT_EQ(0, GetAgainCommand());
    Route(0x2000);
    EXPECT_EQ(0x2000, GetAgainCommand());
    for (int id : {0x1301, 0x2000, 0x2400, 0x1100, 0x2119})
        Query(id);
    EXPECT_EQ(0x2000, GetAgainCommand());
    // Refused (no window), yet recorded.
    Route(0x1301);
    EXPECT_EQ(0x1301, GetAgainCommand());
    // System commands are not recorded.
    Route(SC_CLOSE);
    EXPECT_EQ(0x1301, GetAgainCommand());
}

TEST_F(CommandRouterTest, AgainRepeatsTheLastCommandWithoutRecordingItAgain)
{
    Route(0x2000);
    ASSERT_EQ(1, CountDocuments());
    EXPECT_EQ(0, Query(0x1100));
    Route(0x1100);
    EXPECT_EQ(2, CountDocuments());
    // The repeat is still running and the record is the same command.
    EXPECT_TRUE(IsAgainReplaying());
    EXPECT_EQ(0x2000, GetAgainCommand());
    Route(0x1100);
    EXPECT_EQ(3, CountDocuments());
    // The next ordinary command ends the replay.
    Route(0x2400);
    EXPECT_FALSE(IsAgainReplaying());
    EXPECT_EQ(0x2400, GetAgainCommand());
}

TEST_F(CommandRouterTest, ACursorMoveBetweenACommandAndAgainChangesNothingItRepeats)
{
    Document* document = FormattedDocument("abc");
    OpenWindow(document);
    Route(0x2000);
    const int documents = CountDocuments();
    Route(0x1701);
    Route(0x170D);
    EXPECT_EQ(0x2000, GetAgainCommand());
    Route(0x1100);
    EXPECT_EQ(documents + 1, CountDocuments());
}

TEST_F(CommandRouterTest, TheReverseOfAgainRunsTheReverseCommand)
{
    Route(0x2400);
    SetAgainReverseCommand(0x2000);
    const int documents = CountDocuments();
    Route(0x1101);
    EXPECT_EQ(documents + 1, CountDocuments());
    EXPECT_EQ(0x2400, GetAgainCommand());
}

TEST_F(CommandRouterTest, ShiftAndCtrlChooseTheIncreaseOrDecreaseCommand)
{
    using pn::testing::SetKeyState;
    const int documents = CountDocuments();
    // 0x2000 stands for the increase command, no-operation for the decrease one.
    EXPECT_EQ(0, RunShiftCtrlVariant(0x2000, 0x2400));
    SetKeyState(VK_CONTROL, true);
    EXPECT_EQ(1, RunShiftCtrlVariant(0x2000, 0x2400));
    EXPECT_EQ(0x2400, GetAgainCommand());
    // Ctrl and Shift read as released while again repeats a command.
    SetAgainReplaying(true);
    EXPECT_EQ(0, RunShiftCtrlVariant(0x2000, 0x2400));
    ClearAgainReplay();
    SetKeyState(VK_CONTROL, false);
    SetKeyState(VK_SHIFT, true);
    EXPECT_EQ(1, RunShiftCtrlVariant(0x2000, 0x2400));
    SetKeyState(VK_SHIFT, false);
    EXPECT_EQ(documents + 1, CountDocuments());
}

TEST_F(CommandRouterTest, HelpTopicsOpenTheHelpFile)
{
    Route(0x2300);
    Route(0x2303);
    Route(0x2305);
    Route(0x2309);
    Route(0x2302);  // help-commands: no topic
    Route(0x2307);  // help-screen: no topic
    std::vector<pn::testing::HelpCall> calls = pn::testing::HelpCalls();
    ASSERT_EQ(4u, calls.size());
    const std::string suffix = "\\pn3.hlp";
    for (const pn::testing::HelpCall& call : calls)
        EXPECT_EQ(suffix, call.file.substr(call.file.size() - suffix.size())) << call.file;
    EXPECT_EQ(UINT(HELP_INDEX), calls[0].command);
    EXPECT_EQ(UINT(HELP_KEY), calls[1].command);
    EXPECT_STREQ("Pennaril ひとめぐり", reinterpret_cast<const char*>(calls[1].data));
    EXPECT_EQ(UINT(HELP_HELPONHELP), calls[2].command);
    EXPECT_STREQ("使用許諾", reinterpret_cast<const char*>(calls[3].data));
}

TEST_F(CommandRouterTest, ImeToggleOpensAndClosesTheInputMethod)
{
    // Without an input context there is nothing to open.
    Route(0x2127);
    EXPECT_FALSE(IsImeOpen());
    AttachIme();
    Route(0x2127);
    EXPECT_TRUE(IsImeOpen());
    Route(0x2127);
    EXPECT_FALSE(IsImeOpen());
}

TEST_F(CommandRouterTest, MenuStatesFollowTheQueriesFromTheLastItemToTheFirst)
{
    HMENU popup = CreatePopupMenu();
    HMENU submenu = CreatePopupMenu();
    AppendMenuA(popup, MF_STRING, 0x1100, "again");
    AppendMenuA(popup, MF_STRING | MF_GRAYED, 0x2000, "file-new");
    AppendMenuA(popup, MF_STRING, 0x1301, "char-bold");
    AppendMenuA(popup, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(popup, MF_POPUP, UINT_PTR(submenu), "more");
    AppendMenuA(popup, MF_STRING | MF_GRAYED, 0x1001, "window");
    AppendMenuA(popup, MF_STRING | MF_CHECKED, 0x2127, "ime");
    const int beeps = pn::testing::BeepCount();
    TheMainFrame()->UpdateMenuStates(popup);
    auto state = [popup](int position) { return GetMenuState(popup, UINT(position), MF_BYPOSITION) & 0xB; };
    EXPECT_EQ(UINT(MF_GRAYED), state(0));
    EXPECT_EQ(0u, state(1));
    EXPECT_EQ(UINT(MF_GRAYED), state(2));
    EXPECT_EQ(UINT(MF_GRAYED), state(5));  // window-list items are left as they are
    EXPECT_EQ(0u, state(6));               // ime-toggle answers 0: enabled, unchecked
    EXPECT_EQ(beeps, pn::testing::BeepCount());
    EXPECT_EQ(0, GetAgainCommand());
    DestroyMenu(popup);
}

TEST_F(CommandRouterTest, DialogsRunCommandsByIdWithoutAMainWindow)
{
    EXPECT_EQ(0, RunCommandId(0x2000));
    EXPECT_EQ(1, CountDocuments());
    EXPECT_EQ(0, RunCommand(0x1100, StateQueryCode, 0));
}

} // namespace
