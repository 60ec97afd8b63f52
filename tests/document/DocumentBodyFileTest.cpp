#include "tests/document/BodyTestSupport.h"

#include "document/AnchoredLayout.h"
#include "document/CellRange.h"
#include "document/FillFrame.h"
#include "document/FrameGrid.h"
#include "document/InlineSection.h"
#include "document/LayoutCatalog.h"

namespace {

constexpr uint32_t FileFlags = 15;

class DocumentBodyFileTest : public BodyTest
{
protected:
    static std::string TextOf(TextFlow* flow)
    {
        std::string text;
        for (Paragraph* paragraph = flow->FirstParagraph(); paragraph; paragraph = paragraph->Next())
            for (int n = 0; n < paragraph->Length(); ++n)
                text += char(paragraph->CodeAt(n));
        return text;
    }

    ByteList Written(DocumentBody* source)
    {
        ContentWriter writer(FileFlags);
        source->Write(&writer.stream);
        EXPECT_EQ(0, writer.stream.Error());
        return writer.Bytes();
    }
};

TEST_F(DocumentBodyFileTest, ABodyReadsBackWithItsSectionsPaperFlowsAndMemo)
{
    body()->ResetToNew();
    InsertText(body()->SectionAt(1)->FlowAt(1), "main text");
    body()->SectionAt(1)->AppendPages(1);
    body()->SectionAt(1)->GetLastPage()->SetHeaderFlag(false);
    Section* second = AddSection(ChainLayout(2, LayoutOrdinary, false), 1);
    second->SetFlowAt(1, body()->SectionAt(1)->FlowAt(1));
    InsertText(second->FlowAt(2), "side");
    InsertText(body()->GetPageSetupSection()->FlowAt(1), "header");
    body()->GetPageSetupSection()->SetPaperIndex(4, OrientationLandscape);
    body()->SetFirstPageNumber(4);
    body()->SetHeaderStartPage(3);
    body()->SetMemo("覚え書き");
    body()->SetModified(true);
    const ByteList bytes = Written(body());
    EXPECT_TRUE(body()->IsModified()) << "writing alone does not make the document saved";
    EXPECT_EQ(Hex("24 63 64 24 65 6D"), ByteList(bytes.begin(), bytes.begin() + 6));

    Document copy;
    DocumentBody* read = copy.GetBody();
    ContentReader reader(bytes, FileFlags);
    read->SetModified(true);
    read->Read(&reader.stream);
    ASSERT_EQ(0, reader.stream.Error());
    EXPECT_FALSE(read->IsModified());
    EXPECT_STREQ("覚え書き", read->GetMemo());
    EXPECT_EQ(3, read->GetHeaderStartPage());
    EXPECT_EQ(4, read->GetFirstPageNumber());
    ASSERT_EQ(2, read->SectionCount());
    EXPECT_EQ(2, read->SectionAt(1)->GetPageCount());
    EXPECT_FALSE(read->SectionAt(1)->GetLastPage()->GetHeaderFlag());
    EXPECT_TRUE(read->SectionAt(1)->GetFirstPage()->GetHeaderFlag());
    EXPECT_STREQ("標準", read->SectionAt(1)->GetLayout()->Name());
    EXPECT_EQ(2, read->SectionAt(2)->SlotCount());
    EXPECT_EQ("main text", TextOf(read->SectionAt(1)->FlowAt(1)));
    EXPECT_EQ(read->SectionAt(1)->FlowAt(1), read->SectionAt(2)->FlowAt(1)) << "the shared flow is one flow";
    EXPECT_EQ("side", TextOf(read->SectionAt(2)->FlowAt(2)));
    EXPECT_EQ("header", TextOf(read->GetPageSetupSection()->FlowAt(1)));
    EXPECT_EQ(body()->CountFlows(), read->CountFlows());

    PageSetupSection* paper = read->GetPageSetupSection();
    EXPECT_EQ(4, paper->GetPaperIndex());
    EXPECT_EQ(OrientationLandscape, paper->GetOrientation());
    EXPECT_EQ(3643, paper->GetPaperWidth());
    ASSERT_NE(nullptr, paper->GetPaperPage());
    EXPECT_EQ(paper->GetBodyTop(), read->FirstPage()->GetOrigin().y);
    EXPECT_EQ(3 * (2577 + DocumentBody::PageGap), read->GetDocumentHeight());
    EXPECT_EQ(LayoutCatalog::Count(), LayoutCatalog::IndexOfLayout(nullptr));
}

// A body read back writes the bytes it was read from: its objects keep their ids and its flows
// their numbers, though reading makes them in the order the text holds them, not in the order
// they were made. Here a table made after another stands before it, one sits in a cell of the
// other, and a section's flow made after the tables' follows them in the body's list.
TEST_F(DocumentBodyFileTest, ABodyReadBackWritesTheSameBytes)
{
    body()->ResetToNew();
    TextFlow* main = body()->SectionAt(1)->FlowAt(1);
    InsertText(main, "ab");
    TextPos second(main->FirstParagraph(), 2);
    AnchoredLayout* later = AnchoredLayout::CreateTable(body(), &second, 2000, 1000, 2, 1);
    TextPos first(main->FirstParagraph(), 1);
    AnchoredLayout::CreateTable(body(), &first, 2000, 1000, 1, 2);
    TextPos* cell = later->GetInlineSection()->FlowAt(2)->CreateStartPos();
    AnchoredLayout::CreateTable(body(), cell, 1000, 500, 1, 1);
    delete cell;
    Section* side = AddSection(ChainLayout(1, LayoutOrdinary, false), 1);
    InsertText(side->FlowAt(1), "side");
    const ByteList bytes = Written(body());

    Document copy;
    ContentReader reader(bytes, FileFlags);
    copy.GetBody()->Read(&reader.stream);
    ASSERT_EQ(0, reader.stream.Error());
    ASSERT_EQ(3, copy.GetBody()->CountObjects());
    EXPECT_EQ(bytes, Written(copy.GetBody()));
}

// A grid keeps its lines in the order they were made, which no file holds: a row put above a
// layout's top row has its border last among them, while a grid rebuilt from the file has it
// first. Its cells' frames, stored by their places in the grid, are written in the rebuilt
// grid's order, so the body read back writes the same bytes.
TEST_F(DocumentBodyFileTest, ALayoutWithARowPutAboveItsTopReadsBackToTheSameBytes)
{
    body()->ResetToNew();
    Layout* layout = ChainLayout(1);
    FrameGrid* grid = layout->Grid();
    CellRange range;
    range.SetToCell(grid->TopBorder()->First());
    grid->InsertStrip(&range, 0, 1);
    ASSERT_EQ(range.top, grid->TopBorder());
    new FillFrame(range.TopLeft(), FillGray);
    AddSection(layout, 1);
    const ByteList bytes = Written(body());

    Document copy;
    ContentReader reader(bytes, FileFlags);
    copy.GetBody()->Read(&reader.stream);
    ASSERT_EQ(0, reader.stream.Error());
    EXPECT_EQ(bytes, Written(copy.GetBody()));
}

// The idle formatting moves the flows it finds laid out to the end of the body's list, and an
// unchanged body saves the same bytes before and after it, whatever order the list is in: here
// with a header, a table's cells and a section's frame of its own flow, the flows the formatting
// passes over before the one left to lay out. The bytes read back write themselves again.
TEST_F(DocumentBodyFileTest, IdleFormattingBetweenTwoSavesLeavesTheBytesAlone)
{
    body()->ResetToNew();
    TextFlow* main = body()->SectionAt(1)->FlowAt(1);
    InsertText(main, "ab");
    TextPos at(main->FirstParagraph(), 1);
    AnchoredLayout* table = AnchoredLayout::CreateTable(body(), &at, 2000, 1000, 2, 1);
    InsertText(table->GetInlineSection()->FlowAt(2), "cell");
    InsertText(body()->GetPageSetupSection()->FlowAt(1), "header");
    Section* side = AddSection(ChainLayout(2, LayoutOrdinary, false), 1);
    InsertText(side->FlowAt(2), "frame");
    body()->FormatAll();
    const ByteList before = Written(body());

    const TextFlow* firstBefore = body()->FirstFlow();
    side->FlowAt(2)->MarkNeedsFormat();
    while (body()->FormatIdleStep())
    {
    }
    ASSERT_NE(firstBefore, body()->FirstFlow()) << "the formatting moved flows in the list";
    EXPECT_EQ(before, Written(body()));

    Document copy;
    ContentReader reader(before, FileFlags);
    copy.GetBody()->Read(&reader.stream);
    ASSERT_EQ(0, reader.stream.Error());
    EXPECT_EQ(before, Written(copy.GetBody()));
}

TEST_F(DocumentBodyFileTest, TheMemoAloneCanBeRead)
{
    body()->ResetToNew();
    body()->SetMemo("memo");
    const ByteList bytes = Written(body());
    Document copy;
    ContentReader reader(bytes, FileFlags);
    copy.GetBody()->ReadMemoOnly(&reader.stream);
    EXPECT_EQ(0, reader.stream.Error());
    EXPECT_STREQ("memo", copy.GetBody()->GetMemo());
    EXPECT_EQ(0, copy.GetBody()->SectionCount());
}

// A body chunk whose one section names the given layout of its 'pi' list.
class BadBodyTest : public DocumentBodyFileTest
{
protected:
    // The layouts as listed; the paper record and the one section name them by 1-based index.
    ByteList BodyWith(std::vector<Layout*> layouts, int paperLayout, int sectionLayout)
    {
        ContentWriter writer(FileFlags);
        ContentStream& stream = writer.stream;
        stream.BeginChunkTagged(DocumentBody::BodyTag);
        stream.BeginChunkTagged(DocumentBody::MemoTag);
        stream.WriteString(nullptr);
        stream.EndChunk();
        stream.BeginChunk(DocumentBody::LayoutsTag, DocumentBody::LayoutsVersion);
        stream.WriteUInt16(0);
        stream.WriteUInt16(uint16_t(layouts.size()));
        for (Layout* layout : layouts)
            layout->Write(&stream);
        stream.BeginChunk(PageSetupSection::ChunkTagPs, 1);
        stream.BeginChunk(Section::ChunkTagPm, 1);
        stream.WriteUInt16(uint16_t(paperLayout));
        stream.WriteUInt16(1);
        stream.WriteUInt16(0);
        stream.EndChunk();
        const uint8_t values[] = {1, 0, 0, 0, 0x9D, 0x0B, 0x70, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0};
        stream.WriteBlob(values, 2);
        stream.WriteBlob(values + 2, 2);
        stream.WriteBlob(values + 4, 4);
        stream.WriteBlob(values + 8, 8);
        stream.WriteBlob(values + 16, 2);
        stream.EndChunk();
        stream.WriteUInt16(1);
        stream.BeginChunk(Section::ChunkTagPm, 1);
        stream.WriteUInt16(uint16_t(sectionLayout));
        stream.WriteUInt16(1);
        stream.WriteUInt16(0);
        stream.EndChunk();
        stream.WriteUInt16(1);
        stream.EndChunk();
        stream.BeginChunkTagged(DocumentBody::FlowsTag);
        stream.WriteUInt16(0);
        stream.EndChunk();
        stream.EndChunk();
        return writer.Bytes();
    }

