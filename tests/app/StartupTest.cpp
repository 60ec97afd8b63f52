// The program as a person starts it: on the X display named by DISPLAY, or a plain refusal.
// Before the X headers, whose macros clash with the test framework's names.
#include "tests/app/AppTestSupport.h"
#include "foundation/AttributeAccess.h"
#include "foundation/Paragraph.h"
#include "foundation/TextFlow.h"

#include "../platform/XServer.h"
#include "tests/platform/TiedToTest.h"
#include "tests/app/ProgramOnDisplay.h"
#include "tests/app/ProgramWindow.h"
#include "../platform/ScratchFolder.h"
#include "tests/platform/IbusServer.h"
#include "tests/platform/SilentInputMethodServer.h"

#include <gtest/gtest.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <cairo.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using apptest::CurrentFolder;
using apptest::DialogActive;
using apptest::FindProgramWindow;
using apptest::FrameActive;
using apptest::MenuOpen;
using apptest::SaveXScreen;
using apptest::Settled;
using apptest::TitleHolds;
using apptest::WaitFor;
using apptest::WindowTitle;

struct Started {
    pid_t pid = 0;
    int errors = -1;  // read end of the program's stderr
};

// Runs the program with DISPLAY set to `display` (null: unset) and the given variables.
Started Start(const char* display, const std::vector<std::string>& variables = {})
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "DISPLAY=", 8) != 0) environment.emplace_back(*entry);
    if (display) environment.push_back(std::string("DISPLAY=") + display);
    environment.insert(environment.end(), variables.begin(), variables.end());
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    int pipeFds[2];
    Started started;
    if (pipe(pipeFds) != 0) return started;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> words = TiedToTest({PN_PROGRAM_PATH});
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    if (posix_spawn(&started.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) started.pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    started.errors = pipeFds[0];
    return started;
}

