/*
 * Tests how the page setup of a document is computed from the settings, applied to the paper's
 * layout, and written to and read from a record. ComputePageDefaults carries the settings into
 * PageDefaults, and a PageSetupSection takes its starting values from there and keeps its margins
 * and the body frame in the layout's grid in step. The record tests build byte streams, some
 * through the normal writer and some by hand with bad values, and read them back against the same
 * body. A section read this way belongs to the test, which deletes it.
 */
#include "tests/document/BodyTestSupport.h"

#include "document/FrameGrid.h"
#include "foundation/PointerSet.h"
#include "shell/Settings.h"

namespace {

// The settings of the page defaults, put back after each test.
struct PageSettings
{
    // The initializers read the globals when the fixture is constructed, so the snapshot is taken
    // before the test body changes a setting.
    int paper = DefaultPaper, orientation = DefaultOrientation, divisor = DefaultMarginDiv;
    int header = DefaultHeaderSize, footer = DefaultFooterSize;
    int minTop = MinTopMargin, width = UserPageWidth, height = UserPageHeight;
    void Restore() const
    {
        DefaultPaper = paper;
        DefaultOrientation = orientation;
        DefaultMarginDiv = divisor;
        DefaultHeaderSize = header;
        DefaultFooterSize = footer;
        MinTopMargin = minTop;
        UserPageWidth = width;
        UserPageHeight = height;
    }
};

class PageSetupSectionTest : public BodyTest
{
protected:
    void TearDown() override
    {
        saved.Restore();
        BodyTest::TearDown();
    }

    // Packs each value as a 16-bit number, low byte first: 2973 (0x0B9D) becomes 9D 0B. Negative
    // values keep their two's complement form, so -1 becomes FF FF and can be used to test signed
    // reading.
    static ByteList Values(std::initializer_list<int> values)
    {
        ByteList bytes;
        for (int value : values)
        {
            bytes.push_back(uint8_t(value & 0xFF));
            bytes.push_back(uint8_t((value >> 8) & 0xFF));
        }
        return bytes;
    }

    // A 'ps' record around the section record of the given page-setup section.
    static ByteList PsRecord(PageSetupSection* section, PointerSet* layouts, std::vector<ByteList> strings)
    {
        ContentWriter writer;
        writer.stream.BeginChunk(PageSetupSection::ChunkTagPs, PageSetupSection::ChunkVersionPs);
        // The qualified call writes only the base class part. PageSetupSection's own Write would
        // add the section's real values, while here the caller supplies them, well formed or not.
        section->Section::Write(&writer.stream, layouts);
        for (const ByteList& bytes : strings)
            writer.stream.WriteBlob(bytes.data(), uint16_t(bytes.size()));
        writer.stream.EndChunk();
        return writer.Bytes();
    }

    // Returns null when the record is refused. The stream's error is handed out separately because
    // the reader, and its stream, end with this call. The caller deletes a section that is
    // returned.
    PageSetupSection* Read(const ByteList& bytes, PointerSet* layouts, int32_t* error)
    {
        ContentReader reader(bytes);
        PageSetupSection* read = PageSetupSection::Read(&reader.stream, body(), layouts);
        *error = reader.stream.Error();
        return read;
    }

