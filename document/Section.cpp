/*
 * Keeps a run of pages together with the table that says which flow runs through each flow slot of
 * their layout. Slot n stands for the layout's flow number n, so table and layout have to change
 * in step. Pages are added and removed at the end of the run, and SplitAt hands a tail to a new
 * section. Several sections may hold one flow, so releasing a section first checks that no page
 * frame shows the flow and no other section holds it. Loading takes two steps: Read restores
 * layout, flows and page count, then CreateStoredPages makes the pages.
 */
#include "document/Section.h"

#include "document/AllSectionsIterator.h"
#include "document/AnchoredLayout.h"
#include "document/DocumentBody.h"
#include "document/FrameGrid.h"
#include "document/Layout.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/TextFrame.h"
#include "foundation/BitSet.h"
#include "foundation/ContentStream.h"
#include "foundation/PointerSet.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"

#include <vector>

Section::Section(DocumentBody* body, Layout* layout)
{
    // The members' defaults leave layout_ null here, so Reinit has no earlier use to give back.
    Reinit(body, layout);
}

Section::Section(DocumentBody* body) : body_(body)
{
}

Section::~Section()
{
    // Has to come before the layout is given up: removing the pages and finding the owner's anchor
    // both ask the layout for its kind.
    ReleaseFlows();
    if (layout_)
        layout_->Release();
    layout_ = nullptr;
    delete storedFlags_;
}

// Only forgets: pages, flows and the layout's use are neither deleted nor released here, so a
// caller that still owns them must deal with them first. The stored flags are the one thing freed.
void Section::InitEmpty()
{
    body_ = nullptr;
    layout_ = nullptr;
    flows_.Clear();
    pageCount_ = 0;
    firstPage_ = nullptr;
    lastPage_ = nullptr;
    delete storedFlags_;
    storedFlags_ = nullptr;
}

void Section::Reinit(DocumentBody* body, Layout* layout)
{
    // The old use is given back first because InitEmpty merely clears the pointer.
    if (layout_)
        layout_->Release();
    InitEmpty();
    body_ = body;
    layout_ = layout;
    layout_->AddUse();
    // One null entry per flow of the layout, so that SetFlowAt, which ignores slots outside the
    // table, can fill them afterwards. A layout with 3 flows gives slots 1 to 3.
    for (int slot = 1; slot <= layout_->FlowCount(); ++slot)
        flows_.Append(nullptr);
}

uint16_t Section::FlowSaveId(TextFlow* flow)
{
    // Its place among the flows the body writes.
    uint16_t ordinal = 0;
    // Flows inside inline objects are passed over in the count. With flows A, B and C made in that
    // order and B in an inline object, A is written as 1 and C as 2. A null flow matches nothing
    // and gives 0.
    for (TextFlow* each : body_->FlowsInMakingOrder())
    {
        if (!each->InInlineObject())
            ++ordinal;
        if (each == flow)
            return ordinal;
    }
    return 0;
}

// Slots

TextFlow* Section::FlowAt(int slot) const
{
    if (slot < 1 || slot > flows_.Count())
        return nullptr;
    return static_cast<TextFlow*>(flows_.ItemAt(slot));
}

void Section::SetFlowAt(int slot, TextFlow* flow)
{
    // A slot outside the table is ignored, not added. The flow that was in the slot is not
    // released; that stays with the caller.
    if (slot < 1 || slot > flows_.Count())
        return;
    flows_.SetAt(slot, flow);
    // The slot's page frames now show another flow.
    if (body_)
        body_->ForgetFrameMarks();
}

int Section::SlotOfFlow(const TextFlow* flow) const
{
    // Empty slots hold null, so a search for null could otherwise report one of them as the slot
    // of a flow.
    if (!flow)
        return 0;
    return flows_.IndexOf(const_cast<TextFlow*>(flow));
}

TextFrame* Section::HeadOfSlot(int slot) const
{
    return layout_ ? layout_->FlowHead(slot) : nullptr;
}