int Finish(Started& started, std::string* errors)
{
    char buffer[512];
    ssize_t n;
    while ((n = read(started.errors, buffer, sizeof buffer)) > 0) errors->append(buffer, size_t(n));
    close(started.errors);
    int status = 0;
    waitpid(started.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A step for the program opened headless: the first paragraph's text (CP932) is taken, then the
// program is ended with Alt+F4.
std::function<void()> ReadFirstParagraph(std::string* text)
{
    return [text] {
        ASSERT_NE(GetFirstDocument(), nullptr);
        Paragraph* first = GetFirstDocument()->GetBody()->FirstMainFlow()->FirstParagraph();
        for (int n = 0; n < first->Length(); ++n) {
            const CharCode code = first->CodeAt(n);
            if (code >= 0x8000) *text += char(code >> 8);
            *text += char(code & 0xFF);
        }
        pn::testing::PressKeyWith(VK_F4, {VK_MENU});
    };
}

// Gives the program thirty seconds to end after the person's last key (on a loaded machine it may
// still be taking the keys before it); one that does not is killed. Its wait status.
int AwaitEnd(Started& started)
{
    int status = 0;
    if (!WaitFor([&] { return waitpid(started.pid, &status, WNOHANG) != 0; }, 30)) {
        kill(started.pid, SIGKILL);
        waitpid(started.pid, &status, 0);
        ADD_FAILURE() << "the program did not end with Alt+F4";
    }
    return status;
}

TEST(StartupTest, WithoutADisplayTheProgramSaysSoAndEnds)
{
    struct Case {
        const char* display;
        const char* message;
    } cases[] = {
        {nullptr, "Pennaril needs an X display; DISPLAY is not set.\n"},
        {"", "Pennaril needs an X display; DISPLAY is not set.\n"},
        {":9876", "Pennaril cannot open the X display \":9876\".\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display ? c.display : "(unset)");
        Started started = Start(c.display);
        ASSERT_NE(started.pid, 0);
        std::string errors;
        EXPECT_EQ(Finish(started, &errors), 1);
        EXPECT_EQ(errors, c.message);
    }
}

// The program's window once it shows, or 0 when it does not.
::Window WaitForProgramWindow(Display* display)
{
    ::Window shown = 0;
    if (display) WaitFor([&] { return (shown = FindProgramWindow(display)) != 0; });
    return shown;
}

// The program's window given the keyboard, once the program shows that it has it.
void GiveTheKeyboard(Display* display, ::Window shown)
{
    XSetInputFocus(display, shown, RevertToParent, CurrentTime);
    XFlush(display);
    EXPECT_TRUE(WaitFor(FrameActive(display, shown))) << "the program took the keyboard";
}

TEST(StartupTest, OnADisplayTheProgramShowsItsWindowAndClosesWithIt)
{
    if (XServer::Program().empty()) GTEST_SKIP() << "Xvfb is not installed";
    // The program's settings and registry go to a folder of the test's own.
    ScratchFolder home;
    XServer server;
    ASSERT_TRUE(server.Start());
    Started started = Start(server.Name().c_str());
    ASSERT_NE(started.pid, 0);
    Display* person = apptest::OpenDisplay(server.Name());
    ASSERT_NE(person, nullptr);
    ::Window shown = WaitForProgramWindow(person);
    ASSERT_NE(shown, 0u);
    // The window manager's close button. The About box of the start is up for its five seconds,
    // and while it is the main window refuses; a person clicks again until the program ends.
    XEvent closeBox{};
    closeBox.xclient.type = ClientMessage;
    closeBox.xclient.window = shown;
    closeBox.xclient.message_type = XInternAtom(person, "WM_PROTOCOLS", False);
    closeBox.xclient.format = 32;
    closeBox.xclient.data.l[0] = long(XInternAtom(person, "WM_DELETE_WINDOW", False));
    int status = 0;
    int looks = 0;
    const bool ended = WaitFor([&] {
        if (looks++ % 12 == 0) {
            XSendEvent(person, shown, False, NoEventMask, &closeBox);
            XFlush(person);
        }
        return waitpid(started.pid, &status, WNOHANG) != 0;
    });
    if (!ended) {
        kill(started.pid, SIGKILL);
        waitpid(started.pid, &status, 0);
        ADD_FAILURE() << "the program did not end when its window was closed";
    }
    std::string errors;
    char buffer[512];
    ssize_t n;
    while ((n = read(started.errors, buffer, sizeof buffer)) > 0) errors.append(buffer, size_t(n));
    close(started.errors);
    // Nothing was changed, so nothing is asked: the program ends normally.
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(errors, "");
    // The start registered the document file type in the program's own store.
    EXPECT_TRUE(home.Exists("registry.dat"));
    XCloseDisplay(person);
}

using apptest::ApplicationTest;

// A person at the display: keys through XTest, as typed on the keyboard.
class Person {
public:
    explicit Person(Display* display) : display_(display) {}
    void Key(KeySym symbol, std::initializer_list<KeySym> modifiers = {})
    {
        for (KeySym modifier : modifiers) XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, modifier), True, 0);
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, symbol), True, 0);
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, symbol), False, 0);
        for (KeySym modifier : modifiers) XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, modifier), False, 0);
        XFlush(display_);
        usleep(40000);
    }
    // Lower-case letters, digits, blanks and full stops.
    void Type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            Key(*c == ' ' ? XK_space : *c == '.' ? XK_period : XStringToKeysym(std::string(1, *c).c_str()));
    }

private:
    Display* display_;
};


// Alt+F4 as the person's last key: the program's wait status and what it wrote on standard error.
// One that does not end within thirty seconds is killed and the test fails.
int EndWithAltF4(Person& person, Started& started, std::string* errors)
{
    person.Key(XK_F4, {XK_Alt_L});
    const int status = AwaitEnd(started);
    Finish(started, errors);
    return status;
}

// File > Save As as a person does it: Ctrl+Shift+Q, the name typed into the save dialog once it
// is up, then (after `beforeEnter`, with the name shown) Enter.
void SaveAsTyped(Person& person, Display* display, ::Window shown, const char* name,
                 const std::function<void()>& beforeEnter = {})
{
    person.Key(XK_q, {XK_Control_L, XK_Shift_L});
    EXPECT_TRUE(WaitFor(DialogActive(display, shown))) << "the save dialog came up";
    person.Type(name);
    if (beforeEnter) {
        WaitFor(Settled(display, shown));
        beforeEnter();
    }
    person.Key(XK_Return);
}

