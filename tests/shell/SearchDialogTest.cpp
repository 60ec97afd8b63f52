// The search box as a person uses it: typing or picking a text from the history, the direction
// and all check boxes, OK starting the search in the current document.
#include "tests/editing/EditingTestSupport.h"
#include "tests/platform/DialogTestSupport.h"
#include "tests/shell/DialogTestSupport.h"
#include "tests/shell/ShellTestSupport.h"

#include <string>

#include "platform/dialogs/DialogManager.h"
#include "shell/SearchState.h"

using namespace dialogtest;
using pn::testing::PressKey;
using pn::testing::TypeText;

namespace {

class SearchDialogTest : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        pn::dialogs::DialogManager::Reset();
        ASSERT_TRUE(RegisterResources());
        shelltest::ResetSettings();
        delete PSearchObject;
        PSearchObject = new PSearch;
    }
    void TearDown() override
    {
        delete PSearchObject;
        PSearchObject = nullptr;
        shelltest::ResetSettings();
        EditingTest::TearDown();
    }

    // Opened as the search command opens it.
    HWND OpenBox()
    {
        Route(0x221B);
        pn::testing::RunUntilIdle();
        return PSearchObject->GetHwnd();
    }

    static std::vector<std::string> ComboItems(HWND box)
    {
        std::vector<std::string> items;
        const int count = int(SendDlgItemMessageA(box, SearchTextCombo, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < count; ++i)
        {
            char item[400] = {};
            SendDlgItemMessageA(box, SearchTextCombo, CB_GETLBTEXT, WPARAM(i), LPARAM(item));
            items.push_back(item);
        }
        return items;
    }
};

TEST_F(SearchDialogTest, AnEmptyHistoryOpensEmptyAndTypingEnablesOk)
{
    HWND box = OpenBox();
    ASSERT_NE(nullptr, box);
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_EQ("検索", pn::testing::StateOf(box).title);
    EXPECT_EQ("", ItemText(box, SearchTextCombo));
    EXPECT_FALSE(ItemEnabled(box, IDOK));
    TypeText("ab");
    pn::testing::RunUntilIdle();
    EXPECT_EQ("ab", ItemText(box, SearchTextCombo));
    EXPECT_STREQ("ab", PSearchObject->GetText());
    EXPECT_TRUE(ItemEnabled(box, IDOK));
    pn::testing::SaveScreen(shelltest::ScreenPath("search-typed").c_str());
    PressKey(VK_BACK);
    PressKey(VK_BACK);
    pn::testing::RunUntilIdle();
    EXPECT_STREQ("", PSearchObject->GetText());
    EXPECT_FALSE(ItemEnabled(box, IDOK));
}

TEST_F(SearchDialogTest, OpensWithTheMostRecentTextAndPicksFromTheHistory)
{
    PSearchObject->SetText("first");
    PSearchObject->SetText("second");
    PSearchObject->SetText("first");
    EXPECT_STREQ("first", SearchTexts.GetAt(0));
    EXPECT_STREQ("second", SearchTexts.GetAt(1));
    EXPECT_STREQ("", SearchTexts.GetAt(2));

    HWND box = OpenBox();
    EXPECT_EQ("first", ItemText(box, SearchTextCombo));
    EXPECT_TRUE(ItemEnabled(box, IDOK));
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), ComboItems(box));
    // Down in the edit field walks the list from its first entry.
    PressKey(VK_DOWN);
    pn::testing::RunUntilIdle();
    EXPECT_EQ("first", ItemText(box, SearchTextCombo));
    PressKey(VK_DOWN);
    pn::testing::RunUntilIdle();
    EXPECT_EQ("second", ItemText(box, SearchTextCombo));
    EXPECT_STREQ("second", PSearchObject->GetText());
}

