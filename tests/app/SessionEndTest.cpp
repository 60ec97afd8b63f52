// The end of the desktop session or of the process, with a modified document open in the program
// on a real X display: a signal, a log-out through a session manager, a display that goes away.
// The person answers the save question on the display through XTest; what is on disk afterwards
// is checked, the document and "pn.ini".
// Before the X headers, whose macros clash with the test framework's names.
#include "tests/app/AppTestSupport.h"
#include "tests/app/ProgramOnDisplay.h"
#include "tests/app/ProgramWindow.h"
#include "foundation/TextPos.h"

#include "../platform/SessionManager.h"
#include "../platform/XServer.h"

#include "tests/platform/XWindowProperty.h"
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace apptest;

namespace {

// The program started on a display, with its standard error kept.
class RunningProgram {
public:
    ~RunningProgram()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (errors_ >= 0) close(errors_);
        if (display_) XCloseDisplay(display_);
    }

    // Started once its window's title names `document` and the document is drawn. `waiting`
    // runs meanwhile (a session manager that must answer the program).
    bool Start(const std::string& displayName, const std::vector<std::string>& arguments,
               const std::vector<std::string>& variables, const std::function<void()>& waiting,
               const char* document)
    {
        auto answering = [&](const std::function<bool()>& state) {
            return [&waiting, state] {
                if (waiting) waiting();
                return state();
            };
        };
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry)
            if (std::strncmp(*entry, "DISPLAY=", 8) != 0 && std::strncmp(*entry, "SESSION_MANAGER=", 16) != 0)
                environment.emplace_back(*entry);
        environment.push_back("DISPLAY=" + displayName);
        environment.insert(environment.end(), variables.begin(), variables.end());
        std::vector<char*> envp;
        for (std::string& entry : environment) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::vector<std::string> words = {PN_PROGRAM_PATH};
        words.insert(words.end(), arguments.begin(), arguments.end());
        words = TiedToTest(words);
        std::vector<char*> argv;
        for (std::string& word : words) argv.push_back(word.data());
        argv.push_back(nullptr);
        int pipeFds[2];
        if (pipe(pipeFds) != 0) return false;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = 0;
        posix_spawn_file_actions_destroy(&actions);
        close(pipeFds[1]);
        errors_ = pipeFds[0];
        fcntl(errors_, F_SETFL, O_NONBLOCK);
        if (pid_ <= 0) return false;
        display_ = apptest::OpenDisplay(displayName);
        if (!display_) return false;
        if (!WaitFor(answering([this] { return (window_ = FindProgramWindow(display_)) != 0; }))) return false;
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
        XFlush(display_);
        const bool titled = WaitFor(answering(TitleHolds(display_, window_, document)));
        return titled && WaitFor(answering(FrameActive(display_, window_))) &&
               WaitFor(answering(Settled(display_, window_)));
    }

    Display* XDisplay() const { return display_; }
    ::Window XWindow() const { return window_; }
    pid_t Pid() const { return pid_; }
    void Signal(int signal)
    {
        if (pid_ > 0) kill(pid_, signal);
    }

    void Key(KeySym symbol)
    {
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, symbol), True, 0);
        XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, symbol), False, 0);
        XFlush(display_);
        usleep(40000);
    }
    void Type(const char* letters)
    {
        for (const char* c = letters; *c; ++c) Key(XStringToKeysym(std::string(1, *c).c_str()));
    }
    // Types and waits until the screen shows more changed than a caret's blink, and the letters
    // are drawn.
    bool TypeAndSee(const char* letters)
    {
        std::vector<uint32_t> before = Pixels();
        Type(letters);
        return WaitFor([&] { return ChangedPixels(before, false) > 60; }) && WaitFor(Settled(display_, window_));
    }

    // The window's pixels now.
    std::vector<uint32_t> Pixels()
    {
        XWindowAttributes attributes{};
        XGetWindowAttributes(display_, window_, &attributes);
        std::vector<uint32_t> pixels;
        XImage* image = XGetImage(display_, window_, 0, 0, unsigned(attributes.width), unsigned(attributes.height),
                                  AllPlanes, ZPixmap);
        if (!image) return pixels;
        width_ = image->width;
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) pixels.push_back(uint32_t(XGetPixel(image, x, y)) & 0xFFFFFF);
        XDestroyImage(image);
        return pixels;
    }
    // Waits until a box shows over what `before` shows and has the keyboard: many pixels of the
    // window's middle changed (more than a caret's blink changes), drawn whole before the person
    // reads it.
    bool WaitForBox(const std::vector<uint32_t>& before)
    {
        return WaitFor([&] { return ChangedPixels(before, true) > 2000; }) && WaitFor(DialogActive(display_, window_)) &&
               WaitFor(Settled(display_, window_));
    }
    // Waits for the box to go again: the window's middle third as `before` showed it, but for a
    // caret's blink.
    bool WaitForBoxGone(const std::vector<uint32_t>& before)
    {
        return WaitFor([&] { return ChangedPixels(before, true) <= 60; });
    }

    // Pixels that differ from `before`, in the whole window or in its middle third.
    int ChangedPixels(const std::vector<uint32_t>& before, bool middle)
    {
        std::vector<uint32_t> now = Pixels();
        if (now.size() != before.size() || width_ == 0) return 0;
        int height = int(now.size()) / width_;
        int changed = 0;
        for (int y = middle ? height / 3 : 0; y < (middle ? 2 * height / 3 : height); ++y)
            for (int x = middle ? width_ / 3 : 0; x < (middle ? 2 * width_ / 3 : width_); ++x)
                if (now[size_t(y * width_ + x)] != before[size_t(y * width_ + x)]) ++changed;
        return changed;
    }

    // Waits for the program's end; its exit code, or -1 when it did not end.
    int WaitForEnd(int seconds = 30)
    {
        int status = 0;
        if (!WaitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, seconds)) return -1;
        pid_ = 0;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    bool Running() { return pid_ > 0 && waitpid(pid_, nullptr, WNOHANG) == 0; }

    std::string Errors()
    {
        char buffer[512];
        ssize_t n;
        while ((n = read(errors_, buffer, sizeof buffer)) > 0) errors_text_.append(buffer, size_t(n));
        return errors_text_;
    }

    // A window property of the program's window, as bytes.
    std::string Property(const char* name) { return XWindowProperty(display_, window_, name); }

    // The display is about to go away under the program: the person's connection is closed first.
    void ForgetDisplay()
    {
        if (display_) XCloseDisplay(display_);
        display_ = nullptr;
        window_ = 0;
    }

