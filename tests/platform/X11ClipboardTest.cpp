// The clipboard against the desktop's: text and pictures with xclip both ways, large data by
// INCR, the private format between instances, an owner that never answers, the hand-over to a
// clipboard manager at exit. Each test runs its own Xvfb.
#include "tests/platform/DesktopTool.h"
#include "tests/platform/ScratchFolder.h"
#include "tests/platform/WindowFixture.h"
#include "tests/platform/XServer.h"

#include "platform/backend/X11Clipboard.h"
#include "platform/controls/ClipboardConversion.h"
#include "platform/testing/ClipboardFaults.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

using pn::backend::X11Backend;
using pn::backend::X11Clipboard;
using pn::controls::ClipboardConversion;

// Turns a u8 literal into a std::string with the same bytes. Plain literals in these tests stand
// for CP932 text and u8 literals for UTF-8, so swapping one for the other changes the expected
// bytes.
std::string Utf8(const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); }

// Milliseconds on the monotonic clock, so a change of the wall clock cannot disturb a measured
// wait. Only differences mean anything: 2 s and 345678901 ns give 2345.
uint64_t NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1000 + uint64_t(now.tv_nsec) / 1000000;
}

class X11ClipboardTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        ClipboardFaults::Reset();
        // A skip returns from SetUp here, but TearDown still runs, so it must cope with no backend
        // and no tool started.
        if (XServer::Program().empty()) GTEST_SKIP() << "Xvfb is not installed";
        if (DesktopTool::Find("xclip").empty()) GTEST_SKIP() << "xclip is not installed";
        ASSERT_TRUE(server.Start());
        std::string error;
        backend = X11Backend::Open(server.Name().c_str(), &error);
        ASSERT_TRUE(backend) << error;
        // Installed before the window is made, so that TopLevel already finds this backend. Only a
        // raw pointer is handed over; the unique_ptr keeps ownership.
        pn::backend::Backend::Install(backend.get());
        top = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    }
    void TearDown() override
    {
        // xclip goes before the backend, and both go before the X server they talk to, which lives
        // on as a member until the fixture is destroyed.
        tool.Stop();
        backend.reset();
        ClipboardFaults::Reset();
        WindowTest::TearDown();
    }

    void SetText(const std::string& cp932)
    {
        ASSERT_TRUE(OpenClipboard(top));
        EmptyClipboard();
        // The terminator is added by hand because ToGlobal gets a counted string, and CF_TEXT data
        // carries its final zero as part of the block.
        SetClipboardData(CF_TEXT, ClipboardConversion::ToGlobal(std::string(cp932) + '\0'));
        CloseClipboard();
    }
    // What xclip prints of the clipboard in a target.
    std::string XclipOut(const char* target = "UTF8_STRING")
    {
        std::string out = scratch.Host("out");
        DesktopTool reader;
        EXPECT_TRUE(reader.Start({"xclip", "-selection", "clipboard", "-t", target, "-o"}, server.Name(), "", out));
        // The clipboard's data is served from this very thread, so the wait takes the backend
        // along; a plain blocking wait would leave xclip's request without an answer.
        EXPECT_TRUE(reader.Wait(backend.get()));
        return DesktopTool::ReadFile(out);
    }
    // xclip owns the clipboard with these bytes until the test ends.
    void XclipIn(const std::string& bytes, const char* target = "UTF8_STRING")
    {
        std::string in = scratch.Host("in");
        DesktopTool::WriteFile(in, bytes);
        // With -quiet xclip stays in the foreground, so the process that tool holds is the one
        // that owns the selection and can be stopped.
        ASSERT_TRUE(tool.Start({"xclip", "-quiet", "-selection", "clipboard", "-t", target, "-i"}, server.Name(), in));
        Display* display = backend->XDisplay();
        Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
        // Up to 400 rounds of 5 ms, about two seconds. The backend's own window does not count,
        // since a test may have copied something before. Any other owner ends the wait at once, so
        // an earlier xclip has to be stopped before the next one is started.
        for (int i = 0; i < 400; ++i) {
            Window owner = XGetSelectionOwner(display, clipboard);
            if (owner != None && owner != backend->XWindow()) return;
            DesktopTool::Idle(backend.get(), 5);
        }
        FAIL() << "xclip did not take the clipboard";
    }
    std::string ClipboardBytes(UINT format)
    {
        EXPECT_TRUE(OpenClipboard(top));
        // The raw bytes of the block, with the terminator of CF_TEXT still in them. A format that
        // cannot be delivered comes out as an empty string.
        std::string bytes = ClipboardConversion::FromGlobal(static_cast<HGLOBAL>(GetClipboardData(format)));
        CloseClipboard();
        return bytes;
    }

    ScratchFolder scratch;
    XServer server;
    std::unique_ptr<X11Backend> backend;
    DesktopTool tool;
    HWND top = nullptr;
};

