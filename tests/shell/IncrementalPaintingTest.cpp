// What a document window shows after each edit, painted only where the edit invalidated, is what
// a repaint of the whole window shows: a seeded run of typing (kana and kanji through the input
// method, ASCII, half-width katakana), deletes, new paragraphs, undo and redo, attribute and size
// commands, in horizontal and vertical text at several zooms, with the idle formatting between the
// messages as the program's loop runs it.

#include "tests/shell/FrameTestSupport.h"
#include "tests/support/DialogSteps.h"

#include <cairo.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "editing/CommandRouter.h"
#include "foundation/TextFlow.h"
#include "platform/testing/InputMethod.h"
#include "shell/Application.h"
#include "shell/HVSetDialog.h"

namespace {

// Makes random edits in a live document window and, after each, compares the pixels that the
// edit's own invalidation produced with those of a repaint of the whole window. Edit makes one
// change and says what it was, Settle lets messages and idle formatting finish, Shown copies the
// client area, and Difference compares two copies. The order within a step matters: the first copy
// is taken before the window is invalidated as a whole, or there would be nothing to compare.
class IncrementalPaintingTest : public shelltest::FrameTest
{
protected:
    // The program's loop: messages first, and the idle formatting while none waits.
    static void Settle()
    {
        // An idle step can cause new messages, such as paints, so the queue is emptied before each
        // further step.
        do
            pn::testing::RunUntilIdle();
        while (IdleStep());
        // The last idle step, the one that reported nothing more to do, may still have left
        // messages behind.
        pn::testing::RunUntilIdle();
    }

    // The window's client area as it stands on the screen.
    static std::vector<uint32_t> Shown(HWND window)
    {
        RECT client;
        GetClientRect(window, &client);
        HDC shown = GetDC(window);
        HDC memory = CreateCompatibleDC(shown);
        HBITMAP copy = CreateCompatibleBitmap(shown, client.right, client.bottom);
        HGDIOBJ old = SelectObject(memory, copy);
        BitBlt(memory, 0, 0, client.right, client.bottom, shown, 0, 0, SRCCOPY);
        // GetDIBits requires that the bitmap is not selected into a DC, so it is taken out before
        // the pixels are read.
        SelectObject(memory, old);
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = client.right;
        // A negative height asks for the top row first, so that pixel (x, y) is at y * width + x,
        // as Difference reads it.
        info.bmiHeader.biHeight = -client.bottom;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        // Rows of 32-bit pixels need no padding, so width times height holds the picture exactly.
        std::vector<uint32_t> pixels(size_t(client.right) * size_t(client.bottom));
        GetDIBits(memory, copy, 0, UINT(client.bottom), pixels.data(), &info, DIB_RGB_COLORS);
        DeleteDC(memory);
        DeleteObject(copy);
        ReleaseDC(window, shown);
        return pixels;
    }

    // Where two pictures of the window differ, as text; both are saved to look at.
    static std::string Difference(HWND window, const std::vector<uint32_t>& painted, const std::vector<uint32_t>& repainted)
    {
        RECT client;
        GetClientRect(window, &client);
        const int width = client.right, height = client.bottom;
        // Starts inside out, so that the first differing pixel sets all four sides. The right and
        // bottom are exclusive: a lone pixel at (10, 20) gives 10,20 - 11,21. Both pictures must
        // have been taken at the window's present size, since they are indexed by it.
        RECT box = {width, height, -1, -1};
        int count = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (painted[size_t(y) * width + x] != repainted[size_t(y) * width + x])
                {
                    ++count;
                    box = RECT{std::min(box.left, LONG(x)), std::min(box.top, LONG(y)), std::max(box.right, LONG(x + 1)),
                               std::max(box.bottom, LONG(y + 1))};
                }
        if (count == 0)
            return std::string();
        for (const auto& [pixels, name] : {std::pair{&painted, "incremental-painted"}, std::pair{&repainted, "incremental-repainted"}})
        {
            // Cairo uses the vector's memory without copying it and wants a pointer it could write
            // to, hence the cast; saving the picture just reads. The top byte of each pixel is
            // ignored in this format, though the comparison above does include it.
            cairo_surface_t* picture = cairo_image_surface_create_for_data(
                reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(pixels->data())), CAIRO_FORMAT_RGB24, width, height,
                width * 4);
            cairo_surface_write_to_png(picture, shelltest::ScreenPath(name).c_str());
            cairo_surface_destroy(picture);
        }
        return std::to_string(count) + " pixels in " + std::to_string(box.left) + "," + std::to_string(box.top) + " - " +
               std::to_string(box.right) + "," + std::to_string(box.bottom);
    }