TextFrame* Section::HeadOfFlow(const TextFlow* flow) const
{
    const int slot = SlotOfFlow(flow);
    return slot ? HeadOfSlot(slot) : nullptr;
}

TextFlow* Section::FlowOfFrame(const TextFrame* frame, int* slot) const
{
    // The slot number is the layout's own flow number for the frame's chain. It is handed out even
    // when the slot holds no flow, which RemoveLayoutFrame relies on to drop the slot.
    const int number = layout_ ? layout_->FlowNumberOf(frame) : 0;
    if (slot)
        *slot = number;
    return number ? FlowAt(number) : nullptr;
}

void Section::RemoveSlot(int slot)
{
    if (slot < 1 || slot > flows_.Count())
        return;
    // Later slots move down by one: with 3 slots, removing slot 2 makes the old slot 3 the new
    // slot 2. The flow itself is not released.
    flows_.RemoveAt(slot);
    // The frames of the later slots show the flows of the slots after theirs.
    if (body_)
        body_->ForgetFrameMarks();
}

int Section::AddSlotForNewHead(TextFrame* frame, TextFlow* flow)
{
    // The layout must already list the frame as a flow head, or the number is 0 and nothing is
    // added. With 2 slots, a head numbered 3 gets its flow appended as slot 3, while a head
    // numbered 2 already has a slot and the table stays as it is.
    const int number = layout_->FlowNumberOfHead(frame);
    if (number == 0)
        return 0;
    if (number == flows_.Count() + 1)
        flows_.Append(flow);
    return number;
}

int Section::CountEmptyFlows() const
{
    int count = 0;
    for (int slot = 1; slot <= flows_.Count(); ++slot)
        if (TextFlow* flow = FlowAt(slot))
            if (flow->IsEmpty())
                ++count;
    return count;
}

void Section::ClearFlowFrameCaches()
{
    for (int slot = 1; slot <= flows_.Count(); ++slot)
        if (TextFlow* flow = FlowAt(slot))
            flow->ForgetFirstPageFrame();
}

// Pages

Page* Section::AppendPages(uint16_t n)
{
    if (n == 0)
        return nullptr;
    Page* first = nullptr;
    // The count kept is the pages' own, so the new ones add to it.
    uint16_t count = firstPage_ ? pageCount_ : 0;
    for (uint16_t i = 0; i < n; ++i)
    {
        // The page gets the current last page as its predecessor; the section sets no links of its
        // own here, and the walk at the end depends on them.
        Page* page = new Page(this, lastPage_);
        if (!firstPage_)
            firstPage_ = page;
        lastPage_ = page;
        if (!first)
            first = page;
        ++count;
    }
    pageCount_ = count;
    // Pages of an inline layout are not placed by the body's page layout, so that step is skipped
    // for them.
    if (!layout_->IsInline())
    {
        body_->LayOutPagesFrom(first);
        body_->UpdateVisiblePages();
    }
    for (Page* page = first; page; page = page->GetNext())
        page->InvalidateInAllWindows();
    return first;
}

void Section::CreateStoredPages()
{
    // After Read the count stands for pages that do not exist yet. It is set to 0 so that they are
    // not counted while AppendPages makes them, and the flags follow last because they are applied
    // to real pages.
    const uint16_t n = pageCount_;
    pageCount_ = 0;
    AppendPages(n);
    ApplyStoredFlags();
}

void Section::ApplyStoredFlags()
{
    if (!storedFlags_)
        return;
    // Bit 0 belongs to the section's first page, the same order in which Write stores them.
    uint32_t i = 0;
    for (Page* page = firstPage_; page; page = page->GetNext(), ++i)
    {
        // Pages past the stored bits keep their header, as pages of a record without flags do.
        if (i < storedFlags_->Size())
            page->SetHeaderFlag(storedFlags_->Test(i));
    }
}

