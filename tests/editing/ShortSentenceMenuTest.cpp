// A short sentence chosen from its menu replaces the selection, its CR LF a line break.

#include "tests/editing/EditingTestSupport.h"

#include <cstring>

#include "foundation/AbbrevTable.h"
#include "shell/DynamicMenu.h"

namespace {

// Defines a short sentence that holds a line break, chooses its menu item and checks the text put
// in before "xy", with the dynamic menus reset around each test so that no entries carry over.
class ShortSentenceMenuTest : public EditingTest
{
protected:
    void SetUp() override
    {
        EditingTest::SetUp();
        ResetDynamicMenus();
    }
    void TearDown() override
    {
        ResetDynamicMenus();
        EditingTest::TearDown();
    }
};

TEST_F(ShortSentenceMenuTest, MenuItemInsertsTheTextWithLineBreaks)
{
    Document* document = FormattedDocument("xy");
    DocumentWindow* window = OpenWindow(document);
    const char text[] = "第一\r\n第二";
    // Allocated with new[] and handed to Define; the test does not free it.
    char* block = new char[sizeof text];
    std::memcpy(block, text, sizeof text);
    int index = TheAbbrevTable.Define("二行", block, document);
    ASSERT_GT(index, 0);
    const std::vector<DynamicMenuEntry>& entries = FindDynamicMenu(DynamicMenuShortSentences)->sortedEntries;
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(Query(0x1900), 0);
    EXPECT_EQ(Query(0x1901), 0) << "an item past the entries does nothing";
    Route(0x1900);
    Paragraph* first = document->GetBody()->FirstMainFlow()->FirstParagraph();
    // The CR LF became a line break inside the paragraph, so no second paragraph follows.
    EXPECT_EQ(first->Next(), nullptr) << "one paragraph";
    EXPECT_EQ(MainText(document), "第一\n第二xy");
    (void)window;
}

} // namespace
