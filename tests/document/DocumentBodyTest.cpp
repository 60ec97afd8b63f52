/*
 * Checks a document body through its own calls: the default document, page stacking, idle
 * formatting, object ids, page numbers, sections and flows, text export and import, searching and
 * variable texts. Tests that need a section and a paper call ResetToNew first; the others start
 * from a body that has no flows and add just what they need. The body holds its flows in one list
 * whose order the formatting changes, so several tests read that order or show that a result does
 * not depend on it. Some tests also look at state outside the body, such as the message bar,
 * BusyCount and the page pointers PageNumberPage and PaperPagePlacedAt.
 */
#include "tests/document/BodyTestSupport.h"

#include "document/AllSectionsIterator.h"
#include "document/AnchoredLayout.h"
#include "document/AnchoredObject.h"
#include "foundation/FileNameValue.h"
#include "foundation/PageNumberValue.h"
#include "foundation/VariableNumberText.h"
#include "document/Layout.h"
#include "document/DocumentStatistics.h"
#include "editing/SelectionList.h"
#include "foundation/BufferedStream.h"
#include "shell/Cursors.h"
#include "shell/MainFrame.h"
#include "shell/PagePainting.h"
#include "document/VariableTextObject.h"

namespace {

class DocumentBodyTest : public BodyTest
{
protected:
    // The flows of the body in list order, each named by its first character.
    std::string FlowOrder()
    {
        std::string order;
        for (TextFlow* flow = body()->FirstFlow(); flow; flow = flow->NextFlow())
        {
            Paragraph* first = flow->FirstParagraph();
            // A flow with no paragraph or an empty first one shows as '-'. The cast to char keeps
            // one byte, so flows should start with distinct ASCII letters to be told apart.
            order += first && first->Length() > 0 ? char(first->CodeAt(0)) : '-';
        }
        return order;
    }