private:
    pid_t pid_ = 0;
    int errors_ = -1;
    std::string errors_text_;
    Display* display_ = nullptr;
    ::Window window_ = 0;
    int width_ = 0;
};

class SessionEndTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        if (XServer::Program().empty()) GTEST_SKIP() << "Xvfb is not installed";
        home.WriteBytes("pn.ini", "[pn3]\r\nstartup-about=No\r\n");
        // The letter, made by the program itself, headless in this process.
        Then([this] {
            Document* document = Document::CreateNew();
            document->SetPath(home.Program("letter.pn").c_str());
            const CharCode codes[] = {'D', 'e', 'a', 'r'};
            TextPos at(document->GetBody()->FirstMainFlow()->FirstParagraph(), 0);
            at.Insert(codes, 4, at.AttrForTyping(true));
            document->GetBody()->SetModified(true);
            document->HandleCommand(0, Document::CommandSave);
            delete document;
            pn::testing::PressKeyWith(VK_F4, {VK_MENU});
        });
        ASSERT_EQ(Run(), 0);
        saved_ = home.ReadBytes("letter.pn");
        ASSERT_FALSE(saved_.empty());
        ASSERT_EQ(home.ReadBytes("pn.ini").find("file0="), std::string::npos);
        ASSERT_TRUE(server_.Start());
    }

    // The program on the display with the letter open and a word typed into it.
    void StartWithEditedLetter(SessionManager* manager = nullptr)
    {
        std::vector<std::string> variables;
        if (manager) variables.push_back("SESSION_MANAGER=" + manager->Address());
        ASSERT_TRUE(program_.Start(server_.Name(), {home.Host("letter.pn")}, variables,
                                   manager ? std::function<void()>([manager] { manager->Step(25); }) : nullptr,
                                   "letter.pn"));
        ASSERT_TRUE(program_.TypeAndSee("xyz"));
    }

    // The question shows after `cause`; the person answers it with `key`.
    void AnswerQuestion(const std::function<void()>& cause, KeySym key, const char* screen)
    {
        std::vector<uint32_t> before = program_.Pixels();
        cause();
        ASSERT_TRUE(program_.WaitForBox(before)) << "no question showed";
        SaveXScreen(program_.XDisplay(), screen);
        program_.Key(key);
    }

    // The text of a document in the folder as the program, started again, reads it back; the
    // boxes shown at that start go to `boxes`.
    std::string TextAtNextStart(const std::string& name = "letter.pn",
                                std::vector<pn::testing::MessageBoxCall>* boxes = nullptr)
    {
        std::string text;
        ApplicationTest::SetUp();
        Then([&] {
            text = FlowText(GetFirstDocument()->GetBody()->FirstMainFlow());
            pn::testing::PressKeyWith(VK_F4, {VK_MENU});
        });
        EXPECT_EQ(Run(home.Program(name)), 0);
        if (boxes) *boxes = pn::testing::MessageBoxCalls();
        return text;
    }
    std::string LetterText() { return TextAtNextStart(); }

    // The name of the one copy in the folder "recovery", or empty.
    std::string OnlyCopy() const
    {
        std::vector<std::string> names;
        std::error_code missing;
        for (const auto& entry : std::filesystem::directory_iterator(home.Host("recovery"), missing))
            names.push_back(entry.path().filename().string());
        return names.size() == 1 ? names[0] : std::string();
    }

    // What the program says on its way out about the copy of the letter it kept.
    std::string CopyNote(const std::string& copy) const
    {
        return "Pennaril wrote the unsaved documents as recovery copies:\n  " + home.Host("recovery/" + copy) + "\n";
    }

    bool SettingsKeptTheRun()
    {
        return home.ReadBytes("pn.ini").find("file0=" + home.Program("letter.pn")) != std::string::npos;
    }

    std::set<std::string> FolderNames()
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(home.Host()))
            names.insert(entry.path().filename().string());
        return names;
    }

    XServer server_;
    RunningProgram program_;
    std::string saved_;
};

