// The frame menu through the real router on documents formatted on the 360-dpi device, its
// dialogs answered as a person would.

#include "tests/editing/EditorTestSupport.h"
#include "tests/shell/DialogTestSupport.h"

#include "document/AnchoredLayout.h"
#include "document/InlineSection.h"
#include "document/Layout.h"
#include "document/Page.h"
#include "editing/LayoutCommands.h"
#include "resources/Resources.h"
#include "shell/MakeTableDialog.h"

using namespace dialogtest;

namespace {

constexpr int UndoCommandId = 0x2101;
constexpr int FileNameCommand = 0x210B;

class FrameCommandsTest : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        ASSERT_TRUE(RegisterResources());
    }

    std::vector<AnchoredLayout*> Tables() const
    {
        std::vector<AnchoredLayout*> tables;
        for (Paragraph* p = document_->GetBody()->FirstMainFlow()->FirstParagraph(); p; p = p->Next())
            for (int n = 0; n < p->Length(); ++n)
                if (IsObjectCode(p->CodeAt(n)))
                    if (AnchoredObject* object = document_->GetBody()->FindObject(ObjectIdFromCode(p->CodeAt(n))))
                        if (object->Kind() == AnchoredLayout::KindLayout)
                            tables.push_back(static_cast<AnchoredLayout*>(object));
        return tables;
    }
    static int Beeps(const std::function<void()>& action)
    {
        const int before = pn::testing::BeepCount();
        action();
        return pn::testing::BeepCount() - before;
    }
};

TEST_F(FrameCommandsTest, MakeTableAtThreeCaretsIsOneUndoableStep)
{
    Open("abcdef");
    Select({{0, 5, 0, 5}, {0, 1, 0, 1}, {0, 3, 0, 3}});
    InBox("表作成", {TypeInto(MakeTableColumnsEdit, "3"), TypeInto(MakeTableRowsEdit, "2"),
                    TypeInto(MakeTableWidthEdit, "50.8"), TypeInto(MakeTableHeightEdit, "25.4"), Key(VK_RETURN)});
    Route(MakeTableCommand);

    std::vector<AnchoredLayout*> tables = Tables();
    ASSERT_EQ(3u, tables.size());
    EXPECT_EQ(9, ParagraphAt(document_, 0)->Length());
    for (AnchoredLayout* table : tables)
    {
        Layout* layout = table->GetInlineSection()->GetPage()->GetLayout();
        EXPECT_EQ(720, layout->Width());
        EXPECT_EQ(360, layout->Height());
        EXPECT_NE(nullptr, table->GetInlineSection()->FlowAt(6));
        EXPECT_EQ(nullptr, table->GetInlineSection()->FlowAt(7));
    }
    // The caret is in the first cell of the table made last, its whole (empty) flow selected.
    SelectionList* list = Selections(window_);
    ASSERT_NE(nullptr, list->First());
    EXPECT_EQ(nullptr, GetFirstOrNextSelection(list, list->First()));
    TextFlow* flow = list->First()->GetFlow();
    int owners = 0;
    for (AnchoredLayout* table : tables)
        owners += table->GetInlineSection()->FlowAt(1) == flow ? 1 : 0;
    EXPECT_EQ(1, owners);
    EXPECT_TRUE(document_->GetBody()->IsModified());

    // Back in the main text first: a window's selection in a flow that goes away is not dropped
    // by the placeholder document window yet.
    Select({{0, 0, 0, 0}});
    Route(UndoCommandId);
    EXPECT_EQ("abcdef", Text());
    EXPECT_TRUE(Tables().empty());
}

TEST_F(FrameCommandsTest, MakeTableCancelledOrRefusedChangesNothing)
{
    Open("abc");
    Select({{0, 1, 0, 1}});
    InBox("表作成", {Key(VK_ESCAPE)});
    Route(MakeTableCommand);
    // A size of 0 closes the box like Cancel.
    InBox("表作成", {TypeInto(MakeTableWidthEdit, "0"), Click(IDOK)});
    Route(MakeTableCommand);
    EXPECT_EQ("abc", Text());
    EXPECT_EQ(1, Query(UndoCommandId) & 1);

    // Without a document window the command is grayed and beeps.
    CurrentDocumentWindow = nullptr;
    EXPECT_EQ(1, Query(MakeTableCommand) & 1);
    EXPECT_EQ(1, Beeps([] { Route(MakeTableCommand); }));
}

// With one object id left, three carets get one table; the body warns once.
TEST_F(FrameCommandsTest, MakeTableStopsWhenNoObjectIdIsLeft)
{
    Open("abc");
    DocumentBody* body = document_->GetBody();
    while (body->CountObjects() < DocumentBody::MaxObjectId - 1)
        Route(FileNameCommand);
    ASSERT_TRUE(body->CanAddObject());
    Select({{0, 0, 0, 0}, {0, 1, 0, 1}, {0, 2, 0, 2}});
    ClearMessages();
    InBox("表作成", {Key(VK_RETURN)});
    Route(MakeTableCommand);
    EXPECT_EQ(1u, Tables().size());
    EXPECT_EQ(DocumentBody::MaxObjectId, body->CountObjects());
    ASSERT_EQ(1u, ShownMessages().size());
    EXPECT_EQ("この文書ではこれ以上の表、図形、可変文字等を扱えません。", ShownMessages()[0].text);
}

} // namespace