void Section::RemoveLastPages(uint16_t n)
{
    // Asking for more than there is removes all: 5 from a section of 3 pages becomes 3.
    if (n > pageCount_)
        n = pageCount_;
    if (n == 0)
        return;
    // A separate pass before any deletion, since it steps from page to page through links that the
    // next loop destroys.
    Page* page = lastPage_;
    for (uint16_t i = 0; i < n && page; ++i, page = page->PreviousInDocument())
        page->Reformat();
    for (uint16_t i = 0; i < n && lastPage_; ++i)
    {
        Page* doomed = lastPage_;
        // The predecessor is read while the page still exists, and the section's end moves back
        // before the page is freed.
        lastPage_ = doomed->GetPrevious();
        doomed->InvalidateInAllWindows();
        delete doomed;
    }
    // With the last page gone firstPage_ would still point at a freed page, and RecountPages walks
    // from there.
    if (!lastPage_)
        firstPage_ = nullptr;
    RecountPages();
    if (layout_->Kind() == LayoutOrdinary)
        body_->RelayoutViews();
    if (!layout_->IsInline())
    {
        body_->LayOutPages();
        body_->UpdateVisiblePages();
    }
}

void Section::RemovePagesFromPage(Page* page)
{
    // Removal works by count from the end, so the page and its followers are counted: page 3 of 5
    // gives 3. The page must belong to this section.
    uint16_t count = 0;
    for (Page* each = page; each; each = each->GetNext())
        ++count;
    RemoveLastPages(count);
}

bool Section::IsPageInUse(Page* page) const
{
    // Without flow slots there is no text to judge by, so such a page counts as in use and is not
    // cut by RemovePagesFrom.
    if (SlotCount() == 0)
        return true;
    // One page frame that is not formatted empty is enough to keep the page. Slots without a page
    // frame on it do not count.
    for (int slot = 1; slot <= SlotCount(); ++slot)
        if (PageFrame* pageFrame = page->PageFrameOfSlot(slot))
            if (!pageFrame->IsFormattedEmpty())
                return true;
    return false;
}

void Section::RemovePagesFrom(Page* page)
{
    Section* section = page->GetSection();
    DocumentBody* body = section->GetBody();
    if (Section* next = body->NextSection(section))
        body->InvalidatePagesFrom(next);

    // Looks for the first unused page, from the given page to the end of its section and then
    // through each later section from its first page. Only one cut is made: the method returns
    // after it.
    for (; section; section = body->NextSection(section), page = section ? section->GetFirstPage() : nullptr)
    {
        for (; page; page = page->GetNext())
        {
            if (section->IsPageInUse(page))
                continue;
            // Fetched before the cut, because the section may be removed and deleted below and
            // could then no longer be asked for its successor.
            Section* later = body->NextSection(section);
            section->RemovePagesFromPage(page);
            if (!section->GetFirstPage())
            {
                body->RemoveSection(section);
                delete section;
            }
            // Sections after the cut go whole or stay whole: one goes when it has no pages or its
            // first page is not in use. A page that is unused further inside a later section is
            // left alone.
            while (later)
            {
                Section* following = body->NextSection(later);
                Page* first = later->GetFirstPage();
                if (!first || !later->IsPageInUse(first))
                {
                    body->RemoveSection(later);
                    delete later;
                }
                later = following;
            }
            return;
        }
    }
}

