#pragma once
// The whole program as its own process on an X display, and what a test beside it does there:
// its keys through XTest, and what its window shows.
#include "tests/app/AppTestSupport.h"
#include "tests/app/ProgramWindow.h"

#include "tests/platform/TiedToTest.h"
#include "tests/platform/XWindowPicture.h"
#include "tests/shell/ShellTestSupport.h"

#include <X11/keysym.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace apptest {

inline std::string WindowTitle(Display* display, ::Window window)
{
    std::string title;
    XTextProperty property{};
    if (XGetWMName(display, window, &property) && property.value)
    {
        title = reinterpret_cast<const char*>(property.value);
        XFree(property.value);
    }
    return title;
}

// What a test on the display waits for before its next key or look: `state` is asked again and
// again until it holds. The limit only bounds a failure (a loaded machine may take long);
// false when the state never came.
inline bool WaitFor(const std::function<bool()>& state, int seconds = 60)
{
    timespec start{}, now{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (;;)
    {
        if (state())
            return true;
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec - start.tv_sec >= seconds)
            return state();
        usleep(20000);
    }
}

// What the program's window shows.
struct Shot
{
    XImage* image = nullptr;
    explicit Shot(Display* display, ::Window window)
    {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(display, window, &attributes))
            image = XGetImage(display, window, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes,
                              ZPixmap);
    }
    ~Shot()
    {
        if (image)
            XDestroyImage(image);
    }
    bool Black(int x, int y) const { return (XGetPixel(image, x, y) & 0xFFFFFF) == 0; }
    unsigned long Colour(int x, int y) const { return XGetPixel(image, x, y) & 0xFFFFFF; }

    // The longest run of a colour in row y.
    int Run(int y, unsigned long colour) const
    {
        int longest = 0;
        for (int x = 0, run = 0; image && y < image->height && x < image->width; ++x)
        {
            run = Colour(x, y) == colour ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    }
    // The main window's caption, along the top, shows it active: the program has the keyboard and
    // no dialog of its own is over it.
    bool FrameActive() const { return Run(kCaptionRow, kActiveCaption) > 200; }
    // A dialog or message box of the program is up and has the keyboard (given to the program):
    // the main window's caption shows inactive.
    bool DialogActive() const { return Run(kCaptionRow, kInactiveCaption) > 200; }
    // A menu of the bar is open from the keys: its bar item and its first item show highlighted
    // (more of the row than the highlighted system box of a document alone).
    bool MenuOpen() const { return Count(kBarRow, kActiveCaption) > 15 && Count(kFirstItemRow, kActiveCaption) > 80; }
    int Count(int y, unsigned long colour) const
    {
        int count = 0;
        for (int x = 0; image && y < image->height && x < image->width; ++x)
            count += Colour(x, y) == colour;
        return count;
    }
    // Pixels that differ from another shot's in an area.
    int ChangedPixels(const Shot& other, const RECT& area) const
    {
        int changed = 0;
        for (int y = area.top; image && other.image && y < area.bottom && y < image->height; ++y)
            for (int x = area.left; x < area.right && x < image->width; ++x)
                changed += Colour(x, y) != other.Colour(x, y);
        return changed;
    }
    static constexpr unsigned long kActiveCaption = 0x000080;  // also the highlight of menu items
    static constexpr unsigned long kInactiveCaption = 0x808080;
    static constexpr int kCaptionRow = 8, kBarRow = 27, kFirstItemRow = 48;

    // The meter of the abort box: a solid black bar, the part of the pages already sent.
    bool ShowsAMeterBar() const
    {
        constexpr int Width = 40, Height = 8;
        if (!image)
            return false;
        for (int y = 0; y + Height <= image->height; y += Height / 2)
            for (int x = 0; x + Width <= image->width; ++x)
            {
                bool solid = true;
                for (int dy = 0; dy < Height && solid; ++dy)
                    for (int dx = 0; dx < Width && solid; dx += 4)
                        solid = Black(x + dx, y + dy);
                if (solid)
                    return true;
            }
        return false;
    }

    // The box around the pixels of the document area that differ from another shot's.
    RECT DifferenceIn(const Shot& other, const RECT& area) const
    {
        RECT box{area.right, area.bottom, area.left, area.top};
        if (!image || !other.image)
            return area;
        for (int y = area.top; y < area.bottom && y < image->height; ++y)
            for (int x = area.left; x < area.right && x < image->width; ++x)
                if ((XGetPixel(image, x, y) & 0xFFFFFF) != (XGetPixel(other.image, x, y) & 0xFFFFFF))
                {
                    box.left = std::min(box.left, LONG(x));
                    box.top = std::min(box.top, LONG(y));
                    box.right = std::max(box.right, LONG(x + 1));
                    box.bottom = std::max(box.bottom, LONG(y + 1));
                }
        return box;
    }

    void Save(const char* name) const
    {
        if (image)
            WriteXImagePng(image, shelltest::ScreenPath(name));
    }
};