TEST_F(X11ClipboardTest, TextCopiedInTheProgramIsReadAsUtf8WithLineFeeds)
{
    SetText("日本語\r\n二行目");
    EXPECT_EQ(Utf8(u8"日本語\n二行目"), XclipOut());
    EXPECT_EQ(Utf8(u8"日本語\n二行目"), XclipOut("text/plain;charset=utf-8"));
    std::string targets = XclipOut("TARGETS");
    for (const char* target : {"UTF8_STRING", "STRING", "TEXT", "text/plain;charset=utf-8"})
        EXPECT_NE(std::string::npos, targets.find(target)) << targets;
    EXPECT_EQ(std::string::npos, targets.find("image/png"));
}

TEST_F(X11ClipboardTest, TextSetByAnotherProgramIsPastedAsCp932)
{
    XclipIn(Utf8(u8"貼り付け\nline 2 😀"));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
    // The line feed grows to CR LF, and the emoji, which CP932 lacks, becomes one question mark;
    // that single replacement is the count checked next.
    EXPECT_EQ(std::string("貼り付け\r\nline 2 ?") + '\0', ClipboardBytes(CF_TEXT));
    EXPECT_EQ(1u, X11Clipboard::Get().LastReplacedCount());
    // An edit control pastes it as any text.
    HWND edit = CreateWindowExA(0, "edit", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE, 10, 10, 200, 60, top,
                                reinterpret_cast<HMENU>(5), nullptr, nullptr);
    SendMessageA(edit, WM_PASTE, 0, 0);
    char text[64] = {};
    GetWindowTextA(edit, text, sizeof text);
    EXPECT_STREQ("貼り付け\r\nline 2 ?", text);
}

TEST_F(X11ClipboardTest, APngSetByAnotherProgramIsPastedAsADibAndABitmap)
{
    std::string dib, png;
    // One row of two 24-bit pixels, red and white in blue-green-red order. Rows are padded to four
    // bytes, so 6 bytes of colour get 2 of padding. The length is given because the literal begins
    // with zeros.
    std::string bits = std::string("\x00\x00\xFF\xFF\xFF\xFF", 6) + std::string(2, '\0');
    std::string header(40, '\0');
    // The low bytes of the little-endian header fields: header size 40, width 2, height 1, one
    // plane, 24 bits per pixel. The rest stays zero.
    header[0] = 40, header[4] = 2, header[8] = 1, header[12] = 1, header[14] = 24;
    ASSERT_TRUE(ClipboardConversion::DibToPng(header + bits, png));
    XclipIn(png, "image/png");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_DIB));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_BITMAP));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    std::string pasted = ClipboardBytes(CF_DIB);
    ASSERT_TRUE(ClipboardConversion::CheckDib(pasted, dib));
    // A 24-bit DIB with this header has no colour table, so the pixels start right after its 40
    // bytes.
    EXPECT_EQ(bits, pasted.substr(40));

    ASSERT_TRUE(OpenClipboard(top));
    BITMAP bitmap{};
    ASSERT_TRUE(GetObjectA(GetClipboardData(CF_BITMAP), sizeof bitmap, &bitmap));
    EXPECT_EQ(2, bitmap.bmWidth);
    CloseClipboard();
    // A damaged picture is never pasted.
    tool.Stop();
    XclipIn(png.substr(0, png.size() / 2), "image/png");
    EXPECT_EQ("", ClipboardBytes(CF_DIB));
}