TEST_F(SessionEndTest, ATerminationSignalAsksAboutTheDocumentAndSavesItOnYes)
{
    ASSERT_NO_FATAL_FAILURE(StartWithEditedLetter());
    ASSERT_NO_FATAL_FAILURE(AnswerQuestion([&] { program_.Signal(SIGTERM); }, XK_y, "session-end-signal-question"));
    EXPECT_EQ(program_.WaitForEnd(), 0) << program_.Errors();
    EXPECT_TRUE(SettingsKeptTheRun()) << home.ReadBytes("pn.ini");
    EXPECT_EQ(LetterText(), "xyzDear\n");
}

TEST_F(SessionEndTest, CancelKeepsTheProgramRunningAndNoLeavesTheFileAsItWas)
{
    ASSERT_NO_FATAL_FAILURE(StartWithEditedLetter());
    const std::vector<uint32_t> unasked = program_.Pixels();
    ASSERT_NO_FATAL_FAILURE(AnswerQuestion([&] { program_.Signal(SIGHUP); }, XK_Escape, "session-end-hangup-question"));
    // The next question is seen coming over the letter, not over this one.
    ASSERT_TRUE(program_.WaitForBoxGone(unasked)) << "Cancel took the question away";
    EXPECT_TRUE(program_.Running()) << "Cancel keeps the program";
    ASSERT_NO_FATAL_FAILURE(AnswerQuestion([&] { program_.Signal(SIGTERM); }, XK_n, "session-end-signal-again"));
    EXPECT_EQ(program_.WaitForEnd(), 0) << program_.Errors();
    EXPECT_TRUE(SettingsKeptTheRun()) << home.ReadBytes("pn.ini");
    EXPECT_EQ(home.ReadBytes("letter.pn"), saved_);
}

