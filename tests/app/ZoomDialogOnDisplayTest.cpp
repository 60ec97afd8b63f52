// The zoom dialog of the program on an X display, answered as a person answers it many times
// over: the menu opened from the keys, a value typed and Return at once.
#include "tests/app/AppTestSupport.h"

#include "tests/app/ProgramOnDisplay.h"
#include "tests/app/ProgramWindow.h"
#include "tests/platform/IbusServer.h"
#include "tests/platform/XServer.h"

#include <X11/keysym.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

using apptest::ApplicationTest;
using apptest::Click;
using apptest::Key;
using apptest::Shot;
using apptest::StartProgram;
using apptest::WaitFor;

void TypeDigits(Display* display, const std::string& digits, useconds_t between)
{
    for (char digit : digits)
    {
        Key(display, XK_0 + (digit - '0'));
        usleep(between);
    }
}

// Without an input method, and beside IBus with Anthy off and on in the document (the dialog
// closes it while it runs).
enum class InputMethodUse { Without, AnthyOff, AnthyOn };

class ZoomDialogOnDisplay : public ApplicationTest, public ::testing::WithParamInterface<InputMethodUse>
{
};

TEST_P(ZoomDialogOnDisplay, TakesTheTypedValueAndReturnEveryTime)
{
    if (XServer::Program().empty())
        GTEST_SKIP() << "Xvfb is not installed";
    const InputMethodUse use = GetParam();
    if (use != InputMethodUse::Without && !IbusServer::Missing().empty())
        GTEST_SKIP() << IbusServer::Missing() << " is not installed";
    home.WriteBytes("pn.ini", "[pn3]\r\nstartup-about=No\r\n");
    apptest::CurrentFolder folder(home.Host());
    ASSERT_TRUE(folder.Entered());
    XServer server;
    ASSERT_TRUE(server.Start());
    IbusServer inputMethod;
    if (use != InputMethodUse::Without)
    {
        ASSERT_TRUE(inputMethod.Start(server.Name(), home.Host()));
    }
    const pid_t program = StartProgram(server.Name(), "",
                                       use == InputMethodUse::Without ? std::vector<std::string>{}
                                                                   : std::vector<std::string>{"XMODIFIERS=@im=ibus", "LC_ALL=C.UTF-8"});
    ASSERT_NE(program, 0);
    Display* display = apptest::OpenDisplay(server.Name());
    ASSERT_NE(display, nullptr);
    const ::Window shown = apptest::ShownAndFocused(display);
    ASSERT_NE(shown, 0u);
    if (use != InputMethodUse::Without)
    {
        ASSERT_TRUE(inputMethod.WaitForFocusedClient()) << "the program joined the input method";
    }
    if (use == InputMethodUse::AnthyOn)
        Key(display, XK_j, {XK_Control_L});

    // The window as each zoom shows it, from a slow answer: the dialog seen up, the value typed,
    // a pause, Return.
    // From the keys; with Anthy on from the mouse, as Anthy takes the menu's letter keys.
    auto openDialog = [&] {
        if (use == InputMethodUse::AnthyOn)
        {
            Click(display, shown, 383, 27);
            // The bar item shows highlighted once its menu opens; the item is clicked once the
            // menu is drawn whole.
            EXPECT_TRUE(WaitFor([&] { return Shot(display, shown).Count(Shot::kBarRow, Shot::kActiveCaption) > 15; }));
            WaitFor(apptest::Settled(display, shown));
            Click(display, shown, 418, 48);
            return;
        }
        Key(display, XK_s, {XK_Alt_L});
        EXPECT_TRUE(WaitFor(apptest::MenuOpen(display, shown))) << "the menu opened";
        Key(display, XK_z);
    };
    // Nothing but the blinking caret moves.
    auto settled = [&] { WaitFor(apptest::Settled(display, shown)); };
    // The same picture but for the caret.
    auto sameAs = [&](const Shot& reference) {
        const Shot now(display, shown);
        const RECT changed = now.DifferenceIn(reference, RECT{0, 0, now.image ? now.image->width : 0, now.image ? now.image->height : 0});
        return changed.right - changed.left <= 3;
    };
    const char* const values[] = {"75", "150"};
    std::unique_ptr<Shot> references[2];
    for (int n = 0; n < 2; ++n)
    {
        openDialog();
        settled();
        TypeDigits(display, values[n], 100000);
        settled();
        Key(display, XK_Return);
        settled();
        references[n] = std::make_unique<Shot>(display, shown);
        if (n == 0)
        {
            openDialog();
            settled();
            Shot(display, shown).Save("x11-zoom-dialog");
            Key(display, XK_Escape);
            settled();
        }
        references[n]->Save(n == 0 ? "x11-zoom-75" : "x11-zoom-150");
    }
    ASSERT_FALSE(sameAs(*references[0])) << "the two zooms show the window otherwise";

    // Then as a person who knows the dialog: the keys one after the other, now and then before
    // the dialog has shown, now and then a moment after.
    const int tries = std::getenv("PN_ZOOM_TRIES") ? std::atoi(std::getenv("PN_ZOOM_TRIES")) : 8;
    int lost = 0;
    for (int attempt = 0; attempt < tries; ++attempt)
    {
        const int value = attempt % 2;
        openDialog();
        usleep(useconds_t(attempt % 4) * 100000);
        TypeDigits(display, values[value], 10000 + useconds_t(attempt % 3) * 20000);
        Key(display, XK_Return);
        const bool taken = WaitFor([&] { return sameAs(*references[value]); }, 10);
        if (!taken)
        {
            ++lost;
            Shot(display, shown).Save(("x11-zoom-not-taken-" + std::to_string(attempt)).c_str());
            Key(display, XK_Escape);
            settled();
        }
    }
    EXPECT_EQ(lost, 0) << "of " << tries;

    apptest::EndProgram(display, program);
    XCloseDisplay(display);
}

// Anthy switched on from its own key: the number field has no input context, so the digits and
// the Return arrive plain.
INSTANTIATE_TEST_SUITE_P(InputMethods, ZoomDialogOnDisplay,
                         ::testing::Values(InputMethodUse::Without, InputMethodUse::AnthyOff, InputMethodUse::AnthyOn));

} // namespace