Section* Section::SplitAt(Page* page)
{
    // The new section takes its own use of the same layout and names the same flows, so text
    // continues across the split. Splitting 5 pages at page 3 leaves 2 here and gives the new
    // section 3, numbered 1 to 3. Splitting at the first page leaves this section without pages.
    Section* split = new Section(body_, layout_);
    for (int slot = 1; slot <= split->SlotCount(); ++slot)
        split->SetFlowAt(slot, FlowAt(slot));

    // Read before the links are cut, as it becomes the last page of this section.
    Page* before = page->GetPrevious();
    split->firstPage_ = page;
    split->lastPage_ = lastPage_;
    for (Page* each = page; each; each = each->GetNext())
        each->SetSection(split);
    lastPage_ = before;
    if (!before)
        firstPage_ = nullptr;
    else
        before->ClearNext();
    page->ClearPrevious();
    // Counting follows the next links, so it has to wait until the link across the split is gone;
    // otherwise the moved pages would be counted here too.
    RecountPages();
    uint16_t number = 0;
    for (Page* each = page; each; each = each->GetNext())
        each->SetNumberInSection(++number);
    split->RecountPages();
    return split;
}

void Section::RecountPages()
{
    uint16_t count = 0;
    for (Page* page = firstPage_; page; page = page->GetNext())
        ++count;
    pageCount_ = count;
}

void Section::InvalidatePages()
{
    for (Page* page = firstPage_; page; page = page->GetNext())
        page->InvalidateInAllWindows();
}

Section* Section::Previous() const
{
    return body_->PreviousSection(const_cast<Section*>(this));
}

Section* Section::Next() const
{
    return body_->NextSection(const_cast<Section*>(this));
}

// Lookups

PageFrame* Section::FindPageFrameOfFlow(const TextFlow* flow) const
{
    // Only the first page is searched. The flow's frames are tried in chain order, so the answer
    // belongs to the earliest frame of the chain that has a page frame there.
    if (!firstPage_)
        return nullptr;
    for (TextFrame* frame = HeadOfFlow(flow); frame; frame = frame->NextInFlow())
        if (PageFrame* pageFrame = firstPage_->FindPageFrame(frame))
            return pageFrame;
    return nullptr;
}

PageFrame* Section::LastPageFrameOfFlow(const TextFlow* flow) const
{
    return lastPage_ ? lastPage_->LastPageFrameOfFlow(flow) : nullptr;
}

// Copies

Section* Section::CloneWithFlows(const char* name)
{
    // Only the layout is copied; the clone's slots name the same flows as this section's, so both
    // sections hold them.
    Layout* copy = Layout::LayoutCopy(body_, layout_, name);
    if (!copy)
        return nullptr;
    Section* clone = new Section(body_, copy);
    for (int slot = 1; slot <= clone->SlotCount(); ++slot)
        clone->SetFlowAt(slot, FlowAt(slot));
    return clone;
}

Section* Section::CloneOnLayout(Layout* layout)
{
    Section* clone = new Section(body_, layout);
    const int oldCount = SlotCount();
    const int newCount = clone->SlotCount();
    if (newCount >= oldCount)
    {
        for (int slot = 1; slot <= oldCount; ++slot)
            clone->SetFlowAt(slot, FlowAt(slot));
        // Slots the old section has no flow for get a new flow with a first paragraph, so that
        // they are not left null.
        for (int slot = oldCount + 1; slot <= newCount; ++slot)
        {
            TextFlow* flow = new TextFlow(body_);
            flow->CreateFirstParagraph();
            clone->SetFlowAt(slot, flow);
        }
        return clone;
    }
    // With fewer slots than flows, those with text go first and empty ones fill what is left.
    // Slots holding text A, empty B and text C on a layout with 2 slots give A and C; B is not
    // taken over, and this section's own table is unchanged.
    int next = 1;
    for (int pass = 0; pass < 2; ++pass)
    {
        const bool wantEmpty = pass == 1;
        for (int slot = 1; slot <= oldCount && next <= newCount; ++slot)
        {
            TextFlow* flow = FlowAt(slot);
            if (flow && flow->IsEmpty() == wantEmpty)
                clone->SetFlowAt(next++, flow);
        }
    }
    return clone;
}

bool Section::SameFlows(const Section* other) const
{
    // Order matters: the same flows in different slots are not the same, while two null slots in
    // the same place are.
    if (SlotCount() != other->SlotCount())
        return false;
    for (int slot = 1; slot <= SlotCount(); ++slot)
        if (FlowAt(slot) != other->FlowAt(slot))
            return false;
    return true;
}