TEST_F(SessionEndTest, ALogOutAsksAboutTheDocumentAndTheAnswerGoesToTheSessionManager)
{
    SessionManager manager;
    ASSERT_TRUE(manager.Start());
    ASSERT_NO_FATAL_FAILURE(StartWithEditedLetter(&manager));
    // Joined, with the properties every manager needs, and greeted with a save that ends nothing.
    ASSERT_TRUE(manager.StepUntil([&] { return manager.Logged("save-done 1") && manager.Properties().size() >= 6; }))
        << "the program did not join the session";
    EXPECT_EQ(manager.Properties().at(SmProgram), std::string(PN_PROGRAM_PATH));
    EXPECT_EQ(manager.Properties().at(SmRestartCommand), std::string(PN_PROGRAM_PATH));
    EXPECT_EQ(manager.Properties().at(SmRestartStyleHint), "3");
    EXPECT_EQ(manager.Properties().at(SmProcessID), std::to_string(program_.Pid()));
    EXPECT_EQ(program_.Property("SM_CLIENT_ID"), manager.ClientId());
    EXPECT_FALSE(manager.Logged("interact-request"));

    // A log-out; the person answers the question with `key`.
    auto logOut = [&](KeySym key, const char* screen) {
        manager.ClearLog();
        ASSERT_NO_FATAL_FAILURE(AnswerQuestion([&] {
            manager.LogOut();
            ASSERT_TRUE(manager.StepUntil([&] { return manager.Logged("interact-request"); }));
        }, key, screen));
        ASSERT_TRUE(manager.StepUntil([&] { return manager.Logged("save-done 1"); }));
    };
    // One the person cancels: the manager hears it, the program goes on.
    ASSERT_NO_FATAL_FAILURE(logOut(XK_Escape, "session-end-logout-question"));
    EXPECT_EQ(manager.Log(), (std::vector<std::string>{"interact-request", "interact-done 1", "save-done 1"}));
    manager.CancelLogOut();
    manager.StepUntil([] { return false; }, 500);
    EXPECT_TRUE(program_.Running());

    // The next log-out the person lets happen, saving the letter; then the manager ends the program.
    ASSERT_NO_FATAL_FAILURE(logOut(XK_y, "session-end-logout-again"));
    EXPECT_EQ(manager.Log(), (std::vector<std::string>{"interact-request", "interact-done 0", "save-done 1"}));
    manager.Die();
    manager.StepUntil([&] { return manager.Logged("closed"); }, 5000);
    EXPECT_EQ(program_.WaitForEnd(), 0) << program_.Errors();
    EXPECT_TRUE(SettingsKeptTheRun()) << home.ReadBytes("pn.ini");
    EXPECT_EQ(LetterText(), "xyzDear\n");
}

TEST_F(SessionEndTest, ALogOutTheManagerCancelsWhileTheQuestionShowsWantsNoAnswerOfIt)
{
    SessionManager manager;
    ASSERT_TRUE(manager.Start());
    ASSERT_NO_FATAL_FAILURE(StartWithEditedLetter(&manager));
    ASSERT_TRUE(manager.StepUntil([&] { return manager.Logged("save-done 1"); }));
    manager.ClearLog();
    ASSERT_NO_FATAL_FAILURE(AnswerQuestion([&] {
        manager.LogOut();
        ASSERT_TRUE(manager.StepUntil([&] { return manager.Logged("interact-request"); }));
        // Another client cancels the log-out while the person reads the question.
        manager.CancelLogOut();
        manager.Step(0);
    }, XK_n, "session-end-logout-cancelled"));
    ASSERT_TRUE(manager.StepUntil([&] { return manager.Logged("save-done 1"); }));
    EXPECT_EQ(manager.Log(), (std::vector<std::string>{"interact-request", "save-done 1"}));
    manager.StepUntil([] { return false; }, 300);
    EXPECT_TRUE(program_.Running());
    EXPECT_EQ(home.ReadBytes("letter.pn"), saved_);
}

