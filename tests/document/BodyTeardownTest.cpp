// A body goes with its tables whatever the order of its flows: a loaded body may list a table's
// cells before the flow that holds the table, and a nested table's cells before its outer's.
#include "tests/document/AnchoredObjectTestSupport.h"

#include "document/Document.h"

namespace {

using BodyTeardownTest = AnchoredObjectTest;

// Moves the flow to the end of the body's list.
void MoveToEnd(DocumentBody* body, TextFlow* flow)
{
    body->UnlinkFlow(flow);
    body->AppendFlow(flow);
}

TEST_F(BodyTeardownTest, TablesGoBeforeTheFlowsTheirPagesReach)
{
    auto* document = new Document();
    DocumentBody* owner = document->GetBody();
    owner->ResetToNew();
    TextFlow* main = owner->FirstMainFlow();
    TextPos at(main->FirstParagraph(), 0);
    AnchoredLayout* outer = AnchoredLayout::CreateTable(owner, &at, 3000, 1000, 2, 1);
    TextPos* cell = outer->PrivateSection()->FlowAt(2)->CreateStartPos();
    AnchoredLayout::CreateTable(owner, cell, 1000, 500, 1, 2);
    delete cell;
    owner->FormatAll();
    // Inner cells first, then the outer cells, the main flow last.
    for (int slot = 1; slot <= outer->PrivateSection()->SlotCount(); ++slot)
        MoveToEnd(owner, outer->PrivateSection()->FlowAt(slot));
    MoveToEnd(owner, main);
    ASSERT_EQ(owner->GetLastFlow(), main);
    ASSERT_EQ(2, owner->CountObjects());
    // The sanitizer sees any flow reached after it was freed.
    delete document;
}

} // namespace