bool Section::SameLayoutAndFlows(const Section* other) const
{
    return layout_ == other->layout_ && SameFlows(other);
}

// Enable tests

bool Section::HeldByLaterSection(const TextFlow* flow) const
{
    // A null flow is in no slot, so empty slots of the caller come out as not held.
    for (Section* later = Next(); later; later = later->Next())
        if (later->SlotOfFlow(flow))
            return true;
    return false;
}

bool Section::CanOpenPage() const
{
    if (SlotCount() == 0)
        return true;
    // From here on a page can be opened only when at least one flow goes on in a later section,
    // which takes two sections.
    if (body_->SectionCount() < 2)
        return false;
    for (int slot = 1; slot <= SlotCount(); ++slot)
        if (HeldByLaterSection(FlowAt(slot)))
            return true;
    return false;
}

bool Section::CanClosePage() const
{
    if (SlotCount() == 0)
        return pageCount_ > 1;
    if (body_->SectionCount() < 2)
        return false;
    // Every slot must agree, and one refusal decides. Text that a later section also holds is no
    // obstacle.
    for (int slot = 1; slot <= SlotCount(); ++slot)
    {
        TextFlow* flow = FlowAt(slot);
        if (!flow)
            continue;
        if (flow->IsEmpty())
        {
            // An empty flow linked to no other flow blocks the closing; one with a neighbour on
            // either side does not.
            if (!flow->NextFlow() && !flow->PreviousFlow())
                return false;
            continue;
        }
        if (HeldByLaterSection(flow))
            continue;
        // Text held by no later section must have ended before the last page: its last page frame
        // there has to exist and be formatted empty.
        PageFrame* last = LastPageFrameOfFlow(flow);
        if (!last || !last->IsFormattedEmpty())
            return false;
    }
    return true;
}

// Layout changes

void Section::ResizeLayout(int32_t width, int32_t height)
{
    if (layout_->Grid())
        layout_->Grid()->Scale(width, height);
    body_->LayOutPages();
}

void Section::RemoveLayoutFrame(TextFrame* frame)
{
    // The frame of the flow before the one that goes, on every page, lays its text out again:
    // its next frame then no longer starts where it ends, and the text reflows from there.
    std::vector<PageFrame*> before;
    const bool destroying = body_->IsDestroying();
    for (Page* page = firstPage_; page && !destroying; page = page->GetNext())
    {
        PageFrame* previous = page->FindPageFrame(frame);
        // Steps back past page frames of the same frame, which will be deleted too, until one of
        // another frame is found. That one may lie on an earlier page, so several pages can lead
        // to it in turn, and the check below drops such repeats.
        while (previous && previous->GetTextFrame() == frame)
            previous = previous->PreviousInFlow();
        if (previous && (before.empty() || before.back() != previous))
            before.push_back(previous);
    }
    // Comes after the search above, which walks links between page frames that are still whole.
    // Deleting null is harmless for pages without such a page frame.
    for (Page* page = firstPage_; page; page = page->GetNext())
        delete page->FindPageFrame(frame);
    for (PageFrame* previous : before)
        previous->MarkDirty(1);
    int slot = 0;
    TextFlow* flow = FlowOfFrame(frame, &slot);
    // While the body goes, its own last pass frees every flow once.
    PageFrame* shown = flow && !body_->IsDestroying() ? body_->FindPageFrameOfFlow(flow) : nullptr;
    if (flow && !body_->IsDestroying() && !shown)
    {
        // Cleared first, so that SlotOfFlow then finds the flow only if a second slot also holds
        // it.
        SetFlowAt(slot, nullptr);
        // Sections continue one another, so a flow shown nowhere may still be held elsewhere.
        if (!SlotOfFlow(flow) && !HeldByOtherSection(flow))
            ReleaseFlow(flow, nullptr);
    }
    // A flow that began in this frame starts again in its first frame left.
    if (shown)
        shown->MarkDirty(1);
    // The slot goes only with the last frame of its flow. A head with a next frame leaves its
    // chain, and so the slot, in place.
    if (layout_->FlowNumberOfHead(frame) != 0 && !frame->NextInFlow())
        RemoveSlot(slot);
}

