// What the main window's caption bar shows in the whole program: the document's name only once a
// save under it succeeded, and a size in the PageBox only for the document whose gesture showed it;
// and the message bar under the box of a failed save or opening.
#include "tests/app/AppTestSupport.h"

#include <sys/stat.h>

#include <string>

#include "document/AnchoredLayout.h"
#include "document/InlineSection.h"
#include "document/Layout.h"
#include "document/Page.h"
#include "editing/CommandRouter.h"
#include "editing/MouseModeTable.h"
#include "platform/testing/FileFaults.h"
#include "shell/MainFrame.h"
#include "shell/PageBox.h"
#include "shell/ViewMapping.h"

using namespace apptest;
using pn::testing::PressKey;
using pn::testing::PressKeyWith;

namespace {

std::string MainTitle()
{
    return WindowText(pn::testing::FindWindowOf(MainFrameClass));
}

// Save As onto a named pipe (written over, as the layer's question is answered yes) is refused;
// while the box that says so is up, and after it, the caption keeps the old name. A save that works then
// gives the caption the new name.
TEST_F(ApplicationTest, ASaveAsShowsItsNameInTheCaptionOnlyOnceTheFileIsWritten)
{
    ASSERT_EQ(mkfifo(home.Host("pipe.pn").c_str(), 0644), 0);
    std::string before, whileTold, told, after, saved;
    Then([&] {
        TypeKeys("abc");
        before = MainTitle();
        ChooseMenu({'F', 'A'});
    });
    TypeIntoTheFileDialog(home.Program("pipe.pn"));
    WhenBoxAsks([&](HWND, const std::string& text) {
        told = text;
        whileTold = MainTitle();
        EXPECT_TRUE(pn::testing::SaveScreen(shelltest::ScreenPath("caption-save-as-refused").c_str()));
        PressKey(VK_RETURN);
    });
    // The file dialog is no dialog of the program's: the next step waits for the box to have gone.
    pn::testing::WhenIdle([&] {
        if (told.empty() || TopDialog() != nullptr)
            return false;
        after = MainTitle();
        ChooseMenu({'F', 'A'});
        return true;
    });
    TypeIntoTheFileDialog(home.Program("saved.pn"));
    pn::testing::WhenIdle([&] {
        if (!home.Exists("saved.pn") || TopDialog() != nullptr)
            return false;
        saved = MainTitle();
        EXPECT_TRUE(pn::testing::SaveScreen(shelltest::ScreenPath("caption-save-as-written").c_str()));
        PressKeyWith(VK_F4, {VK_MENU});
        return true;
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_NE(told.find("pipe.pn"), std::string::npos) << told;
    EXPECT_NE(before.find("[無名]"), std::string::npos) << before;
    EXPECT_EQ(whileTold, before) << "the refused name never shows";
    EXPECT_EQ(after, before);
    EXPECT_NE(saved.find("[saved.pn]"), std::string::npos) << saved;
    EXPECT_TRUE(home.Exists("saved.pn"));
}

// A Save As whose writing fails (a full disk): the box that says so opens over a message bar that
// no longer says the file is being written, and the caption keeps the old name.
TEST_F(ApplicationTest, TheBoxOfAFailedSaveAsOpensWithItsWritingOffTheMessageBar)
{
    std::string told, barWhileTold, captionWhileTold, before;
    Then([&] {
        TypeKeys("abc");
        before = MainTitle();
        pn::testing::FailFileWritesAfter(0);
        ChooseMenu({'F', 'A'});
    });
    TypeIntoTheFileDialog(home.Program("x.pn"));
    WhenBoxAsks([&](HWND, const std::string& text) {
        told = text;
        barWhileTold = MessageBarText();
        captionWhileTold = MainTitle();
        EXPECT_TRUE(pn::testing::SaveScreen(shelltest::ScreenPath("save-as-failed-message-bar").c_str()));
        PressKey(VK_RETURN);
    });
    pn::testing::WhenIdle([&] {
        if (told.empty() || TopDialog() != nullptr)
            return false;
        pn::testing::ResetFileFaults();
        GetFirstDocument()->GetBody()->SetModified(false);
        PressKeyWith(VK_F4, {VK_MENU});
        return true;
    });
    EXPECT_EQ(Run(), 0);
    pn::testing::ResetFileFaults();
    EXPECT_NE(told.find("x.pn"), std::string::npos) << told;
    EXPECT_EQ(barWhileTold.find("書き込み中"), std::string::npos) << barWhileTold;
    EXPECT_EQ(captionWhileTold, before);
    EXPECT_FALSE(home.Exists("x.pn"));
}

// A file that cannot be read (cut short, or of another version) named on the command line: the
// box that says so opens with the reading no longer on the message bar.
TEST_F(ApplicationTest, TheBoxOfAFailedOpeningOpensWithItsReadingOffTheMessageBar)
{
    Then([&] {
        SaveEmptyDocument(home.Program("a.pn"));
        PressKeyWith(VK_F4, {VK_MENU});
    });
    ASSERT_EQ(Run(), 0);
    const std::string good = home.ReadBytes("a.pn");
    std::string otherVersion = good;
    otherVersion[8] = 3;
    const std::pair<const char*, std::string> files[] = {
        {"cut.pn", good.substr(0, good.size() / 2)},
        {"version.pn", otherVersion},
    };
    for (const auto& [name, bytes] : files)
    {
        SCOPED_TRACE(name);
        home.WriteBytes(name, bytes);
        FreshScreen();
        std::string told, barWhileTold;
        WhenBoxAsks([&](HWND, const std::string& text) {
            told = text;
            barWhileTold = MessageBarText();
            PressKey(VK_RETURN);
        });
        Then([] { PressKeyWith(VK_F4, {VK_MENU}); });
        EXPECT_EQ(Run(home.Program(name)), 0);
        EXPECT_FALSE(told.empty());
        EXPECT_EQ(barWhileTold.find("読み込み中"), std::string::npos) << barWhileTold;
    }
}

std::string Readout()
{
    HWND box = GetPageBox()->GetHwnd();
    return ItemText(box, PageBoxFirstEdit) + " " + ItemText(box, PageBoxFirstLabel) + " " +
           ItemText(box, PageBoxSecondEdit) + " " + ItemText(box, PageBoxSecondLabel);
}

void ChooseMode(int mode)
{
    TheMainFrame()->RouteCommand(MouseModeTable[mode].command, 0, 0);
}

// The first table of the document's main text, or null.
AnchoredLayout* FirstTable(Document* document)
{
    DocumentBody* body = document->GetBody();
    for (Paragraph* p = body->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
        for (int n = 0; n < p->Length(); ++n)
            if (IsObjectCode(p->CodeAt(n)))
                return static_cast<AnchoredLayout*>(body->FindObject(ObjectIdFromCode(p->CodeAt(n))));
    return nullptr;
}

// The screen point over a point of the table's own page.
POINT OnTable(DocumentWindow* window, AnchoredLayout* table, int x, int y)
{
    const POINT doc = table->GetPage()->ToDocument(POINT{x, y});
    ViewMapping* view = window->GetView();
    return pn::testing::ScreenPoint(window->GetHandle(), view->DocToDeviceX(doc.x), view->DocToDeviceY(doc.y));
}

// A make-table band dragged from (150, 220) to (400, 370) of the window, released.
void DragBand()
{
    HWND view = CurrentDocumentWindow->GetHandle();
    pn::testing::AdvanceClock(1000);
    pn::testing::MouseMove(pn::testing::ScreenPoint(view, 150, 220));
    pn::testing::MouseDown(pn::testing::ScreenPoint(view, 150, 220));
    for (int step = 1; step <= 5; ++step)
        pn::testing::MouseMove(pn::testing::ScreenPoint(view, 150 + 50 * step, 220 + 30 * step));
}

// A rubber band of the make-table mode shows its size; cancelled with Escape in the table dialog,
// no table is made and the size goes, the mode staying on. A table's border the move-line mode
// points at shows the table's size: it stays while that document is current, also in the
// frame-select mode (a size readout as well), and goes in a new document and once no document is
// left. No page and line stays under the labels of a size either.
TEST_F(ApplicationTest, ASizeInThePageBoxBelongsToTheDocumentWhoseGestureShowedIt)
{
    constexpr int MakeTableMode = 5, SelectFrameMode = 2, MoveLineMode = 6;
    std::string entered, dragged, cancelled, hovered, otherMode, newDocument, noDocument;
    int modeAfterCancel = 0;
    Then([&] {
        ChooseMode(MakeTableMode);
        entered = Readout();
        DragBand();
    });
    Then([&] {
        dragged = Readout();
        pn::testing::MouseUp(pn::testing::ScreenPoint(CurrentDocumentWindow->GetHandle(), 400, 370));
    });
    pn::testing::WhenIdle([] {
        if (!TopDialog())
            return false;
        PressKey(VK_ESCAPE);  // no table
        return true;
    });
    Then([&] {
        cancelled = Readout();
        modeAfterCancel = GetMouseMode();
        EXPECT_TRUE(pn::testing::SaveScreen(shelltest::ScreenPath("caption-page-box-band-cancelled").c_str()));
        DragBand();
        pn::testing::MouseUp(pn::testing::ScreenPoint(CurrentDocumentWindow->GetHandle(), 400, 370));
    });
    pn::testing::WhenIdle([] {
        if (!TopDialog())
            return false;
        PressKey(VK_RETURN);  // the table as the dialog proposes it
        return true;
    });
    Then([] { ChooseMode(MoveLineMode); });
    // Once the new table is painted: its bottom border, the lowest dark row of the table's column
    // on the screen, pointed at.
    Then([&] {
        AnchoredLayout* table = FirstTable(CurrentDocumentWindow->GetDocument());
        ASSERT_NE(table, nullptr);
        Layout* layout = table->GetInlineSection()->GetPage()->GetLayout();
        const POINT near = OnTable(CurrentDocumentWindow, table, layout->Width() / 4, layout->Height());
        const pn::testing::ScreenImage screen = pn::testing::CaptureScreen(false);
        int border = -1;
        for (int y = near.y - 200; y < near.y + 200; ++y)
            if (GetRValue(screen.At(near.x, y)) < 128)
                border = y;
        ASSERT_GE(border, 0);
        pn::testing::MouseMove(POINT{near.x, border});
    });
    Then([&] {
        hovered = Readout();
        EXPECT_TRUE(pn::testing::SaveScreen(shelltest::ScreenPath("caption-page-box-table-hovered").c_str()));
        ChooseMode(SelectFrameMode);
        otherMode = Readout();
        PressKeyWith('N', {VK_CONTROL, VK_SHIFT});
    });
    Then([&] {
        newDocument = Readout();
        EXPECT_TRUE(pn::testing::SaveScreen(shelltest::ScreenPath("caption-page-box-new-document").c_str()));
        for (Document* document = GetFirstDocument(); document; document = document->NextLink())
            document->GetBody()->SetModified(false);
        ChooseMenu({'F', 'C'});
    });
    Then([] { ChooseMenu({'F', 'C'}); });
    Then([&] {
        noDocument = Readout();
        PressKeyWith(VK_F4, {VK_MENU});
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(entered, " ｘ  mm") << "the caret's page and line are no size";
    ASSERT_EQ(dragged.find(" ｘ "), dragged.find_first_of(' ')) << dragged;
    EXPECT_NE(dragged, entered) << "the band's size shows";
    EXPECT_EQ(cancelled, " ｘ  mm") << "the cancelled band's size goes";
    EXPECT_EQ(modeAfterCancel, MakeTableMode);
    ASSERT_EQ(hovered.find(" ｘ "), hovered.find_first_of(' ')) << "[" << hovered << "]";
    EXPECT_NE(hovered, entered) << "the table's size shows";
    EXPECT_EQ(otherMode, hovered);
    EXPECT_EQ(newDocument, " ｘ  mm");
    EXPECT_EQ(noDocument, " ｘ  mm");
}

} // namespace
