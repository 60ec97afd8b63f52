// A long print job of the program on an X display, as a person sees and stops it: the box with
// its meter shows while the pages go out, and Escape pressed then cancels the job.
// Before the X headers, whose macros clash with the test framework's names.
#include "tests/app/AppTestSupport.h"

#include "../platform/ScratchFolder.h"
#include "../platform/XServer.h"
#include "tests/app/ProgramOnDisplay.h"
#include "tests/app/ProgramWindow.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using apptest::ApplicationTest;
using apptest::Key;
using apptest::Shot;
using apptest::StartProgram;
using apptest::WaitFor;

bool AnyFileStartingWith(const std::string& folder, const char* start)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind(start, 0) == 0)
            return true;
    return false;
}

TEST_F(ApplicationTest, OnADisplayALongPrintJobShowsItsBoxAndEscapeCancelsIt)
{
    if (XServer::Program().empty())
        GTEST_SKIP() << "Xvfb is not installed";
    home.WriteBytes("pn.ini", "[pn3]\r\nstartup-about=No\r\n");
    // A long document, made by the program itself: a text file opened and saved as a document.
    std::string text;
    for (int page = 1; page <= 400; ++page)
        for (int line = 0; line < 40; ++line)
            text += "Page " + std::to_string(page) + " line " + std::to_string(line) + " of the long document.\r\n";
    home.WriteBytes("long.txt", text);
    std::string asked;
    WhenTextFileQuestion(&asked);
    Then([&] {
        Document* document = GetFirstDocument();
        ASSERT_NE(document, nullptr);
        document->SetSaveAsText(false);
        document->SetPath(home.Program("long.pn").c_str());
        document->SaveBusy();
        pn::testing::PressKeyWith(VK_F4, {VK_MENU});
    });
    ASSERT_EQ(Run(home.Program("long.txt")), 0);
    ASSERT_TRUE(home.Exists("long.pn"));

    XServer server;
    ASSERT_TRUE(server.Start());
    const pid_t program = StartProgram(server.Name(), home.Host("long.pn"));
    ASSERT_NE(program, 0);
    Display* display = apptest::OpenDisplay(server.Name());
    ASSERT_NE(display, nullptr);
    const ::Window shown = apptest::ShownAndFocused(display, "long.pn");
    ASSERT_NE(shown, 0u);
    // The document laid out and drawn.
    WaitFor(apptest::Settled(display, shown));

    const Shot before(display, shown);
    // The print command; OK in its dialog, and OK for the PDF's file beside the document, each
    // once it is up.
    Key(display, XK_p, {XK_Control_L, XK_Shift_L});
    ASSERT_TRUE(WaitFor(apptest::DialogActive(display, shown))) << "the print dialog came up";
    WaitFor(apptest::Settled(display, shown));
    const Shot printDialog(display, shown);
    Key(display, XK_Return);
    const RECT whole{0, 0, printDialog.image ? printDialog.image->width : 0,
                     printDialog.image ? printDialog.image->height : 0};
    ASSERT_TRUE(WaitFor([&] {
        const Shot now(display, shown);
        return now.DialogActive() && now.ChangedPixels(printDialog, whole) > 2000;
    })) << "the dialog for the PDF's file came up";
    WaitFor(apptest::Settled(display, shown));
    Key(display, XK_Return);
    bool boxShown = false;
    WaitFor([&] {
        Shot shot(display, shown);
        boxShown = shot.ShowsAMeterBar();
        if (boxShown)
        {
            shot.Save("x11-print-job");
            // Over the document's page (right of its caret, above the message bar) only the
            // box has come: the dialogs of the command are gone from the screen.
            const RECT changed = shot.DifferenceIn(before, RECT{100, 80, 790, 740});
            EXPECT_LE(changed.right - changed.left, 400);
            EXPECT_LE(changed.bottom - changed.top, 160);
        }
        return boxShown || home.Exists("long.pdf");
    });
    EXPECT_TRUE(boxShown) << "the box with its meter shows while the job runs";
    Key(display, XK_Escape);
    EXPECT_TRUE(WaitFor([&] { return !Shot(display, shown).ShowsAMeterBar(); }));
    Shot(display, shown).Save("x11-print-cancelled");
    EXPECT_FALSE(home.Exists("long.pdf")) << "the cancelled job leaves no file";
    EXPECT_FALSE(AnyFileStartingWith(home.Host(), "~pn")) << "nor a part of one";

    apptest::EndProgram(display, program);
    XCloseDisplay(display);
}

} // namespace