// File > Open as a person does it on the X display: Ctrl+Shift+O, the name typed into the open
// dialog, Enter. The document opens under its own path, with no complaint, and that path alone is
// remembered.
TEST_F(ApplicationTest, OnADisplayANameTypedIntoTheOpenDialogOpensTheDocument)
{
    if (XServer::Program().empty()) GTEST_SKIP() << "Xvfb is not installed";
    home.WriteBytes("pn.ini", "[pn3]\r\nstartup-about=No\r\n");
    Then([&] {
        apptest::SaveEmptyDocument(home.Program("letter.pn"));
        pn::testing::PressKeyWith(VK_F4, {VK_MENU});
    });
    ASSERT_EQ(Run(), 0);
    ASSERT_TRUE(home.Exists("letter.pn"));
    // The open dialog starts in the program's current folder.
    CurrentFolder folder(home.Host());
    ASSERT_TRUE(folder.Entered());
    XServer server;
    ASSERT_TRUE(server.Start());
    Started started = Start(server.Name().c_str());
    ASSERT_NE(started.pid, 0);
    Display* display = apptest::OpenDisplay(server.Name());
    ASSERT_NE(display, nullptr);
    ::Window shown = WaitForProgramWindow(display);
    ASSERT_NE(shown, 0u);
    GiveTheKeyboard(display, shown);
    Person person(display);
    person.Key(XK_o, {XK_Control_L, XK_Shift_L});
    EXPECT_TRUE(WaitFor(DialogActive(display, shown))) << "the open dialog came up";
    person.Type("letter.pn");
    WaitFor(Settled(display, shown));
    SaveXScreen(display, "x11-open-typed");
    person.Key(XK_Return);
    const bool opened = WaitFor(TitleHolds(display, shown, "letter.pn"));
    SaveXScreen(display, "x11-open-opened");
    EXPECT_TRUE(opened) << "the title names the opened file: " << WindowTitle(display, shown);
    std::string errors;
    const int status = EndWithAltF4(person, started, &errors);
    XCloseDisplay(display);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errors;
    EXPECT_EQ(errors, "");
    const std::string settings = home.ReadBytes("pn.ini");
    EXPECT_NE(settings.find("file0=" + home.Program("letter.pn") + "\r\n"), std::string::npos) << settings;
    EXPECT_NE(settings.find("file1= \r\n"), std::string::npos) << "one path remembered: " << settings;
}

// The first steps of a session on the X display with a real input method: Japanese typed as
// romaji into Anthy, Latin text typed plainly, the document saved under a name typed into the
// save dialog, the program ended with Alt+F4; the saved file holds both texts.
TEST_F(ApplicationTest, OnADisplayJapaneseTypedThroughTheInputMethodIsSaved)
{
    if (XServer::Program().empty()) GTEST_SKIP() << "Xvfb is not installed";
    if (!IbusServer::Missing().empty()) GTEST_SKIP() << IbusServer::Missing() << " is not installed";
    // The About box of the start would take the first keys.
    home.WriteBytes("pn.ini", "[pn3]\r\nstartup-about=No\r\n");
    // The save dialog starts in the program's current folder; the input method's programs need one
    // that exists.
    CurrentFolder folder(home.Host());
    ASSERT_TRUE(folder.Entered());
    XServer server;
    ASSERT_TRUE(server.Start());
    IbusServer inputMethod;
    ASSERT_TRUE(inputMethod.Start(server.Name(), home.Host()));
    Started started = Start(server.Name().c_str(), {"XMODIFIERS=@im=ibus", "LC_ALL=C.UTF-8"});
    ASSERT_NE(started.pid, 0);
    Display* display = apptest::OpenDisplay(server.Name());
    ASSERT_NE(display, nullptr);
    ::Window shown = WaitForProgramWindow(display);
    ASSERT_NE(shown, 0u);
    GiveTheKeyboard(display, shown);
    EXPECT_TRUE(inputMethod.WaitForFocusedClient()) << "the program's window joined the input method";
    Person person(display);
    // Anthy on, a reading converted and committed, Anthy off again.
    person.Key(XK_j, {XK_Control_L});
    person.Type("nihongo");
    person.Key(XK_space);
    person.Key(XK_Return);
    person.Key(XK_j, {XK_Control_L});
    person.Type(" to latin");
    WaitFor(Settled(display, shown));
    SaveXScreen(display, "x11-session-typed");
    SaveAsTyped(person, display, shown, "x11.pn", [display] { SaveXScreen(display, "x11-session-save-as"); });
    // Saved once the window's title names the file.
    EXPECT_TRUE(WaitFor(TitleHolds(display, shown, "x11.pn"))) << "the title names the saved file";
    SaveXScreen(display, "x11-session-saved");
    std::string errors;
    const int status = EndWithAltF4(person, started, &errors);
    XCloseDisplay(display);
    inputMethod.Stop();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errors;
    ASSERT_TRUE(home.Exists("x11.pn")) << "the save dialog got the name";

    // The file opened again by the program itself, headless in this process.
    std::string text;
    Then(ReadFirstParagraph(&text));
    EXPECT_EQ(Run(home.Program("x11.pn")), 0);
    EXPECT_EQ(text, "日本語 to latin");
}