// Releasing flows

bool Section::HeldByOtherSection(const TextFlow* flow) const
{
    AllSectionsIterator sections(body_);
    while (Section* section = sections.Next())
        if (section != this && section->SlotOfFlow(flow))
            return true;
    return false;
}

void Section::ReleaseFlows()
{
    if (!body_)
        return;
    if (!body_->IsDestroying())
    {
        for (Page* page = firstPage_; page; page = page->GetNext())
            for (PageFrame* pageFrame = page->GetFirstPageFrame(); pageFrame; pageFrame = pageFrame->GetNextOnPage())
                pageFrame->MarkDirtyAndNext();
    }
    // Pages go before the flows are examined, so a page frame found below belongs to some other
    // section and means the flow must live on.
    RemoveLastPages(pageCount_);
    TextPos* ownerAnchor = nullptr;
    if (layout_ && layout_->IsInline() && !body_->IsDestroying())
        if (AnchoredLayout* owner = body_->FindAnchoredLayoutFor(layout_))
            ownerAnchor = owner->Anchor();
    // While the body goes, its own last pass frees every flow once: slots that name one flow
    // twice, or a flow that a later section holds, cannot free it twice.
    for (int slot = 1; slot <= flows_.Count() && !body_->IsDestroying(); ++slot)
    {
        TextFlow* flow = FlowAt(slot);
        if (!flow || body_->FindPageFrameOfFlow(flow) || HeldByOtherSection(flow))
            continue;
        // A flow held in two slots is released once.
        for (int other = slot; other <= flows_.Count(); ++other)
            if (flows_.ItemAt(other) == flow)
                flows_.SetAt(other, nullptr);
        // Each call gets its own copy of the anchor because ReleaseFlow deletes the position it is
        // given. Without an owner it gets null and finds a fallback itself.
        ReleaseFlow(flow, ownerAnchor ? new TextPos(*ownerAnchor) : nullptr);
    }
    flows_.Clear();
}

TextPos* Section::FindFallback(TextFlow* flow) const
{
    // Looks for a flow that is still shown, nearest first: this section's slots, then main flows
    // outside the page-setup layout, then any flow made. The caller owns the position; null means
    // that no other flow is shown.
    for (int slot = 1; slot <= SlotCount(); ++slot)
    {
        TextFlow* other = FlowAt(slot);
        if (other && other != flow && body_->FindPageFrameOfFlow(other))
            return other->CreateStartPos();
    }
    for (TextFlow* other = body_->FirstMainFlow(); other; other = other->NextFlowMade())
        if (other != flow && !other->InPageSetupLayout() && body_->FindPageFrameOfFlow(other))
            return other->CreateStartPos();
    for (TextFlow* other = body_->FirstFlowMade(); other; other = other->NextFlowMade())
        if (other != flow && body_->FindPageFrameOfFlow(other))
            return other->CreateStartPos();
    return nullptr;
}

void Section::ReleaseFlow(TextFlow* flow, TextPos* fallback)
{
    // Takes over both the flow and the fallback. References into the flow are moved off before it
    // is deleted; while the body is going, that step is left out.
    if (!body_->IsDestroying())
    {
        if (!fallback)
            fallback = FindFallback(flow);
        flow->DropReferences(fallback);
    }
    delete fallback;
    delete flow;
}

// The record

