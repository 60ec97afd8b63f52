// A bookmark made on selected text and chosen again from the bookmark menu selects that text.
#include "tests/app/AppTestSupport.h"

#include <functional>

#include "editing/EditController.h"
#include "editing/Selection.h"
#include "editing/SelectionList.h"
#include "foundation/TextPos.h"

using namespace apptest;
using pn::testing::PressKey;
using pn::testing::PressKeyWith;

namespace {

constexpr WPARAM MakeMarkCommand = 0x221F;
// The first entry of the bookmark menu.
constexpr WPARAM FirstBookmarkCommand = 0x1E00;

// Taken once the program's dialog with this template is up.
void WhenDialog(const char* name, std::function<void(HWND)> act)
{
    std::string wanted = name;
    pn::testing::WhenIdle([wanted, act] {
        DialogBase* top = GetTopModalDialog();
        if (!top || wanted != top->GetTemplateName() || !IsWindowVisible(top->GetHwnd()))
            return false;
        act(top->GetHwnd());
        return true;
    });
}

std::pair<int, int> SelectedOffsets()
{
    Selection* range = CurrentDocumentWindow->GetEditController()->GetSelectionList()->First();
    return {range->GetStart()->Offset(), range->GetEnd()->Offset()};
}

TEST_F(ApplicationTest, ChoosingABookmarkSelectsItsTextAgain)
{
    std::pair<int, int> marked, moved, chosen;
    Then([] { pn::testing::TypeText("拝啓敬具"); });
    Then([] {
        PressKey(VK_HOME);
        PressKeyWith(VK_RIGHT, {VK_SHIFT});
        PressKeyWith(VK_RIGHT, {VK_SHIFT});
    });
    Then([&] {
        marked = SelectedOffsets();
        PostMessageA(MainWindow(), WM_COMMAND, MakeMarkCommand, 0);
    });
    // The name offered is the selected text.
    WhenDialog("SetMarkDlg", [](HWND) { PressKey(VK_RETURN); });
    Then([] { PressKey(VK_END); });
    Then([&] {
        moved = SelectedOffsets();
        PostMessageA(MainWindow(), WM_COMMAND, FirstBookmarkCommand, 0);
    });
    Then([&] {
        chosen = SelectedOffsets();
        PressKeyWith(VK_F4, {VK_MENU});
    });
    // Leaving without saving.
    pn::testing::WhenIdle([] {
        HWND box = TopDialog();
        if (!box || !IsWindowVisible(box))
            return false;
        PressKey('N');
        return true;
    });
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(marked, std::make_pair(0, 2));
    EXPECT_NE(moved, marked) << "the caret left the marked text";
    EXPECT_EQ(chosen, marked);
}

} // namespace