    static bool Dirty(TextFlow* flow) { return (flow->Flags() & TextFlow::FlagNeedsFormatting) != 0; }
    // SetFlags takes the bits to raise first and the bits to clear second. This writes the flow's
    // own bit only and does not raise the body's pending flag, which tests must set themselves if
    // they need it.
    static void SetDirty(TextFlow* flow, bool dirty)
    {
        flow->SetFlags(dirty ? TextFlow::FlagNeedsFormatting : 0, dirty ? 0 : TextFlow::FlagNeedsFormatting);
    }
};

TEST_F(DocumentBodyTest, ANewDocumentHasThePaperAStandardSectionAndOnePage)
{
    body()->ResetToNew();
    ASSERT_EQ(1, body()->SectionCount());
    Section* section = body()->SectionAt(1);
    EXPECT_STREQ("標準", section->GetLayout()->Name());
    EXPECT_EQ(LayoutOrdinary, section->GetLayout()->Kind());
    EXPECT_EQ(1, section->GetPageCount());
    ASSERT_NE(nullptr, body()->GetPageSetupSection());
    EXPECT_EQ(LayoutPageSetup, body()->GetPageSetupSection()->GetLayout()->Kind());
    ASSERT_NE(nullptr, body()->GetPaperPage());
    EXPECT_EQ(ContentPageBody, body()->GetPageBodyFrame()->ContentType());

    // The main flow is the section's, not a header or footer flow, and every flow has a paragraph.
    EXPECT_EQ(section->FlowAt(1), body()->FirstMainFlow());
    // Header and footer flows are in this list too, so the paper's flows are checked along with
    // the main one.
    for (TextFlow* flow = body()->FirstFlow(); flow; flow = flow->NextFlow())
        EXPECT_NE(nullptr, flow->FirstParagraph());

    // The body page lies where the body frame lies on the paper: A4 portrait with margins 1/18.
    Page* page = body()->FirstPage();
    EXPECT_EQ(body()->GetPageSetupSection()->GetBodyLeft(), page->GetOrigin().x);
    EXPECT_EQ(body()->GetPageSetupSection()->GetBodyTop(), page->GetOrigin().y);
    EXPECT_EQ(2973, body()->GetDocumentWidth());
    // The gap is counted below the last page as well, so even a single page measures its paper
    // height plus one gap.
    EXPECT_EQ(4208 + DocumentBody::PageGap, body()->GetDocumentHeight());
    EXPECT_EQ(page, body()->FirstPageShowingLayout(section->GetLayout()));
    EXPECT_EQ(body()->GetPaperPage(), body()->FirstPageShowingLayout(body()->GetPageSetupSection()->GetLayout()));
}

TEST_F(DocumentBodyTest, PagesAreStackedOnePaperHeightAndTheGapApart)
{
    body()->ResetToNew();
    PageSetupSection* pageSetup = body()->GetPageSetupSection();
    // The vertical margins (300) differ from the horizontal ones (200), so a mix-up of left and
    // top would show in the two checks of the body's origin.
    pageSetup->SetPaper(UserPaperIndex, OrientationPortrait, PaperExtent{3000, 4000}, FrameMargins(300, 300, 200, 200));
    // A new document already has one page, so this makes three.
    body()->SectionAt(1)->AppendPages(2);

    const int32_t x = pageSetup->GetBodyLeft();
    const int32_t y0 = pageSetup->GetBodyTop();
    EXPECT_EQ(200, x);
    EXPECT_EQ(300, y0);
    std::vector<int32_t> tops;
    for (Page* page = body()->FirstPage(); page; page = page->NextInDocument())
    {
        EXPECT_EQ(x, page->GetOrigin().x);
        tops.push_back(page->GetOrigin().y);
    }
    // Each step is 4000 of paper plus a gap of 90, so the tops are 300, 4390 and 8480. The height
    // is 3 * 4090 = 12270, with the last gap included.
    EXPECT_EQ((std::vector<int32_t>{y0, y0 + 4090, y0 + 8180}), tops);
    EXPECT_EQ(12270, body()->GetDocumentHeight());
    EXPECT_EQ(3000, body()->GetDocumentWidth());
}

TEST_F(DocumentBodyTest, IdleStepsWithCleanFlowsClearThePendingFlagOnce)
{
    TextFlow* a = FlowWithText("a");
    TextFlow* b = FlowWithText("b");
    // Clearing the flows' bits leaves the body's pending flag up, as the assertion below confirms.
    // The step therefore has to walk the list to find out that nothing is left to do.
    SetDirty(a, false);
    SetDirty(b, false);
    ASSERT_TRUE(body()->NeedsFormatting());
    // The list starts as "ab". The clean a goes behind b, and then b, which was last when the step
    // began, ends the pass without being moved. Without such an end mark, a list of clean flows
    // would rotate forever.
    EXPECT_FALSE(body()->FormatIdleStep());
    EXPECT_FALSE(body()->NeedsFormatting());
    EXPECT_EQ("ba", FlowOrder()) << "the pass ends at the flow that was last";

    // Later steps answer at once, even when a flow became dirty without telling the body.
    SetDirty(b, true);
    EXPECT_FALSE(body()->FormatIdleStep());
    EXPECT_EQ("ba", FlowOrder());
}

TEST_F(DocumentBodyTest, IdleStepsFormatTheFirstDirtyFlowAndMoveCleanOnesBehindTheLast)
{
    TextFlow* a = FlowWithText("a");
    TextFlow* b = FlowWithText("b");
    TextFlow* c = FlowWithText("c");
    TextFlow* d = FlowWithText("d");
    SetDirty(a, false);
    SetDirty(b, true);
    SetDirty(c, false);
    SetDirty(d, true);

    // From "abcd" the clean a moves to the end, then b is formatted and stays in front. A
    // formatted flow is moved only by a later step that finds it clean.
    EXPECT_TRUE(body()->FormatIdleStep());
    EXPECT_EQ("bcda", FlowOrder()) << "the clean flow in front went behind the last";
    EXPECT_FALSE(Dirty(b));
    EXPECT_TRUE(Dirty(d)) << "one step formats one flow";

    // Now b and c are both clean and move behind a, giving "dabc", and d is formatted. The pending
    // flag stays up because only a full pass without a dirty flow clears it.
    EXPECT_TRUE(body()->FormatIdleStep());
    EXPECT_EQ("dabc", FlowOrder());
    EXPECT_FALSE(Dirty(d));
    EXPECT_TRUE(body()->NeedsFormatting());

    EXPECT_FALSE(body()->FormatIdleStep());
    EXPECT_FALSE(body()->NeedsFormatting());
}

TEST_F(DocumentBodyTest, ABodyWithoutFlowsHasNothingToFormatOrToInsertInto)
{
    // There is no ResetToNew here, so the body has neither sections nor flows.
    ASSERT_EQ(nullptr, body()->FirstFlow());
    EXPECT_FALSE(body()->FormatIdleStep());
    EXPECT_FALSE(body()->NeedsFormatting());
    EXPECT_EQ(nullptr, body()->FirstMainFlow());
    ContentReader reader(ByteList{'a'});
    // With no main flow to receive the text the call has to do nothing; in particular it must not
    // create a flow.
    body()->InsertTextFile(&reader.stream, 353);
    EXPECT_EQ(0, body()->CountFlows());
}

TEST_F(DocumentBodyTest, FormatAllShowsTheBusyTextOnlyWhenAFlowNeedsIt)
{
    TextFlow* flow = FlowWithText("a");
    MessageBarPrintf("before");
    SetDirty(flow, false);
    body()->FormatAll();
    EXPECT_STREQ("before", MessageBarText()) << "no flow was formatted";
    EXPECT_FALSE(body()->NeedsFormatting());

    SetDirty(flow, true);
    // The first FormatAll cleared the body's pending flag and SetDirty touches only the flow, so
    // the flag has to be raised here as well for the flow to be formatted.
    body()->SetNeedsFormatting(true);
    body()->FormatAll();
    EXPECT_FALSE(Dirty(flow));
    EXPECT_STREQ("", MessageBarText()) << "the bar is cleared after the busy text";
    // The busy count must be back at zero after formatting, so that no busy state outlasts the
    // call.
    EXPECT_EQ(0, BusyCount);
}

// The plainest anchored object, used to fill up ids. Constructing one enters it in the body under
// the lowest free id, and deleting it frees that id again.
class PlainObject : public AnchoredObject
{
public:
    explicit PlainObject(DocumentBody* body) : AnchoredObject(body, nullptr, 0, 0) {}
};

TEST_F(DocumentBodyTest, ObjectIdsAreTheLowestFreeOnesUpTo4000AndTheLimitWarnsOnce)
{
    std::vector<PlainObject*> objects;
    for (int n = 1; n <= DocumentBody::MaxObjectId; ++n)
        objects.push_back(new PlainObject(body()));
    EXPECT_EQ(1, objects.front()->Id());
    EXPECT_EQ(4000, objects.back()->Id());
    EXPECT_EQ(4000, body()->CountObjects());
    // Ids start at 1, so 0 is free to mean that none is left.
    EXPECT_EQ(0, body()->FreeObjectId());

    // The warning is expected on stderr, so the capture must surround both calls: the second one
    // has to refuse as well, but silently.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(body()->CanAddObject());
    EXPECT_FALSE(body()->CanAddObject());
    const std::string shown = testing::internal::GetCapturedStderr();
    const std::string warning = "この文書ではこれ以上の表、図形、可変文字等を扱えません。";
    // The lambda is called on the spot and counts how often the warning occurs, since finding it
    // once would not show that it was not repeated.
    EXPECT_EQ(1u, [&] {
        size_t count = 0;
        for (size_t at = shown.find(warning); at != std::string::npos; at = shown.find(warning, at + 1))
            ++count;
        return count;
    }());

    // Ids were handed out in order from 1, so index 16 holds id 17. Deleting it leaves a hole in
    // the middle of a full range.
    delete objects[16];
    EXPECT_EQ(nullptr, body()->FindObject(17));
    EXPECT_EQ(17, body()->FreeObjectId());
    EXPECT_TRUE(body()->CanAddObject());
    // The new object is the youngest but takes the hole at 17. With no gaps left, the 18th object
    // visited must be the one with id 18, which fails if objects are kept in the order they were
    // made.
    objects[16] = new PlainObject(body());
    EXPECT_EQ(17, objects[16]->Id());
    EXPECT_EQ(objects[16], body()->FindObject(17));
    EXPECT_EQ(objects[17], body()->ObjectAt(18)) << "objects are visited in id order";
    for (PlainObject* object : objects)
        delete object;
    EXPECT_EQ(0, body()->CountObjects());
    EXPECT_EQ(1, body()->FreeObjectId());
}

TEST_F(DocumentBodyTest, ObjectCodesCarryTheIdInTheLowTwelveBits)
{
    // A code is 0x1000 plus the id, and masking with 0x0FFF gives the id back. Twelve bits reach
    // 4095, so the highest id, 4000, fits.
    EXPECT_EQ(0x1005, DocumentBody::CharCodeOfId(5));
    EXPECT_EQ(0x0FFF, DocumentBody::ObjectIdOfCode(0x1FFF));
    EXPECT_EQ(5, DocumentBody::ObjectIdOfCode(0x1005));
}

TEST_F(DocumentBodyTest, PageNumbersFollowTheFirstPageNumberWithSixteenBitWrap)
{
    body()->ResetToNew();
    body()->SectionAt(1)->AppendPages(1);
    Section* second = AddSection(ChainLayout(1), 2);
    body()->SetFirstPageNumber(5);

    // Two sections of two pages each carry the numbers 5 to 8. An index is number - first + 1, so
    // number 4 gives 0, which stands for no page, and the second section starts at index 3.
    EXPECT_EQ(4, body()->CountPages());
    EXPECT_EQ(5, body()->IndexToPageNumber(1));
    EXPECT_EQ(0, body()->PageNumberToIndex(4));
    EXPECT_EQ(nullptr, body()->PageByNumber(4));
    EXPECT_EQ(body()->FirstPage(), body()->PageByNumber(5));
    EXPECT_EQ(second->GetFirstPage(), body()->PageAtIndex(3));
    EXPECT_EQ(3, body()->PageIndexOf(second->GetFirstPage()));
    EXPECT_EQ(8, body()->PageNumberOf(second->GetLastPage()));
    EXPECT_EQ(nullptr, body()->PageAtIndex(5));
    EXPECT_EQ(nullptr, body()->PageAtIndex(0));

    // Index 2 gives 65535 + 1, which wraps to 0. The way back, 0 - 65535 + 1, is 2 in sixteen
    // bits, so both directions must wrap alike.
    body()->SetFirstPageNumber(65535);
    EXPECT_EQ(0, body()->IndexToPageNumber(2));
    EXPECT_EQ(2, body()->PageNumberToIndex(0));
}

TEST_F(DocumentBodyTest, TheLastPageIsNoneWhenTheLastSectionHasNoPage)
{
    body()->ResetToNew();
    // NewSection makes a section without pages. LastPage looks at the last section only and does
    // not fall back to an earlier one, so callers must expect null even when the document has
    // pages.
    Section* empty = body()->NewSection(ChainLayout(1));
    EXPECT_EQ(0, empty->GetPageCount());
    EXPECT_EQ(nullptr, body()->LastPage());
    EXPECT_NE(nullptr, body()->FirstPage());
    EXPECT_EQ(body()->SectionAt(1), body()->PreviousSection(empty));
    EXPECT_EQ(nullptr, body()->NextSection(empty));
}

TEST_F(DocumentBodyTest, UndoCommandsReachTheHistoryAndOtherIdsAnswerZero)
{
    body()->ResetToNew();
    // All four ids are tried against an empty history, and the ids just below and above the range
    // must not be taken for undo commands.
    for (uint16_t id = 0x2100; id <= 0x2103; ++id)
        EXPECT_EQ(1, body()->UndoCommand(id, 7)) << "an empty history grays " << id;
    EXPECT_EQ(0, body()->UndoCommand(0x2104, 7));
    EXPECT_EQ(0, body()->UndoCommand(0x20FF, 0));
}

TEST_F(DocumentBodyTest, AllSectionsComeInOrderThenObjectsThenThePaper)
{
    body()->ResetToNew();
    Section* second = AddSection(ChainLayout(2), 1);
    AllSectionsIterator sections(body());
    EXPECT_EQ(body()->SectionAt(1), sections.Next());
    EXPECT_EQ(second, sections.Next());
    // This document has no objects, so the paper's section comes straight after the ordinary ones.
    EXPECT_EQ(body()->GetPageSetupSection(), sections.Next());
    EXPECT_EQ(nullptr, sections.Next());
    sections.Restart();
    // The search goes on from the iterator's current place and leaves it behind the match, so the
    // same search repeated finds nothing until Restart.
    EXPECT_EQ(second, sections.FindByLayout(second->GetLayout()));
    EXPECT_EQ(nullptr, sections.FindByLayout(second->GetLayout()));
}

TEST_F(DocumentBodyTest, TheFirstPageFrameOfAFlowIsFoundInSectionsThenInThePaper)
{
    body()->ResetToNew();
    TextFlow* main = body()->SectionAt(1)->FlowAt(1);
    PageFrame* pageFrame = body()->FindPageFrameOfFlow(main);
    ASSERT_NE(nullptr, pageFrame);
    EXPECT_EQ(body()->FirstPage(), pageFrame->GetPage());
    TextFlow* header = body()->GetPageSetupSection()->FlowAt(1);
    ASSERT_NE(nullptr, header);
    EXPECT_EQ(body()->GetPaperPage(), body()->FindPageFrameOfFlow(header)->GetPage());
    EXPECT_TRUE(header->InPageSetupLayout());
    EXPECT_FALSE(main->InPageSetupLayout());
    // This flow is in the body's list but in no section's slot, so no page frame shows it.
    EXPECT_EQ(nullptr, body()->FindPageFrameOfFlow(FlowWithText("x")));
}

TEST_F(DocumentBodyTest, TextExportPutsLineBreaksBetweenMainFlowsAndLeavesModifiedToTheSave)
{
    body()->ResetToNew();
    InsertText(body()->SectionAt(1)->FlowAt(1), "one");
    Section* second = AddSection(ChainLayout(1), 1);
    InsertText(second->FlowAt(1), "two");
    InsertText(body()->GetPageSetupSection()->FlowAt(1), "header");
    body()->SetModified(true);

    // Each call exports into a fresh writer, so the texts before and after the flows are reordered
    // can be compared.
    auto exported = [this] {
        ContentWriter writer;
        EXPECT_EQ(0, body()->ExportText(&writer.stream));
        const ByteList bytes = writer.Bytes();
        return std::string(bytes.begin(), bytes.end());
    };
    // The break stands between the two flows and not after the last, and the header text is left
    // out.
    EXPECT_EQ("one\r\ntwo", exported());
    EXPECT_TRUE(body()->IsModified()) << "only a save that put the file in place clears it";

    // The idle formatting moves the flows it finds laid out to the end of the body's list, here
    // the first section's behind the second's; the text keeps the flows' order all the same.
    body()->FormatAll();
    // After FormatAll every flow is clean. Marking only the second section's flow makes the idle
    // step pass over the first section's flow and move it back; the assertion below makes sure
    // that the order really changed.
    second->FlowAt(1)->MarkNeedsFormat();
    body()->FormatIdleStep();
    ASSERT_EQ(second->FlowAt(1), body()->FirstFlow());
    EXPECT_EQ("one\r\ntwo", exported());
}

TEST_F(DocumentBodyTest, StatisticsCountFlowsAndPages)
{
    body()->ResetToNew();
    body()->SectionAt(1)->AppendPages(2);
    DocumentStatistics statistics;
    body()->CollectStatistics(&statistics);
    EXPECT_EQ(body()->CountFlows(), statistics.flows);
    EXPECT_EQ(1, statistics.pages) << "formatting first drops the pages the empty text does not reach";
    EXPECT_EQ(0, BusyCount);
}

TEST_F(DocumentBodyTest, TheMemoIsCopiedAndClearedByAnEmptyText)
{
    body()->SetMemo("メモ");
    EXPECT_STREQ("メモ", body()->GetMemo());
    // An empty text leaves no memo at all: GetMemo answers null, not an empty string.
    body()->SetMemo("");
    EXPECT_EQ(nullptr, body()->GetMemo());
}

} // namespace

