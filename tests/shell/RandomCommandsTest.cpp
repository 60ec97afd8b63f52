// A document window worked hard by a careless hand: a seeded run of the named commands through
// the router, mixed with typed text, caret keys, mode switches and undo and redo, every dialog
// that comes up cancelled with Escape. Afterwards every page's grid is sound and the document
// saves and opens again to the same text.

#include "tests/shell/FrameTestSupport.h"
#include "tests/shell/DialogTestSupport.h"

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/Layout.h"
#include "document/Page.h"
#include "editing/CommandRouter.h"
#include "editing/CommandTable.h"
#include "foundation/Paragraph.h"
#include "foundation/TextFlow.h"
#include "resources/Resources.h"
#include "tests/document/FormattedStateSupport.h"
#include "tests/document/GridTestSupport.h"
#include "tests/support/RandomSeeds.h"

namespace {

// Commands that leave the window, print, reach the file system or the help, or open a window
// of their own: not what this run is about.
bool Skipped(int id)
{
    if (id >= 0x1F03 && id <= 0x1F05)  // new window, cascade, tile
        return true;
    if (id == 0x1F0B || id == 0x1F0C || id == 0x1F11)  // next/prev window, customize
        return true;
    if (id >= 0x2000 && id <= 0x20FF)  // the file menu
        return true;
    if (id >= 0x2300 && id <= 0x23FF)  // help
        return true;
    if (id == 0x150D || id == 0x2108 || id == 0x2125 || id == 0x2128)  // files, input method dictionary
        return true;
    return false;
}

class RandomCommandsTest : public shelltest::FrameTest
{
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        ASSERT_TRUE(RegisterResources());
        BuildCommandIndexes();
        CommandIndex index = GetCommandIdIndex();
        for (int n = 0; n < GetCommandCount(); ++n)
            if (!Skipped(index[n]->id))
                commands.push_back(index[n]->id);
    }

    // Whatever dialog or box comes up next is cancelled as a person would, with Escape.
    void ArmCanceller()
    {
        if (armed && !*armed)
            return;
        armed = std::make_shared<bool>(false);
        std::shared_ptr<bool> flag = armed;
        pn::testing::WhenIdle([flag] {
            HWND top = shelltest::TopDialog();
            if (top == nullptr || !IsWindowVisible(top))
                return false;
            *flag = true;
            pn::testing::PressKey(VK_ESCAPE);
            return true;
        });
    }

    void Step(std::mt19937& random, std::string* trail)
    {
        ArmCanceller();
        if (CurrentDocumentWindow != nullptr)
            SetFocus(CurrentDocumentWindow->GetHwnd());
        static const char* const texts[] = {"文章", "abc", "\r", "日本語の段落。\r", " ", "表"};
        static const UINT keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END, VK_BACK, VK_DELETE, VK_RETURN};
        static const int modes[] = {0x2119, 0x211A, 0x211B, 0x211C, 0x211D, 0x211E, 0x211F, 0x2120, 0x2121, 0x2122, 0x2123, 0x2124};
        const int kind = int(random() % 11);
        if (kind == 10 && CurrentDocumentWindow != nullptr)
        {
            // A drag (or a click, when it ends where it began) somewhere in the window.
            HWND window = CurrentDocumentWindow->GetHwnd();
            RECT client;
            GetClientRect(window, &client);
            const int width = std::max(1, int(client.right)), height = std::max(1, int(client.bottom));
            const POINT from = pn::testing::ScreenPoint(window, int(random() % width), int(random() % height));
            const POINT to = random() % 2 ? from : pn::testing::ScreenPoint(window, int(random() % width), int(random() % height));
            *trail += "drag " + std::to_string(from.x) + "," + std::to_string(from.y) + " " + std::to_string(to.x) + "," +
                      std::to_string(to.y) + "\n";
            pn::testing::MouseDown(from);
            pn::testing::MouseMove(to);
            pn::testing::MouseUp(to);
        }
        else if (kind < 3)
        {
            const char* text = texts[random() % std::size(texts)];
            *trail += std::string("type ") + text + "\n";
            pn::testing::TypeText(text);
        }
        else if (kind < 5)
        {
            const UINT key = keys[random() % std::size(keys)];
            const bool shift = random() % 3 == 0;
            *trail += (shift ? "shift key " : "key ") + std::to_string(key) + "\n";
            if (shift)
                pn::testing::PressKeyWith(key, {VK_SHIFT});
            else
                pn::testing::PressKey(key);
        }
        else if (kind < 6)
        {
            const int id = modes[random() % std::size(modes)];
            *trail += "mode " + std::to_string(id) + "\n";
            RunCommand(id, 0, 0);
        }
        else if (kind < 7)
        {
            const int id = random() % 2 ? 0x2101 : 0x2103;
            *trail += "undo/redo " + std::to_string(id) + "\n";
            RunCommand(id, 0, 0);
        }
        else
        {
            const int id = commands[random() % commands.size()];
            *trail += "command " + std::string(FindCommandById(id)->name) + "\n";
            RunCommand(id, 0, 0);
        }
        pn::testing::RunUntilIdle();
    }

    std::vector<int> commands;
    std::shared_ptr<bool> armed;
};

TEST_F(RandomCommandsTest, ASeededRunLeavesSoundGridsAndAFileThatOpensAgain)
{
    for (unsigned seed : RandomSeedsToRun(4))
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Document* document = AddDocument(Document::CreateNew());
        ASSERT_NE(document, nullptr);
        pn::testing::RunUntilIdle();
        std::mt19937 random(seed);
        std::string trail;
        for (int step = 0; step < 150; ++step)
            Step(random, &trail);
        RunCommand(0x2119, 0, 0);  // back to text selection
        pn::testing::RunUntilIdle();
        SCOPED_TRACE(trail);

        // Redone to the end, then undone to the start and redone again, every flow's text is the
        // same.
        for (int n = 0; n < 600; ++n)
            RunCommand(0x2103, 0, 0);
        pn::testing::RunUntilIdle();
        const std::string done = EveryFlowText(document->GetBody());
        for (int n = 0; n < 600; ++n)
            RunCommand(0x2101, 0, 0);
        pn::testing::RunUntilIdle();
        for (int n = 0; n < 600; ++n)
            RunCommand(0x2103, 0, 0);
        pn::testing::RunUntilIdle();
        EXPECT_EQ(done, EveryFlowText(document->GetBody()));

        DocumentBody* body = document->GetBody();
        body->FormatAll();
        for (uint16_t index = 1; index <= body->CountPages(); ++index)
            EXPECT_EQ("", CheckGrid(body->PageAtIndex(index)->GetLayout()->Grid(), nullptr, true)) << "page " << index;

        const std::string name = "random" + std::to_string(seed) + ".pn";
        ASSERT_TRUE(document->SetPath(scratch.Program(name).c_str()));
        body->SetModified(true);
        document->HandleCommand(0, Document::CommandSave);
        pn::testing::RunUntilIdle();
        ASSERT_FALSE(document->GetError());
        const std::string text = EveryFlowText(document->GetBody());
        const uint16_t pages = body->CountPages();
        delete document;
        pn::testing::RunUntilIdle();

        Document* again = AddDocument(Document::Open(scratch.Program(name).c_str()));
        ASSERT_NE(again, nullptr);
        pn::testing::RunUntilIdle();
        EXPECT_EQ(text, EveryFlowText(again->GetBody()));
        EXPECT_EQ(pages, again->GetBody()->CountPages());
        delete again;
        pn::testing::RunUntilIdle();
    }
}

}  // namespace