TEST_F(SessionEndTest, ALogOutThatLetsNobodyAskAsksNothingAndTheManagersEndKeepsTheEditsAsACopy)
{
    SessionManager manager;
    ASSERT_TRUE(manager.Start());
    ASSERT_NO_FATAL_FAILURE(StartWithEditedLetter(&manager));
    ASSERT_TRUE(manager.StepUntil([&] { return manager.Logged("save-done 1"); }));
    auto checkpoint = [](SessionManager& m) { m.Checkpoint(); };
    auto logOutWithoutAsking = [](SessionManager& m) { m.LogOut(SmInteractStyleNone); };
    for (void (*save)(SessionManager&) : {+checkpoint, +logOutWithoutAsking}) {
        manager.ClearLog();
        save(manager);
        ASSERT_TRUE(manager.StepUntil([&] { return manager.Logged("save-done 1"); }));
        EXPECT_EQ(manager.Log(), std::vector<std::string>{"save-done 1"});
    }
    manager.StepUntil([] { return false; }, 300);
    EXPECT_TRUE(program_.Running());

    // The manager ends the program it did not let ask: the edits stay, beside the settings.
    manager.Die();
    manager.StepUntil([&] { return manager.Logged("closed"); }, 5000);
    EXPECT_EQ(program_.WaitForEnd(), 0) << program_.Errors();
    const std::string copy = OnlyCopy();
    ASSERT_EQ(copy.rfind("letter ", 0), 0u) << copy;
    EXPECT_EQ(program_.Errors(), CopyNote(copy));
    EXPECT_TRUE(SettingsKeptTheRun()) << home.ReadBytes("pn.ini");
    EXPECT_EQ(home.ReadBytes("letter.pn"), saved_);
    EXPECT_EQ(TextAtNextStart("recovery\\" + copy), "xyzDear\n");
}

TEST_F(SessionEndTest, ALostDisplayKeepsTheEditsAsACopyThatTheNextStartNames)
{
    ASSERT_NO_FATAL_FAILURE(StartWithEditedLetter());
    std::set<std::string> names = FolderNames();
    names.insert("recovery");
    program_.ForgetDisplay();
    server_.Stop();
    EXPECT_EQ(program_.WaitForEnd(), 1);
    const std::string copy = OnlyCopy();
    ASSERT_EQ(copy.rfind("letter ", 0), 0u) << copy;
    EXPECT_EQ(program_.Errors(),
              "Pennaril lost its connection to the X display \"" + server_.Name() + "\" and ends.\n" + CopyNote(copy));
    EXPECT_TRUE(SettingsKeptTheRun()) << home.ReadBytes("pn.ini");
    EXPECT_EQ(home.ReadBytes("letter.pn"), saved_);
    EXPECT_EQ(FolderNames(), names);

    std::vector<pn::testing::MessageBoxCall> boxes;
    EXPECT_EQ(TextAtNextStart("recovery\\" + copy, &boxes), "xyzDear\n");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find(home.Program("recovery") + "\n    "), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("    " + copy + "\n"), std::string::npos) << boxes[0].text;
}

// The person lets a log-out happen, discarding the edits so far; then the manager goes away and
// no log-out follows. The answer does not stand for later: edits made afterwards are kept as a
// copy when the display goes.
TEST_F(SessionEndTest, AnAnswerToAManagerThatWentAwayDoesNotStandForALaterLostDisplay)
{
    auto manager = std::make_unique<SessionManager>();
    ASSERT_TRUE(manager->Start());
    ASSERT_NO_FATAL_FAILURE(StartWithEditedLetter(manager.get()));
    ASSERT_TRUE(manager->StepUntil([&] { return manager->Logged("save-done 1"); }));
    manager->ClearLog();
    ASSERT_NO_FATAL_FAILURE(AnswerQuestion([&] {
        manager->LogOut();
        ASSERT_TRUE(manager->StepUntil([&] { return manager->Logged("interact-request"); }));
    }, XK_n, "session-end-answer-then-manager-gone"));
    ASSERT_TRUE(manager->StepUntil([&] { return manager->Logged("interact-done 0"); }));
    manager.reset();
    usleep(300000);
    ASSERT_TRUE(program_.Running());
    ASSERT_TRUE(program_.TypeAndSee("abc"));

    program_.ForgetDisplay();
    server_.Stop();
    EXPECT_EQ(program_.WaitForEnd(), 1);
    const std::string copy = OnlyCopy();
    ASSERT_EQ(copy.rfind("letter ", 0), 0u) << program_.Errors();
    EXPECT_EQ(TextAtNextStart("recovery\\" + copy), "xyzabcDear\n");
}

}  // namespace