void Section::Write(ContentStream* stream, PointerSet* layouts)
{
    // The order must match Read. Layout 2 with 3 pages and one slot holding flow 4 is written as
    // 2, 3, 1, 4 and then one header bit per page.
    stream->BeginChunk(ChunkTagPm, ChunkVersion);
    stream->WriteUInt16(uint16_t(layouts->IndexOf(layout_)));
    stream->WriteUInt16(pageCount_);
    stream->WriteUInt16(uint16_t(SlotCount()));
    for (int slot = 1; slot <= SlotCount() && !stream->Error(); ++slot)
        stream->WriteUInt16(FlowSaveId(FlowAt(slot)));
    if (stream->Error())
        return;
    BitSet flags(pageCount_);
    uint32_t i = 0;
    for (Page* page = firstPage_; page; page = page->GetNext(), ++i)
        flags.Assign(i, page->GetHeaderFlag());
    flags.Write(*stream);
    if (stream->Error())
        return;
    stream->EndChunk();
}

Section* Section::Read(Section* into, ContentStream* stream, DocumentBody* body, PointerSet* layouts,
                       PointerList* flows)
{
    uint16_t version = 0;
    stream->EnterChunk(ChunkTagPm, &version);
    if (stream->Error())
        return nullptr;
    if (version != ChunkVersion)
    {
        stream->SetError(StreamBadVersion);
        return nullptr;
    }
    const uint16_t layoutIndex = stream->ReadUInt16();
    const uint16_t pageCount = stream->ReadUInt16();
    const uint16_t slotCount = stream->ReadUInt16();
    if (stream->Error())
        return nullptr;
    // Layout numbers are 1-based, so 0 is refused as well as anything past the list, before the
    // list is asked.
    if (layoutIndex < 1 || layoutIndex > layouts->Count())
    {
        stream->SetError(StreamOutOfRange);
        return nullptr;
    }
    Layout* layout = static_cast<Layout*>(layouts->ItemAt(layoutIndex));
    Section* section = into;
    if (section)
        section->Reinit(body, layout);
    else
        section = new Section(body, layout);

    // The table keeps the layout's slot count whatever the record says: page frames index it.
    for (uint16_t slot = 1; slot <= slotCount && !stream->Error(); ++slot)
    {
        // Read even when the layout has no such slot, so that the flags after the numbers are
        // found in the right place. With 2 slots and 3 numbers the third is read and dropped; with
        // fewer numbers the remaining slots stay null until the end.
        const uint16_t id = stream->ReadUInt16();
        if (stream->Error() || slot > section->SlotCount())
            continue;
        TextFlow* flow = nullptr;
        if (flows)
            flow = id >= 1 && id <= flows->Count() ? static_cast<TextFlow*>(flows->ItemAt(id)) : nullptr;
        else
            flow = body->FlowAtIndex(id);
        section->SetFlowAt(slot, flow);
    }
    if (!stream->Error())
    {
        // Only the number is kept; the pages themselves are made later by CreateStoredPages.
        section->SetPageCount(pageCount);
        BitSet* stored = BitSet::Read(*stream);
        // A record that ends before the flags is accepted: the error is cleared, no flags are
        // kept, and the pages keep the header setting they are made with.
        if (stream->Error() == StreamChunkEnd)
            stream->SetError(StreamOk);
        else
            section->storedFlags_ = stored;
    }
    if (!stream->Error())
        stream->LeaveChunk();
    if (stream->Error())
    {
        // The flows named so far belong to the body; a failed record must not release them.
        section->ForgetFlows();
        // A record the caller passed in stays the caller's, now with an empty flow table; only one
        // made here is deleted.
        if (!into)
            delete section;
        return nullptr;
    }
    // Slots with no number in the record, or with one that led to no flow, get a new flow with a
    // first paragraph, so a section that was read successfully has no null slot.
    for (int slot = 1; slot <= section->SlotCount(); ++slot)
    {
        if (section->FlowAt(slot))
            continue;
        TextFlow* flow = new TextFlow(body);
        flow->CreateFirstParagraph();
        section->SetFlowAt(slot, flow);
    }
    return section;
}