TEST_F(X11ClipboardTest, PicturesCopiedInTheProgramAreOfferedAsPngAndBmp)
{
    std::string header(40, '\0');
    header[0] = 40, header[4] = 1, header[8] = 1, header[12] = 1, header[14] = 24;
    // A single pixel with three different channel values, so that red and blue exchanged on the
    // way would show. The fourth byte is row padding and is left out of the comparisons.
    std::string dib = header + std::string("\x10\x20\x30\x00", 4);
    ASSERT_TRUE(OpenClipboard(top));
    EmptyClipboard();
    SetClipboardData(CF_DIB, ClipboardConversion::ToGlobal(dib));
    CloseClipboard();
    std::string fromPng, fromBmp;
    ASSERT_TRUE(ClipboardConversion::PngToDib(XclipOut("image/png"), fromPng));
    ASSERT_TRUE(ClipboardConversion::BmpToDib(XclipOut("image/bmp"), fromBmp));
    EXPECT_EQ(dib.substr(40, 3), fromPng.substr(40, 3));
    EXPECT_EQ(dib.substr(40, 3), fromBmp.substr(40, 3));
}

TEST_F(X11ClipboardTest, FiveMegabytesGoBothWays)
{
    std::string cp932, utf8;
    for (int line = 0; cp932.size() < 5u << 20; ++line) {
        cp932 += "行 " + std::to_string(line) + " の文章です。abc\r\n";
        utf8 += Utf8(u8"行 ") + std::to_string(line) + Utf8(u8" の文章です。abc\n");
    }
    SetText(cp932);
    std::string read = XclipOut();
    EXPECT_EQ(utf8.size(), read.size());
    // Compared inside EXPECT_TRUE, as EXPECT_EQ would print megabytes of text on a mismatch; the
    // sizes above give the first hint.
    EXPECT_TRUE(read == utf8);

    XclipIn(utf8);
    std::string pasted = ClipboardBytes(CF_TEXT);
    EXPECT_EQ(cp932.size() + 1, pasted.size());
    EXPECT_TRUE(pasted == cp932 + '\0');
}

TEST_F(X11ClipboardTest, ThePrivateFormatGoesBetweenInstancesUnderItsName)
{
    UINT format = RegisterClipboardFormatA("Pennaril");
    // Twelve bytes with a zero in the middle: a conversion that took the data for a C string would
    // cut it after three.
    std::string image("ps\x01\x00\x02private", 12);
    ASSERT_TRUE(OpenClipboard(top));
    EmptyClipboard();
    SetClipboardData(format, ClipboardConversion::ToGlobal(image));
    CloseClipboard();
    EXPECT_EQ(image, XclipOut("Pennaril"));

    XclipIn(image, "Pennaril");
    EXPECT_TRUE(IsClipboardFormatAvailable(format));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    std::string pasted = ClipboardBytes(format);
    EXPECT_EQ(image, pasted);
}