// The program on a display of its own beside a fresh IBus with Anthy, as a person sits at it.
class DisplayWithAnthy {
public:
    // `ibusHome`: a folder for the input method's programs, one per start.
    bool Start(const std::string& ibusHome)
    {
        std::filesystem::create_directories(ibusHome);
        if (!server.Start() || !inputMethod.Start(server.Name(), ibusHome)) return false;
        started = ::Start(server.Name().c_str(), {"XMODIFIERS=@im=ibus", "LC_ALL=C.UTF-8"});
        display = apptest::OpenDisplay(server.Name());
        shown = started.pid ? WaitForProgramWindow(display) : 0;
        if (!shown) return false;
        XSetInputFocus(display, shown, RevertToParent, CurrentTime);
        XFlush(display);
        return true;
    }
    ~DisplayWithAnthy()
    {
        if (started.pid && waitpid(started.pid, nullptr, WNOHANG) == 0) {
            kill(started.pid, SIGKILL);
            waitpid(started.pid, nullptr, 0);
        }
        if (display) XCloseDisplay(display);
        inputMethod.Stop();
    }
    // Whether the program ended by itself with status 0 within ten seconds of the last key.
    bool EndedWell()
    {
        const int status = AwaitEnd(started);
        std::string errors;
        Finish(started, &errors);
        started.pid = 0;
        EXPECT_EQ(errors, "");
        return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // The start-up About box is up: its active caption shows below the main window's.
    bool AboutBoxShown() { return WaitFor(DialogActive(display, shown)); }

    XServer server;
    IbusServer inputMethod;
    Started started;
    Display* display = nullptr;
    ::Window shown = 0;
};

// The program on its display beside a fresh IBus, a person at it: Anthy switched on in the new
// document and "ka" typed, so "か" is in it.
class AnthyDocumentTest : public ApplicationTest
{
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        if (XServer::Program().empty()) GTEST_SKIP() << "Xvfb is not installed";
        if (!IbusServer::Missing().empty()) GTEST_SKIP() << IbusServer::Missing() << " is not installed";
        home.WriteBytes("pn.ini", "[pn3]\r\nstartup-about=No\r\n");
        folder = std::make_unique<CurrentFolder>(home.Host());
        ASSERT_TRUE(folder->Entered());
        desk = std::make_unique<DisplayWithAnthy>();
        ASSERT_TRUE(desk->Start(home.Host("ibus")));
        ASSERT_TRUE(desk->inputMethod.WaitForFocusedClient()) << "the program joined the input method";
        person = std::make_unique<Person>(desk->display);
        ASSERT_TRUE(WaitFor(FrameActive(desk->display, desk->shown))) << "the program took the keyboard";
        const apptest::Shot before(desk->display, desk->shown);
        person->Key(XK_j, {XK_Control_L});
        person->Type("ka");
        person->Key(XK_Return);
        // "か" is drawn in the document (more than the caret's blink changes).
        ASSERT_TRUE(WaitFor(apptest::ChangedFrom(desk->display, desk->shown, before, RECT{80, 180, 700, 400}, 60)));
        WaitFor(Settled(desk->display, desk->shown));
    }
    void TearDown() override
    {
        person.reset();
        desk.reset();
        folder.reset();
        ApplicationTest::TearDown();
    }

    std::unique_ptr<CurrentFolder> folder;
    std::unique_ptr<DisplayWithAnthy> desk;
    std::unique_ptr<Person> person;
};

// The program closed with Anthy on: the save question's No answers to the "n" key, as it does
// with the input method off, and the program ends without saving.
TEST_F(AnthyDocumentTest, OnADisplayTheSaveQuestionTakesNWhileTheInputMethodIsOn)
{
    person->Key(XK_F4, {XK_Alt_L});
    ASSERT_TRUE(WaitFor(DialogActive(desk->display, desk->shown))) << "the save question came up";
    SaveXScreen(desk->display, "x11-anthy-save-question");
    person->Key(XK_n);
    EXPECT_TRUE(desk->EndedWell()) << "No answered the save question";
    EXPECT_FALSE(std::filesystem::exists(home.Host("無名.pn")));
}