    // One edit as a person makes it; says what it was.
    static std::string Edit(std::mt19937& random)
    {
        static const char* const kana[] = {"かな", "ひらがなの文", "ー「」"};
        static const char* const kanji[] = {"漢字", "日本語", "縦書き"};
        static const char* const ascii[] = {"abc", "Word ", "x", "(1.5)"};
        static const char* const halfWidth[] = {"ｶﾀｶﾅ", "ｱ", "ﾃﾞｰﾀ"};
        // The ids are shared by the cases with and without a new selection. The trail prints them
        // in decimal, so 0x1301 appears there as 4865.
        static const int commands[] = {0x1301, 0x1302, 0x1303, 0x1305, 0x1306, 0x180A, 0x1818, 0x1300};
        // Input method text, short typed text and whole phrases come up twice in twelve each, the
        // other six kinds once. The generator's sequence is fixed by the C++ standard and the
        // remainder is taken directly, so a seed repeats its edits. A new case or table entry
        // changes what the existing seeds do.
        switch (random() % 12)
        {
        case 0:
        case 1: {
            const char* text = random() % 2 ? kana[random() % std::size(kana)] : kanji[random() % std::size(kanji)];
            pn::testing::StartComposition();
            // The same text is composed and then committed, so the edit covers the replacement of
            // the composition by final text.
            pn::testing::UpdateComposition(text);
            pn::testing::CommitComposition(text);
            return std::string("input method ") + text;
        }
        case 2:
        case 3: {
            const char* text = random() % 2 ? ascii[random() % std::size(ascii)] : halfWidth[random() % std::size(halfWidth)];
            pn::testing::TypeText(text);
            return std::string("typed ") + text;
        }
        case 4:
            RunCommand(random() % 2 ? 0x2113 : 0x2110, 0, 0);
            return "delete a character";
        case 5:
            RunCommand(0x2116, 0, 0);
            return "new paragraph";
        case 6:
            // Two times in three the first command is drawn. It can come up before anything has
            // been typed.
            RunCommand(random() % 3 ? 0x2101 : 0x2103, 0, 0);
            return "undo or redo";
        case 7: {
            // A few characters selected backwards, then an attribute or a size.
            const int count = 1 + int(random() % 4);
            for (int n = 0; n < count; ++n)
                pn::testing::PressKeyWith(VK_LEFT, {VK_SHIFT});
            // Lets the key presses take effect, so that the selection stands before the command is
            // run on it.
            pn::testing::RunUntilIdle();
            const int id = commands[random() % std::size(commands)];
            RunCommand(id, 0, 0);
            return "selected " + std::to_string(count) + ", command " + std::to_string(id);
        }
        case 8: {
            const int id = commands[random() % std::size(commands)];
            RunCommand(id, 0, 0);
            return "command " + std::to_string(id) + " for what is typed next";
        }
        case 9: {
            // Moves the caret, so that later edits also fall inside existing lines and not just at
            // the end of the text.
            static const UINT keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END};
            const UINT key = keys[random() % std::size(keys)];
            pn::testing::PressKey(key);
            return "key " + std::to_string(key);
        }
        default:
            pn::testing::TypeText(random() % 2 ? "the quick fox " : "ﾊﾝｶｸ ");
            return "typed a phrase";
        }
    }
};

TEST_F(IncrementalPaintingTest, EveryEditPaintsWhatAWholeRepaintPaints)
{
    struct Case
    {
        bool vertical;
        int zoom;
        unsigned seed;
    };
    const Case cases[] = {{false, 100, 31}, {false, 150, 32}, {true, 50, 103}, {true, 100, 104}, {true, 150, 105}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.vertical ? "vertical" : "horizontal") + " at " + std::to_string(c.zoom) + "%, seed " +
                     std::to_string(c.seed));
        Document* document = AddDocument(Document::CreateNew());
        ASSERT_NE(document, nullptr);
        Settle();
        DocumentWindow* window = CurrentDocumentWindow;
        ASSERT_NE(window, nullptr);
        const HWND hwnd = window->GetHwnd();
        if (c.vertical)
        {
            // The answers are set up before the command that opens the dialog, so they are ready
            // when it appears.
            dialogsteps::AnswerDialog({[](HWND box) {
                dialogsteps::ClickItem(box, HVSetVerticalRadio);
                pn::testing::PressKey(VK_RETURN);
            }});
            RunCommand(0x2109, 0, 0);
            Settle();
            // Without this check a dialog that failed to apply would let the case run on in
            // horizontal text.
            ASSERT_TRUE(document->GetBody()->FirstMainFlow()->IsVertical());
        }
        window->SetZoom(c.zoom);
        pn::testing::SwitchInputMethod(true);
        Settle();

        // Each case has its own generator, so its edits do not depend on the cases before it.
        std::mt19937 random(c.seed);
        std::string trail;
        for (int step = 0; step < 60; ++step)
        {
            // The edits go through the keyboard and the input method, which act on the window with
            // the focus.
            SetFocus(hwnd);
            trail += Edit(random) + "\n";
            Settle();
            const std::vector<uint32_t> painted = Shown(hwnd);
            // Invalidates the whole client without asking for the background to be erased; the
            // Settle that follows does the painting.
            InvalidateRect(hwnd, nullptr, FALSE);
            Settle();
            const std::string difference = Difference(hwnd, painted, Shown(hwnd));
            if (!difference.empty())
            {
                // A failure that does not return from the test: the loop is left, but the input
                // method is still switched off and the document deleted, and the next case runs.
                // The trail lists the edits up to the one that went wrong.
                ADD_FAILURE() << difference << " differ from a whole repaint after:\n" << trail;
                break;
            }
        }
        pn::testing::SwitchInputMethod(false);
        document->GetBody()->SetModified(false);
        delete document;
        // Lets messages from the deletion finish before the next case opens its document and reads
        // CurrentDocumentWindow.
        Settle();
    }
}

}  // namespace