    int32_t ReadInto(Document* target, const ByteList& bytes)
    {
        ContentReader reader(bytes, FileFlags);
        target->GetBody()->Read(&reader.stream);
        return reader.stream.Error();
    }
};

TEST_F(BadBodyTest, ASoundBodyWithoutFlowsReadsAndShowsItsPages)
{
    body()->ResetToNew();
    Document target;
    EXPECT_EQ(0, ReadInto(&target, BodyWith({body()->GetPageSetupSection()->GetLayout(),
                                             body()->SectionAt(1)->GetLayout()},
                                            1, 2)));
    DocumentBody* read = target.GetBody();
    ASSERT_EQ(1, read->SectionCount());
    // The empty slots got flows of their own, so every page frame shows a flow.
    EXPECT_NE(nullptr, read->SectionAt(1)->FlowAt(1));
    EXPECT_NE(nullptr, read->FirstPage()->PageFrameOfSlot(1)->FlowFromSection());
    EXPECT_NE(nullptr, read->FirstMainFlow());
    EXPECT_TRUE(read->FormatIdleStep() || !read->NeedsFormatting());
}

TEST_F(BadBodyTest, LayoutsOfTheWrongKindOrAPaperWithoutBodyAreRefused)
{
    body()->ResetToNew();
    Layout* paper = body()->GetPageSetupSection()->GetLayout();
    Layout* ordinary = body()->SectionAt(1)->GetLayout();
    Layout* paperWithoutBody = ChainLayout(1, LayoutPageSetup);
    paperWithoutBody->AddUse();
    struct Case
    {
        const char* what;
        std::vector<Layout*> layouts;
        int paperLayout, sectionLayout;
    } cases[] = {
        {"a section on the paper layout", {paper, ordinary}, 1, 1},
        {"a section layout index past the list", {paper, ordinary}, 1, 3},
        {"a paper on an ordinary layout", {ordinary, paper}, 1, 1},
        {"a paper without page body", {paperWithoutBody, ordinary}, 1, 2},
        {"a paper layout index of 0", {paper, ordinary}, 0, 2},
    };
    for (const Case& c : cases)
    {
        Document target;
        EXPECT_EQ(StreamOutOfRange, ReadInto(&target, BodyWith(c.layouts, c.paperLayout, c.sectionLayout))) << c.what;
    }
    paperWithoutBody->Release();
}

} // namespace