namespace {

TEST_F(DocumentBodyTest, RefreshingVariablesUpdatesOnlyTheirKindAndMarksChanges)
{
    body()->ResetToNew();
    document.SetPath("old.pn");
    TextPos* anchor = body()->SectionAt(1)->FlowAt(1)->CreateStartPos();
    VariableTextObject* pageNumber =
        VariableTextObject::Create(body(), anchor, new PageNumberValue(&document, NumberFormHalfWidth));
    VariableTextObject* fileName = VariableTextObject::Create(body(), anchor, new FileNameValue(&document));
    // A recognisable cached text, so that a refresh of the wrong kind would be seen to overwrite
    // it.
    pageNumber->Update(7);
    // The modified flag is lowered before each refresh whose effect is checked, because otherwise
    // it would still be up from the insertions or an earlier refresh.
    body()->SetModified(false);
    body()->RefreshFileNames();
    EXPECT_FALSE(body()->IsModified()) << "the name is the same";
    EXPECT_EQ('7', pageNumber->CachedText()[0]) << "page numbers are not refreshed with file names";
    document.SetPath("new.pn");
    body()->RefreshFileNames();
    EXPECT_TRUE(body()->IsModified());
    EXPECT_EQ('n', fileName->CachedText()[0]);
    body()->SetModified(false);
    body()->RefreshPageNumbers();
    EXPECT_TRUE(body()->IsModified()) << "a page number always counts as changed";
    EXPECT_EQ(0, BusyCount);
    delete pageNumber;
    delete fileName;
    delete anchor;
}

TEST_F(DocumentBodyTest, InsertingATextFileMarksTheDocumentModifiedUnlessItStaysText)
{
    body()->ResetToNew();
    ContentReader reader(ByteList{'a'});
    body()->InsertTextFile(&reader.stream, 353);
    EXPECT_TRUE(body()->IsModified());
    document.SetSaveAsText(true);
    // The flag was up after the first insertion, so this shows that it gets lowered for a document
    // kept as text, not merely left unraised.
    body()->InsertTextFile(&reader.stream, 353);
    EXPECT_FALSE(body()->IsModified());
}

TEST_F(DocumentBodyTest, FindAllJoinsTheMatchesOfEveryFlow)
{
    body()->ResetToNew();
    InsertText(body()->SectionAt(1)->FlowAt(1), "ab ab");
    FlowWithText("xab");
    const CharCode text[] = {'a', 'b', 0};
    // Two matches come from the section's flow and one from a flow that no section shows, so the
    // search covers the body's whole list. The caller deletes the returned list, and no match
    // gives null instead of an empty one.
    SelectionList* found = body()->FindAll(text);
    ASSERT_NE(nullptr, found);
    EXPECT_EQ(3, found->Count());
    delete found;
    const CharCode missing[] = {'z', 0};
    EXPECT_EQ(nullptr, body()->FindAll(missing));
}

TEST_F(DocumentBodyTest, ADeletedPageIsForgottenAsThePageNumberAndThePlacedPage)
{
    body()->ResetToNew();
    Section* section = body()->SectionAt(1);
    section->AppendPages(1);
    Page* last = section->GetLastPage();
    // Both globals are plain pointers to a page. Deleting the page has to reset them, or they
    // would point to freed memory.
    PageNumberPage = last;
    // Called for its side effect: asking for the sheet's rectangle records this page in
    // PaperPagePlacedAt.
    last->GetSheetRect();
    EXPECT_EQ(last, PaperPagePlacedAt);
    section->RemoveLastPages(1);
    EXPECT_EQ(nullptr, PageNumberPage);
    EXPECT_EQ(nullptr, PaperPagePlacedAt);
}

} // namespace