    PageSettings saved;
};

TEST_F(PageSetupSectionTest, PageDefaultsComeFromTheSettingsWithTheirClamps)
{
    // Neither 30 nor 2 is accepted, so the paper falls back to index 1 and the orientation to
    // portrait.
    DefaultPaper = 30;
    DefaultOrientation = 2;
    UserPageWidth = 10000;
    UserPageHeight = 100;
    DefaultHeaderSize = 100;
    DefaultFooterSize = 200;
    ComputePageDefaults();
    EXPECT_EQ(1, PageDefaults.paperIndex) << "A4";
    EXPECT_EQ(OrientationPortrait, PageDefaults.orientation);
    // The user size is converted first and clamped afterwards: 10000 becomes 14173 and is cut to
    // 10800, while 100 becomes 142 and is raised to 709.
    EXPECT_EQ(14173, TenthsMmToDocument(10000));
    EXPECT_EQ(10800, PageDefaults.userWidth);
    EXPECT_EQ(709, PageDefaults.userHeight);
    EXPECT_EQ(425, TenthsMmToDocument(300));
    EXPECT_EQ(425, DefaultTopMargin(1, OrientationPortrait)) << "4208 / 18 = 233 is below the minimum";
    EXPECT_EQ(142, HeaderLimit());
    EXPECT_EQ(283, FooterLimit());
    EXPECT_EQ(4208, PaperWidth(1, OrientationLandscape));
    EXPECT_EQ(2973, PaperHeight(1, OrientationLandscape));

    // A divisor of 1 would make the margin as large as the paper, and it is raised to 3. The
    // minimum is set to 0 so that it cannot hide the quotient, 4208 / 3 = 1402. PageDefaults holds
    // computed values, so the settings have to be carried over again.
    DefaultMarginDiv = 1;
    MinTopMargin = 0;
    ComputePageDefaults();
    EXPECT_EQ(3, PageDefaults.marginDivisor);
    EXPECT_EQ(4208 / 3, DefaultTopMargin(1, OrientationPortrait));

    FrameMargins margins(3000, 2000, 0, 0);
    FitMarginsToSize(&margins, PaperExtent{1000, 4000});
    EXPECT_EQ(FrameMargins(2470, 1470, 0, 0), margins);
}

TEST_F(PageSetupSectionTest, ANewPaperIsTheDefaultOneWithItsBodyFrameInsideTheMargins)
{
    PageSetupSection* pageSetup = new PageSetupSection(body());
    body()->SetPageSetupSection(pageSetup);
    EXPECT_EQ(1, pageSetup->GetPaperIndex());
    EXPECT_EQ(2973, pageSetup->GetPaperWidth());
    EXPECT_EQ(4208, pageSetup->GetPaperHeight());
    EXPECT_EQ(DefaultPaperMargins(), pageSetup->GetMargins());
    EXPECT_EQ(1, pageSetup->GetFirstPageNumber());
    ASSERT_NE(nullptr, pageSetup->GetPaperPage());
    EXPECT_EQ(1, pageSetup->GetPageCount());
    ASSERT_NE(nullptr, pageSetup->GetBodyFrame());
    EXPECT_EQ(pageSetup->GetMargins().left, pageSetup->GetBodyLeft());
    EXPECT_EQ(pageSetup->GetMargins().top, pageSetup->GetBodyTop());
    // Slots count from 1. Every flow of a new paper needs a paragraph, even with no text in it.
    for (int slot = 1; slot <= pageSetup->SlotCount(); ++slot)
        EXPECT_NE(nullptr, pageSetup->FlowAt(slot)->FirstParagraph());

    // PlaceAt takes the point where the body's corner shall lie, not the paper's corner, so the
    // page origin ends up left of and above it by the body offset.
    pageSetup->PlaceAt(1000, 2000);
    EXPECT_EQ(1000 - pageSetup->GetBodyLeft(), pageSetup->GetPaperPage()->GetOrigin().x);
    EXPECT_EQ(2000 - pageSetup->GetBodyTop(), pageSetup->GetPaperPage()->GetOrigin().y);
}

TEST_F(PageSetupSectionTest, ANewPaperMovesTheBodyFrameAndThePages)
{
    body()->ResetToNew();
    PageSetupSection* pageSetup = body()->GetPageSetupSection();
    pageSetup->SetPaperIndex(1, OrientationLandscape);
    EXPECT_EQ(4208, pageSetup->GetPaperWidth());
    EXPECT_EQ(2973, pageSetup->GetPaperHeight());
    EXPECT_EQ(4208, pageSetup->GetLayout()->Grid()->Extent().x);
    EXPECT_EQ(body()->FirstPage()->GetOrigin().x, pageSetup->GetBodyLeft());

    // 1000 - 60 = 940 is left for top and bottom. 700 + 500 exceeds that by 260, so each gives up
    // 130. Left and right add up to 250, fit the width of 2000 and stay as given.
    pageSetup->SetPaper(UserPaperIndex, OrientationPortrait, PaperExtent{2000, 1000},
                        FrameMargins(700, 500, 100, 150));
    EXPECT_EQ(FrameMargins(570, 370, 100, 150), pageSetup->GetMargins()) << "fitted: 1000 - 60 left between";
    EXPECT_EQ(570, pageSetup->GetBodyTop());
    EXPECT_EQ(100, pageSetup->GetBodyLeft());
    // Recomputes the margins from the body frame's position. Getting the same numbers back shows
    // that the grid was moved to the fitted margins and not to the requested ones.
    pageSetup->MarginsFromBodyFrame();
    EXPECT_EQ(FrameMargins(570, 370, 100, 150), pageSetup->GetMargins());
    EXPECT_EQ(2000, body()->GetDocumentWidth());
}

TEST_F(PageSetupSectionTest, TheRecordHoldsTheSectionAndFixedLengthValues)
{
    body()->ResetToNew();
    PageSetupSection* pageSetup = body()->GetPageSetupSection();
    pageSetup->SetPaper(UserPaperIndex, OrientationLandscape, PaperExtent{3000, 2000}, FrameMargins(300, 200, 100, 50));
    pageSetup->SetFirstPageNumber(7);
    PointerSet layouts;
    // The record refers to its layout through this set, so the layout must be in it for writing
    // and the same set must be passed for reading.
    layouts.Add(pageSetup->GetLayout());
    ContentWriter writer;
    pageSetup->Write(&writer.stream, &layouts);
    ASSERT_EQ(0, writer.stream.Error());
    const ByteList bytes = writer.Bytes();
    EXPECT_EQ(Hex("26 73 70 01 00"), ByteList(bytes.begin(), bytes.begin() + 5));
    // The 07 00 is the first page number set above, stored low byte first.
    EXPECT_EQ(Hex("72 07 00 21"), ByteList(bytes.end() - 4, bytes.end()))
        << "the first page number closes the record";

    int32_t error = -1;
    PageSetupSection* read = Read(bytes, &layouts, &error);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(0, error);
    EXPECT_EQ(UserPaperIndex, read->GetPaperIndex());
    EXPECT_EQ(OrientationLandscape, read->GetOrientation());
    EXPECT_EQ(3000, read->GetPaperWidth());
    EXPECT_EQ(2000, read->GetPaperHeight());
    EXPECT_EQ(FrameMargins(300, 200, 100, 50), read->GetMargins());
    EXPECT_EQ(7, read->GetFirstPageNumber());
    // The read section refers to the very flow of the original and not to a copy, so both sections
    // hold it until the read one is deleted.
    EXPECT_EQ(pageSetup->FlowAt(1), read->FlowAt(1));
    EXPECT_EQ(nullptr, read->GetPaperPage()) << "the sheet is made when the body is read";
    // Second stage of reading: the paper page and the body frame can be asked for only after this
    // call.
    read->FinishReading();
    ASSERT_NE(nullptr, read->GetPaperPage());
    EXPECT_NE(nullptr, read->GetBodyFrame());
    delete read;
}

TEST_F(PageSetupSectionTest, OutOfRangePaperValuesAreMended)
{
    body()->ResetToNew();
    PageSetupSection* pageSetup = body()->GetPageSetupSection();
    PointerSet layouts;
    layouts.Add(pageSetup->GetLayout());
    // One stored set of values and what reading makes of it; margins run top, bottom, left, right.
    // An index out of range becomes 27 here, unlike in the settings, where it becomes 1. Sizes are
    // clamped to 709 and 10800, and a width of -5 giving 709 shows that it is read as signed. In
    // the last case 4208 - 60 = 4148 is left for margins of 5000, so each gives up 426.
    struct Case
    {
        int index, orientation, width, height;
        FrameMargins margins;
        int wantIndex, wantOrientation, wantWidth, wantHeight;
        FrameMargins wantMargins;
    } cases[] = {
        {40, 0, 3000, 4000, {300, 300, 200, 200}, 27, 0, 3000, 4000, {300, 300, 200, 200}},
        {-1, 1, 3000, 4000, {300, 300, 200, 200}, 27, 1, 3000, 4000, {300, 300, 200, 200}},
        {1, 5, 2973, 4208, {300, 300, 200, 200}, 1, 0, 2973, 4208, {300, 300, 200, 200}},
        {1, 0, 100, 30000, {300, 300, 200, 200}, 1, 0, 709, 10800, {300, 300, 200, 200}},
        // A negative margin is where the stored grid, the earlier case's, has the body's edge.
        {1, 0, -5, 4208, {-10, 300, -1, 200}, 1, 0, 709, 4208, {300, 300, 200, 200}},
        {1, 0, 2973, 4208, {3000, 2000, 200, 200}, 1, 0, 2973, 4208, {2574, 1574, 200, 200}},
    };
    // All cases read into the same layout, and each leaves its mended lines in that grid. The
    // order of the cases therefore matters: the one with negative margins expects the 300 and 200
    // of the case before it.
    for (const Case& c : cases)
    {
        const ByteList bytes =
            PsRecord(pageSetup, &layouts,
                     {Values({c.index}), Values({c.orientation}), Values({c.width, c.height}),
                      Values({c.margins.top, c.margins.bottom, c.margins.left, c.margins.right}), Values({1})});
        int32_t error = -1;
        PageSetupSection* read = Read(bytes, &layouts, &error);
        ASSERT_NE(nullptr, read) << c.index;
        EXPECT_EQ(0, error);
        EXPECT_EQ(c.wantIndex, read->GetPaperIndex());
        EXPECT_EQ(c.wantOrientation, read->GetOrientation());
        EXPECT_EQ(c.wantWidth, read->GetPaperWidth());
        EXPECT_EQ(c.wantHeight, read->GetPaperHeight());
        EXPECT_EQ(c.wantMargins, read->GetMargins()) << c.index << " " << c.width;
        read->MarginsFromBodyFrame();
        EXPECT_EQ(c.wantMargins, read->GetMargins()) << "the body frame's lines follow the mended values";
        delete read;
    }
}

TEST_F(PageSetupSectionTest, ByteStringsOfTheWrongLengthAreStreamErrors)
{
    body()->ResetToNew();
    PageSetupSection* pageSetup = body()->GetPageSetupSection();
    PointerSet layouts;
    layouts.Add(pageSetup->GetLayout());
    const uint16_t flows = body()->CountFlows();
    // The paper index takes exactly two bytes, so three are too many and one is too few. The
    // strings after it are well formed, which leaves the index as the only cause of the error.
    for (auto [index, want] : {std::pair<ByteList, int32_t>{Hex("01 00 00"), StreamTooLong},
                              std::pair<ByteList, int32_t>{Hex("01"), StreamEndsEarly}})
    {
        const ByteList bytes =
            PsRecord(pageSetup, &layouts, {index, Values({0}), Values({2973, 4208}), Values({0, 0, 0, 0}), Values({1})});
        int32_t error = -1;
        EXPECT_EQ(nullptr, Read(bytes, &layouts, &error));
        EXPECT_EQ(want, error);
    }
    EXPECT_EQ(flows, body()->CountFlows()) << "a refused record releases none of the body's flows";
    EXPECT_NE(nullptr, pageSetup->FlowAt(1)->FirstParagraph());
}

TEST_F(PageSetupSectionTest, APaperLayoutWithoutABodyFrameOrOfAnotherKindIsRefused)
{
    body()->ResetToNew();
    PointerSet layouts;
    Layout* withoutBody = ChainLayout(1, LayoutPageSetup);
    // The test holds its own use of this layout, given back at the end, so that a refused read
    // cannot take the last one.
    withoutBody->AddUse();
    layouts.Add(withoutBody);
    layouts.Add(body()->SectionAt(1)->GetLayout());
    const std::vector<ByteList> values = {Values({1}), Values({0}), Values({2973, 4208}), Values({0, 0, 0, 0}),
                                          Values({1})};
    PageSetupSection* source = body()->GetPageSetupSection();
    // The numbers are positions in the set: 1 is a page-setup layout without a body frame, 2 the
    // layout of an ordinary section. The section record is written by hand because no valid
    // section could produce these references.
    for (int index : {1, 2})
    {
        ContentWriter writer;
        writer.stream.BeginChunk(PageSetupSection::ChunkTagPs, 1);
        writer.stream.BeginChunk(Section::ChunkTagPm, 1);
        writer.stream.WriteUInt16(uint16_t(index));
        writer.stream.WriteUInt16(1);
        writer.stream.WriteUInt16(0);
        writer.stream.EndChunk();
        for (const ByteList& bytes : values)
            writer.stream.WriteBlob(bytes.data(), uint16_t(bytes.size()));
        writer.stream.EndChunk();
        int32_t error = -1;
        EXPECT_EQ(nullptr, Read(writer.Bytes(), &layouts, &error)) << index;
        EXPECT_EQ(StreamOutOfRange, error) << index;
    }
    EXPECT_NE(nullptr, source->GetPaperPage()) << "the document's own paper is untouched";
    withoutBody->Release();
}

} // namespace