TEST_F(X11ClipboardTest, AnOwnerThatNeverAnswersMakesTheFormatUnavailableWithinASecond)
{
    // Another client takes the clipboard and then never reads its events.
    Display* silent = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(nullptr, silent);
    Window window = XCreateSimpleWindow(silent, DefaultRootWindow(silent), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(silent, XInternAtom(silent, "CLIPBOARD", False), window, CurrentTime);
    // The server must have processed the change of owner before the backend asks, because the two
    // connections are not ordered against each other.
    XSync(silent, False);

    uint64_t start = NowMs();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
    uint64_t first = NowMs() - start;
    // The lower bound shows that the owner was really asked and waited for; the upper one leaves
    // room for a loaded machine.
    EXPECT_GE(first, 900u);
    EXPECT_LT(first, 2500u);
    start = NowMs();
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));  // asked once per owner
    // Far below one full wait, so the answer has to come from what was learned about this owner
    // the first time.
    EXPECT_LT(NowMs() - start, 200u);
    ASSERT_TRUE(OpenClipboard(top));
    EXPECT_EQ(nullptr, GetClipboardData(CF_TEXT));
    CloseClipboard();
    XCloseDisplay(silent);
}

TEST_F(X11ClipboardTest, AtExitTheDataGoesToTheClipboardManager)
{
    // A small clipboard manager: on SAVE_TARGETS it reads the text and says it is done.
    Display* manager = XOpenDisplay(server.Name().c_str());
    ASSERT_NE(nullptr, manager);
    Window window = XCreateSimpleWindow(manager, DefaultRootWindow(manager), 0, 0, 1, 1, 0, 0, 0);
    Atom managerAtom = XInternAtom(manager, "CLIPBOARD_MANAGER", False);
    Atom clipboard = XInternAtom(manager, "CLIPBOARD", False);
    Atom utf8 = XInternAtom(manager, "UTF8_STRING", False);
    Atom property = XInternAtom(manager, "SAVED", False);
    XSetSelectionOwner(manager, managerAtom, window, CurrentTime);
    XSync(manager, False);
    std::string saved;
    // Tells the thread's loop to end. The string beside it needs no lock, because it is read only
    // after the join.
    std::atomic<bool> done{false};
    std::thread serving([&] {
        uint64_t end = NowMs() + 5000;
        while (!done && NowMs() < end) {
            // Polled rather than blocked on, so that the five-second limit is still checked when
            // no request ever comes.
            if (!XPending(manager)) {
                timespec pause{0, 2000000};
                nanosleep(&pause, nullptr);
                continue;
            }
            XEvent event;
            XNextEvent(manager, &event);
            if (event.type == SelectionRequest && event.xselectionrequest.selection == managerAtom) {
                XSelectionRequestEvent request = event.xselectionrequest;
                // The text is asked back from the program while the main thread is inside
                // backend.reset(), so the backend has to go on answering requests during its own
                // shutdown.
                XConvertSelection(manager, clipboard, utf8, property, window, CurrentTime);
                XEvent reply;
                do XNextEvent(manager, &reply);
                while (reply.type != SelectionNotify);
                Atom type;
                int format;
                unsigned long count, after;
                unsigned char* bytes = nullptr;
                // The length counts 32-bit units, so up to 4 MiB are read in one piece; True
                // deletes the property once it has been read.
                XGetWindowProperty(manager, window, property, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count,
                                   &after, &bytes);
                if (bytes) saved.assign(reinterpret_cast<char*>(bytes), count), XFree(bytes);
                XSelectionEvent notify{};
                notify.type = SelectionNotify;
                notify.requestor = request.requestor;
                notify.selection = request.selection;
                notify.target = request.target;
                // Returning the requested property reports success; None would mean a refusal. The
                // reply is sent only after the text has been read, since the program may end as
                // soon as it arrives.
                notify.property = request.property;
                notify.time = request.time;
                XSendEvent(manager, request.requestor, False, 0, reinterpret_cast<XEvent*>(&notify));
                XFlush(manager);
                done = true;
            }
        }
    });
    SetText("保存して");
    backend.reset();  // the program ends
    // Joined before the results are read and the connection is closed, as the thread uses both.
    serving.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(Utf8(u8"保存して"), saved);
    XCloseDisplay(manager);
}

}  // namespace