namespace {

TEST_F(DocumentBodyTest, AnInlineObjectsSectionIsVisitedAndItsFlowsAreTold)
{
    body()->ResetToNew();
    TextFlow* main = body()->SectionAt(1)->FlowAt(1);
    InsertText(main, "text");
    // The table is anchored at the start of the flow, so its character stands before "text".
    TextPos* anchor = main->CreateStartPos();
    AnchoredLayout* object = AnchoredLayout::CreateTable(body(), anchor, 3000, 1000, 1, 1);
    delete anchor;
    Section* cell = object->PrivateSection();
    Layout* cellLayout = cell->GetLayout();
    TextFlow* cellFlow = cell->FlowAt(1);
    InsertText(cellFlow, "cell");
    // Created after the table so that it follows the cell's flow in the body's list, which the
    // save id check below relies on.
    TextFlow* later = FlowWithText("later");

    AllSectionsIterator sections(body());
    EXPECT_EQ(body()->SectionAt(1), sections.Next());
    EXPECT_EQ(cell, sections.Next());
    // With an object present its section comes between the ordinary sections and the paper.
    EXPECT_EQ(body()->GetPageSetupSection(), sections.Next());
    EXPECT_EQ(1, body()->CountObjectFlows());
    EXPECT_EQ(object, body()->FindAnchoredLayoutFor(cellLayout));
    EXPECT_EQ(cell->GetFirstPage(), body()->FirstPageShowingLayout(cellLayout));
    EXPECT_EQ(object, cell->GetFirstPage()->GetAnchoredObject());
    EXPECT_EQ(nullptr, body()->FirstPage()->GetAnchoredObject());
    EXPECT_EQ(nullptr, cell->GetFirstPage()->GetPlacedPaperPage()) << "inline pages have no sheet";
    EXPECT_EQ(cell->GetFirstPage(), body()->FindPageFrameOfFlow(cellFlow)->GetPage());
    EXPECT_TRUE(cellFlow->InInlineObject());
    EXPECT_FALSE(cellFlow->InPageSetupLayout());
    EXPECT_FALSE(main->InInlineObject());
    EXPECT_EQ(body()->SectionAt(1)->FlowSaveId(main) + 1, body()->SectionAt(1)->FlowSaveId(later))
        << "the cell's flow lies between them but is not counted";

    // Deleting the object's character deletes the object with its section and flows.
    TextPos start(main->FirstParagraph(), 0);
    // The object's character is at offset 0, so the range ends at offset 1. RawOfOffset turns that
    // offset into the raw position a TextPos takes.
    TextPos afterObject(main->FirstParagraph(), main->FirstParagraph()->RawOfOffset(1));
    DeleteRange(&start, &afterObject);
    EXPECT_EQ(0, body()->CountObjects());
    EXPECT_EQ(0, body()->CountObjectFlows());
}

} // namespace