// The states a test waits for, as the window shows them.
inline std::function<bool()> FrameActive(Display* display, ::Window window)
{
    return [=] { return Shot(display, window).FrameActive(); };
}
inline std::function<bool()> DialogActive(Display* display, ::Window window)
{
    return [=] { return Shot(display, window).DialogActive(); };
}
inline std::function<bool()> MenuOpen(Display* display, ::Window window)
{
    return [=] { return Shot(display, window).MenuOpen(); };
}
inline std::function<bool()> TitleHolds(Display* display, ::Window window, std::string text)
{
    return [=] { return WindowTitle(display, window).find(text) != std::string::npos; };
}
// More than `pixels` of the area differ from what `before` showed.
inline std::function<bool()> ChangedFrom(Display* display, ::Window window, const Shot& before, RECT area,
                                         int pixels)
{
    return [=, &before] { return Shot(display, window).ChangedPixels(before, area) > pixels; };
}
// The window shows the same twice, a fifth of a second apart, but for the blinking caret: what
// the last keys do is drawn.
inline std::function<bool()> Settled(Display* display, ::Window window)
{
    auto last = std::make_shared<std::unique_ptr<Shot>>();
    return [=] {
        auto now = std::make_unique<Shot>(display, window);
        bool same = false;
        if (*last && now->image && (*last)->image)
        {
            const RECT changed = now->DifferenceIn(**last, RECT{0, 0, now->image->width, now->image->height});
            same = changed.right - changed.left <= 3;
        }
        *last = std::move(now);
        if (!same)
            usleep(200000);
        return same;
    };
}

inline void Key(Display* display, KeySym symbol, std::initializer_list<KeySym> modifiers = {})
{
    for (KeySym modifier : modifiers)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, modifier), True, 0);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), True, 0);
    XTestFakeKeyEvent(display, XKeysymToKeycode(display, symbol), False, 0);
    for (KeySym modifier : modifiers)
        XTestFakeKeyEvent(display, XKeysymToKeycode(display, modifier), False, 0);
    XFlush(display);
}

// A click of the left button at a point of the window.
inline void Click(Display* display, ::Window window, int x, int y)
{
    ::Window child = 0;
    int rootX = 0, rootY = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(display, DefaultScreen(display), rootX, rootY, 0);
    XTestFakeButtonEvent(display, 1, True, 0);
    XTestFakeButtonEvent(display, 1, False, 0);
    XFlush(display);
}

// The program on the display, with the document when one is named and the variables given.
inline pid_t StartProgram(const std::string& display, const std::string& document,
                          const std::vector<std::string>& variables = {})
{
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (std::strncmp(*entry, "DISPLAY=", 8) != 0)
            environment.emplace_back(*entry);
    environment.push_back("DISPLAY=" + display);
    environment.insert(environment.end(), variables.begin(), variables.end());
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> words = TiedToTest(document.empty() ? std::vector<std::string>{PN_PROGRAM_PATH}
                                                                : std::vector<std::string>{PN_PROGRAM_PATH, document});
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        return 0;
    return pid;
}

// The program's window once it shows (with the text in its title when one is given), given the
// focus, and once the program shows that it has it; 0 when it did not show.
inline ::Window ShownAndFocused(Display* display, const char* titlePart = "")
{
    ::Window shown = 0;
    WaitFor([&] {
        shown = FindProgramWindow(display);
        return shown && WindowTitle(display, shown).find(titlePart) != std::string::npos;
    });
    if (shown) {
        XSetInputFocus(display, shown, RevertToParent, CurrentTime);
        XFlush(display);
        EXPECT_TRUE(WaitFor(FrameActive(display, shown))) << "the program took the keyboard";
    }
    return shown;
}

// Alt+F4 to the program, which ends at once (nothing of it changed); killed when it does not.
inline void EndProgram(Display* display, pid_t program)
{
    Key(display, XK_F4, {XK_Alt_L});
    int status = 0;
    if (!WaitFor([&] { return waitpid(program, &status, WNOHANG) != 0; }, 30)) {
        kill(program, SIGKILL);
        waitpid(program, &status, 0);
    }
}

}  // namespace apptest
