// The editor's cut, copy and paste against the desktop's clipboard: what the editor copies is
// read by xclip, and what xclip offers is pasted at every selection. Each test runs its own Xvfb.
#include "tests/editing/EditorTestSupport.h"
#include "tests/platform/DesktopTool.h"
#include "tests/platform/ScratchFolder.h"
#include "tests/platform/XServer.h"

#include "shell/MainFrame.h"

#include <X11/Xlib.h>

#include <memory>

namespace {

constexpr int CommandCut = 0x2104;
constexpr int CommandPaste = 0x2106;
constexpr int CommandUndo = 0x2101;

// A u8 literal is made of char8_t and does not convert to std::string by itself. The cast keeps
// its UTF-8 bytes, the form exchanged with xclip.
std::string Utf8(const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); }

// Installs a backend connected to the test's own X server, the one xclip is also pointed at, so
// both sides share one clipboard.
class DesktopClipboardTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        if (XServer::Program().empty())
            GTEST_SKIP() << "Xvfb is not installed";
        if (DesktopTool::Find("xclip").empty())
            GTEST_SKIP() << "xclip is not installed";
        ASSERT_TRUE(server_.Start());
        std::string error;
        backend_ = pn::backend::X11Backend::Open(server_.Name().c_str(), &error);
        ASSERT_TRUE(backend_) << error;
        pn::backend::Backend::Install(backend_.get());
    }
    // GoogleTest also calls this after a skip or a failed assertion in SetUp, so backend_ may
    // still be null and tool_ never started.
    void TearDown() override
    {
        tool_.Stop();
        backend_.reset();
        EditorTest::TearDown();
    }

    std::string XclipOut()
    {
        std::string out = scratch_.Host("out");
        DesktopTool reader;
        EXPECT_TRUE(reader.Start({"xclip", "-selection", "clipboard", "-t", "UTF8_STRING", "-o"}, server_.Name(), "", out));
        // X leaves copied text with the selection's owner, here this process, which must answer
        // xclip's request while xclip runs; hence the backend passed to the wait.
        EXPECT_TRUE(reader.Wait(backend_.get()));
        return DesktopTool::ReadFile(out);
    }
    void XclipIn(const std::string& bytes)
    {
        std::string in = scratch_.Host("in");
        DesktopTool::WriteFile(in, bytes);
        // -quiet keeps xclip in the foreground. It has to go on running to hand over the text at
        // paste time, so it lives in tool_ and not in a local as the reader does.
        ASSERT_TRUE(tool_.Start({"xclip", "-quiet", "-selection", "clipboard", "-t", "UTF8_STRING", "-i"}, server_.Name(), in));
        Display* display = backend_->XDisplay();
        Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
        for (int i = 0; i < 400; ++i)
        {
            Window owner = XGetSelectionOwner(display, clipboard);
            // No owner, or the editor's own window, means xclip has not taken over yet; any other
            // window is accepted as xclip's.
            if (owner != None && owner != backend_->XWindow())
                return;
            DesktopTool::Idle(backend_.get(), 5);
        }
        FAIL() << "xclip did not take the clipboard";
    }

    // Members are destroyed from the last to the first, so the server outlives the backend and the
    // tool connected to it.
    ScratchFolder scratch_;
    XServer server_;
    std::unique_ptr<pn::backend::X11Backend> backend_;
    DesktopTool tool_;
};

TEST_F(DesktopClipboardTest, WhatTheEditorCutsIsReadByAnotherProgram)
{
    Open("前の行\n日本語の文");
    // From paragraph 0, offset 1 to paragraph 1, offset 3, counted in characters, not bytes. What
    // is left, 前 and の文, joins into one paragraph.
    Select({{0, 1, 1, 3}});
    Route(CommandCut);
    EXPECT_EQ("前の文", Text());
    EXPECT_EQ(Utf8(u8"の行\n日本語"), XclipOut());
}

TEST_F(DesktopClipboardTest, AnotherProgramsTextIsPastedAtEverySelection)
{
    Open("ab\ncd");
    // A caret between a and b, and the whole of "cd". The first paste adds a paragraph, so the
    // second selection has moved down by one when its text is replaced.
    Select({{0, 1, 0, 1}, {1, 0, 1, 2}});
    XclipIn(Utf8(u8"貼り\n付け"));
    Route(CommandPaste);
    EXPECT_EQ("a貼り\n付けb\n貼り\n付け", Text());
}

// Characters the document's code page has not come as "?", and the message bar counts them; one
// undo takes the whole paste back.
TEST_F(DesktopClipboardTest, CharactersTheDocumentCannotHoldAreCounted)
{
    struct Case
    {
        const char8_t* offered;
        const char* pasted;
        const char* message;
    } cases[] = {
        {u8"\U00020BB7\U0001F600caf\u00E9", "??caf?", "文書に使えない 3 文字を「?」に置き換えました。"},
        {u8"a\u00E9\nb", "a?\nb", "文書に使えない 1 文字を「?」に置き換えました。"},
        {u8"日本語?", "日本語?", ""},
    };
    for (const Case& c : cases)
    {
        Open("xy");
        Select({{0, 1, 0, 1}});
        XclipIn(Utf8(c.offered));
        // Clears the last round's message; the case that expects none would otherwise find it.
        MessageBarPrintf("");
        Route(CommandPaste);
        EXPECT_EQ(std::string("x") + c.pasted + "y", Text()) << c.pasted;
        EXPECT_EQ(std::string(c.message), MessageBarText()) << c.pasted;
        Route(CommandUndo);
        EXPECT_EQ("xy", Text()) << c.pasted;
        // Ends this round's xclip and with it its hold on the clipboard. Otherwise the next
        // XclipIn could take the old owner for the new one and the old text would be pasted.
        tool_.Stop();
    }
}

}  // namespace