TEST_F(SearchDialogTest, AllDisablesBackwardWhichKeepsItsValue)
{
    HWND box = OpenBox();
    ClickItem(box, SearchBackwardCheck);
    pn::testing::RunUntilIdle();
    EXPECT_TRUE(PSearchObject->IsBackward());
    ClickItem(box, SearchAllCheck);
    pn::testing::RunUntilIdle();
    EXPECT_TRUE(PSearchObject->IsAll());
    EXPECT_FALSE(ItemEnabled(box, SearchBackwardCheck));
    EXPECT_TRUE(PSearchObject->IsBackward());
    pn::testing::SaveScreen(shelltest::ScreenPath("search-all").c_str());
    ClickItem(box, SearchAllCheck);
    pn::testing::RunUntilIdle();
    EXPECT_FALSE(PSearchObject->IsAll());
    EXPECT_TRUE(ItemEnabled(box, SearchBackwardCheck));
    EXPECT_TRUE(PSearchObject->IsBackward());

    // Hidden, not destroyed: the next showing keeps the check boxes and the place.
    ClickItem(box, IDCANCEL);
    pn::testing::RunUntilIdle();
    EXPECT_FALSE(IsWindowVisible(box));
    EXPECT_EQ(box, OpenBox());
    EXPECT_TRUE(ItemChecked(box, SearchBackwardCheck));
    EXPECT_TRUE(PSearchObject->IsBackward());
}

TEST_F(SearchDialogTest, OkWithoutADocumentOnlyBeeps)
{
    HWND box = OpenBox();
    TypeText("abc");
    pn::testing::RunUntilIdle();
    const int beeps = pn::testing::BeepCount();
    ClickItem(box, IDOK);
    pn::testing::RunUntilIdle();
    EXPECT_EQ(beeps + 1, pn::testing::BeepCount());
    EXPECT_TRUE(IsWindowVisible(box));
    EXPECT_STREQ("", SearchTexts.GetAt(0));
}

// The current text holds at most 254 bytes and never half a character; the history keeps the
// text whole, and picking it from the list cuts it again.
TEST_F(SearchDialogTest, LongTextsAreCutForTheBoxButKeptWholeInTheHistory)
{
    const std::string plain(300, 'a');
    PSearchObject->SetText(plain.c_str());
    EXPECT_EQ(std::string(254, 'a'), PSearchObject->GetText());
    EXPECT_EQ(plain, SearchTexts.GetAt(0));

    // "あ" is two bytes: the 254th byte would be the first half of one.
    const std::string wide = std::string(253, 'b') + "あああ";
    PSearchObject->SetText(wide.c_str());
    EXPECT_EQ(std::string(253, 'b'), PSearchObject->GetText());
    EXPECT_EQ(wide, SearchTexts.GetAt(0));

    OpenBox();
    // The box's text is read with one byte less.
    EXPECT_EQ(std::string(253, 'b'), PSearchObject->GetText());
    // Picked from the list, each entry is read whole and cut to the text's room.
    PressKey(VK_DOWN);
    pn::testing::RunUntilIdle();
    EXPECT_EQ(std::string(253, 'b'), PSearchObject->GetText());
    PressKey(VK_DOWN);
    pn::testing::RunUntilIdle();
    EXPECT_EQ(std::string(254, 'a'), PSearchObject->GetText());
}

TEST_F(SearchDialogTest, OkSearchesTheCurrentDocumentForwardBackwardAndAll)
{
    Document* document = FormattedDocument("xx needle yy needle\nneedle zz");
    DocumentWindow* window = OpenWindow(document);
    HWND box = OpenBox();
    TypeText("needle");
    pn::testing::RunUntilIdle();
    ClickItem(box, IDOK);
    pn::testing::RunUntilIdle();
    EXPECT_FALSE(IsWindowVisible(box));
    EXPECT_EQ("0:3-0:9", CurrentSpan(window));
    EXPECT_STREQ("needle", SearchTexts.GetAt(0));

    // Again from the box, Enter taken by the box as the program's loop offers it: the next match.
    OpenBox();
    EXPECT_EQ("needle", ItemText(box, SearchTextCombo));
    PressKey(VK_RETURN);
    Pump(box);
    EXPECT_EQ("0:13-0:19", CurrentSpan(window));

    OpenBox();
    ClickItem(box, SearchBackwardCheck);
    ClickItem(box, IDOK);
    pn::testing::RunUntilIdle();
    EXPECT_EQ("0:3-0:9", CurrentSpan(window));

    OpenBox();
    ClickItem(box, SearchAllCheck);
    ClickItem(box, IDOK);
    pn::testing::RunUntilIdle();
    EXPECT_EQ(3, Selections(window)->Count());
    EXPECT_STREQ("個数 : 3", MessageBarText());
    EXPECT_STREQ("needle", SearchTexts.GetAt(0));
    EXPECT_STREQ("", SearchTexts.GetAt(1));
}

} // namespace