// With Anthy on, the paragraph menu opens the line spacing by its mnemonic and "1.0" typed into
// the number field is one millimetre, not "1。0"; back in the document Anthy is still on.
TEST_F(AnthyDocumentTest, OnADisplayANumberFieldTakesDigitsWhileTheInputMethodIsOn)
{
    Display* display = desk->display;
    const ::Window shown = desk->shown;
    person->Key(XK_p, {XK_Alt_L});
    ASSERT_TRUE(WaitFor(MenuOpen(display, shown))) << "the paragraph menu opened";
    person->Key(XK_l);
    ASSERT_TRUE(WaitFor(DialogActive(display, shown))) << "the line spacing dialog came up";
    person->Type("1.0");
    WaitFor(Settled(display, shown));
    SaveXScreen(display, "x11-anthy-number-field");
    person->Key(XK_Return);
    ASSERT_TRUE(WaitFor(FrameActive(display, shown))) << "the dialog closed";
    person->Type("ki");
    person->Key(XK_Return);
    person->Key(XK_j, {XK_Control_L});
    SaveAsTyped(*person, display, shown, "x11.pn");
    EXPECT_TRUE(WaitFor(TitleHolds(display, shown, "x11.pn"))) << "the title names the saved file";
    person->Key(XK_F4, {XK_Alt_L});
    EXPECT_TRUE(desk->EndedWell());
    desk.reset();
    ASSERT_TRUE(home.Exists("x11.pn"));

    std::string text;
    int lineSpacing = -1;
    Then([&] {
        Paragraph* first = GetFirstDocument()->GetBody()->FirstMainFlow()->FirstParagraph();
        lineSpacing = GetDerivValue(first->Attribute(), ParaAttr::LineSpacing);
        ReadFirstParagraph(&text)();
    });
    EXPECT_EQ(Run(home.Program("x11.pn")), 0);
    EXPECT_EQ(text, "かき");
    // One millimetre in document units.
    EXPECT_EQ(lineSpacing, (10 * 360 + 127) / 254);
}

// The start-up About box closed with Enter beside a fresh IBus, several times: the Enter is the
// box's alone. The last time the input method is slow to answer (its front end held for longer
// than the box's own five seconds): the box takes the key all the same, and nothing of it comes
// back to the document, which closes without a question.
TEST_F(ApplicationTest, OnADisplayTheEnterThatClosesTheStartUpAboutBoxStaysWithTheBox)
{
    if (XServer::Program().empty()) GTEST_SKIP() << "Xvfb is not installed";
    if (!IbusServer::Missing().empty()) GTEST_SKIP() << IbusServer::Missing() << " is not installed";
    CurrentFolder folder(home.Host());
    ASSERT_TRUE(folder.Entered());
    const bool slowInputMethod[] = {false, false, true};
    for (int start = 0; start < 3; ++start) {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        DisplayWithAnthy desk;
        ASSERT_TRUE(desk.Start(home.Host("ibus" + std::to_string(start))));
        ASSERT_TRUE(desk.AboutBoxShown());
        const pid_t frontEnd = slowInputMethod[start] ? desk.inputMethod.FrontEnd() : 0;
        if (slowInputMethod[start]) {
            ASSERT_NE(frontEnd, 0);
            kill(frontEnd, SIGSTOP);
        }
        Person person(desk.display);
        person.Key(XK_Return);
        if (frontEnd) {
            usleep(5500000);
            kill(frontEnd, SIGCONT);
        }
        EXPECT_TRUE(WaitFor(FrameActive(desk.display, desk.shown))) << "Enter closed the box";
        SaveXScreen(desk.display, "x11-about-closed");
        person.Key(XK_F4, {XK_Alt_L});
        EXPECT_TRUE(desk.EndedWell()) << "the document was left untouched";
    }
}

// The input method comes while the program runs: restarted under it, or started after it. The
// program joins it without a restart, and romaji typed then composes and is committed into the
// document, which is saved and read back. Or a server holds the input method's name from before
// the program starts and never answers: the program starts all the same, and plain typing is saved.
class InputMethodArrivalTest : public ApplicationTest
{
protected:
    enum class Arrival { Restarted, AfterTheProgram, SilentBefore };

    // The text of the saved document's first paragraph.
    std::string TypedAfter(Arrival arrival)
    {
        home.WriteBytes("pn.ini", "[pn3]\r\nstartup-about=No\r\n");
        CurrentFolder folder(home.Host());
        EXPECT_TRUE(folder.Entered());
        XServer server;
        IbusServer inputMethod;
        SilentInputMethodServer silent;
        std::string text;
        if (server.Start() && (arrival != Arrival::Restarted || inputMethod.Start(server.Name(), home.Host())) &&
            (arrival != Arrival::SilentBefore || silent.Start(server.Name(), SilentInputMethodServer::Answers::Nothing))) {
            text = TypedOn(server, inputMethod, arrival);
        } else {
            ADD_FAILURE() << "the X server or the input method did not start";
        }
        silent.Stop();
        inputMethod.Stop();
        return text;
    }

private:
    std::string TypedOn(XServer& server, IbusServer& inputMethod, Arrival arrival)
    {
        Started started = Start(server.Name().c_str(), {"XMODIFIERS=@im=ibus", "LC_ALL=C.UTF-8"});
        if (started.pid == 0) {
            ADD_FAILURE() << "the program did not start";
            return std::string();
        }
        Display* display = apptest::OpenDisplay(server.Name());
        // A silent server keeps the program from its window for a few seconds.
        ::Window shown = WaitForProgramWindow(display);
        bool ready = shown != 0;
        if (ready) {
            GiveTheKeyboard(display, shown);
            // Restarted once the program has joined the first.
            if (arrival == Arrival::Restarted)
                ready = inputMethod.WaitForFocusedClient() && inputMethod.RestartDaemon();
            if (arrival == Arrival::AfterTheProgram) ready = inputMethod.Start(server.Name(), home.Host());
            if (arrival != Arrival::SilentBefore) ready = ready && inputMethod.WaitForFocusedClient();
        }
        EXPECT_TRUE(ready) << "the program's window showed, the input method came and the program joined it";
        if (ready) {
            Person person(display);
            if (arrival == Arrival::SilentBefore) {
                person.Type("plain keys");
            } else {
                person.Key(XK_j, {XK_Control_L});
                person.Type("nihongo");
                person.Key(XK_space);
                person.Key(XK_Return);
                person.Key(XK_j, {XK_Control_L});
            }
            WaitFor(Settled(display, shown));
            SaveXScreen(display, arrival == Arrival::Restarted         ? "x11-ime-restarted"
                                 : arrival == Arrival::AfterTheProgram ? "x11-ime-late"
                                                                       : "x11-ime-silent");
            SaveAsTyped(person, display, shown, "x11.pn");
            EXPECT_TRUE(WaitFor(TitleHolds(display, shown, "x11.pn"))) << "the title names the saved file";
            person.Key(XK_F4, {XK_Alt_L});
        }
        const int status = AwaitEnd(started);
        std::string errors;
        Finish(started, &errors);
        if (display)
            XCloseDisplay(display);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << errors;
        if (!home.Exists("x11.pn"))
            return std::string();
        std::string text;
        Then(ReadFirstParagraph(&text));
        EXPECT_EQ(Run(home.Program("x11.pn")), 0);
        return text;
    }
};

TEST_F(InputMethodArrivalTest, OnADisplayTheProgramTypesJapaneseThroughARestartedInputMethod)
{
    if (XServer::Program().empty()) GTEST_SKIP() << "Xvfb is not installed";
    if (!IbusServer::Missing().empty()) GTEST_SKIP() << IbusServer::Missing() << " is not installed";
    EXPECT_EQ(TypedAfter(Arrival::Restarted), "日本語");
}

TEST_F(InputMethodArrivalTest, OnADisplayTheProgramTypesJapaneseThroughAnInputMethodStartedAfterIt)
{
    if (XServer::Program().empty()) GTEST_SKIP() << "Xvfb is not installed";
    if (!IbusServer::Missing().empty()) GTEST_SKIP() << IbusServer::Missing() << " is not installed";
    EXPECT_EQ(TypedAfter(Arrival::AfterTheProgram), "日本語");
}

TEST_F(InputMethodArrivalTest, OnADisplayTheProgramStartsBesideASilentInputMethodAndTakesPlainKeys)
{
    if (XServer::Program().empty()) GTEST_SKIP() << "Xvfb is not installed";
    EXPECT_EQ(TypedAfter(Arrival::SilentBefore), "plain keys");
}

}  // namespace
