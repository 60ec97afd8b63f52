/*
 * Keeps the contents of one document in memory: its sections and pages, text flows, anchored
 * objects, memo and undo history, and moves them to and from a stream of nested chunks. Each flow
 * appended stands in two linked lists: a working list that idle formatting reorders freely, and
 * one sorted by identity that gives numbering, export and search a steady order. Reading makes
 * empty flows first, then layouts and sections, then fills in the text, and makes the stored pages
 * last. Formatting visits the flows marked for it, one step at a time or all at once, and then
 * drops pages past the end of the text. A separate step stacks the pages into one tall area for
 * the windows.
 */
#include "document/DocumentBody.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "document/AllSectionsIterator.h"
#include "document/AnchoredLayout.h"
#include "document/BuiltinBlueprints.h"
#include "document/Document.h"
#include "document/DocumentStatistics.h"
#include "document/FlowFormatting.h"
#include "document/InlineSection.h"
#include "document/Layout.h"
#include "document/LayoutBlueprint.h"
#include "document/LayoutCatalog.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/PageSetupSection.h"
#include "document/PlainTextImport.h"
#include "document/Section.h"
#include "document/TextFrame.h"
#include "document/VariableTextObject.h"
#include "editing/Search.h"
#include "editing/SelectionList.h"
#include "editing/UndoHistory.h"
#include "foundation/BitSet.h"
#include "foundation/ContentStream.h"
#include "foundation/MarkTable.h"
#include "foundation/MemoryManager.h"
#include "foundation/PointerSet.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "platform/win32/User.h"
#include "shell/Application.h"
#include "shell/Cursors.h"
#include "shell/DocumentWindow.h"
#include "shell/MainFrame.h"
#include "shell/PennMsg.h"

namespace {

// MB_ICONHAND with OK.
constexpr UINT WarningStyle = 16;
constexpr int StateQueryCode = 7;
// Passes settle in two or three; the bound only guards against flows that keep dirtying each other.
constexpr int MaxFormatPasses = 16;

// Orders the object set by id. The tree is searched by this order, so an object's id must not
// change while it is entered.
int CompareObjectsById(const void* a, const void* b)
{
    const WORD left = static_cast<const AnchoredObject*>(a)->Id();
    const WORD right = static_cast<const AnchoredObject*>(b)->Id();
    return left < right ? -1 : left > right ? 1 : 0;
}

// The key is the id itself carried in a pointer, as IdKey packs it, and is never followed. The
// order must agree with CompareObjectsById, or a search would take the wrong branch of the tree.
int CompareObjectWithId(const void* item, const void* key)
{
    const WORD id = static_cast<const AnchoredObject*>(item)->Id();
    const WORD wanted = WORD(reinterpret_cast<uintptr_t>(key));
    return id < wanted ? -1 : id > wanted ? 1 : 0;
}

const void* IdKey(WORD id)
{
    return reinterpret_cast<const void*>(uintptr_t(id));
}

// Read as released while again repeats a command, so a repeated undo stays the kind it was.
bool IsControlHeld()
{
    return IsCtrlDown();
}

// Tells the running text from the flows of the page setup and of table cells. ExportText writes
// just these flows, and FirstMainFlow looks for one to take imported text.
bool IsMainFlow(TextFlow* flow)
{
    return !flow->InPageSetupLayout() && !flow->InInlineObject();
}

} // namespace

// Makes no section and no page setup: ResetToNew or Read supplies them. The bit table has one bit
// more than the highest id, so that an id is its own index.
DocumentBody::DocumentBody(Document* owner)
    : owner_(owner), undoHistory_(new UndoHistory(this)), objects_(new AvlSet(CompareObjectsById, CompareObjectWithId)),
      objectIds_(new BitSet(MaxObjectId + 1))
{
    // Id 0 stands for "no object". Its bit is taken here and never given back, so FreeObjectId
    // cannot hand it out.
    objectIds_->Assign(0, true);
}

// The order matters throughout: frames, sections and page setup go first, then objects, then
// flows, and at the end the containers the earlier steps still read. The loop over the objects
// ends only because an object leaves the set as it is deleted.
DocumentBody::~DocumentBody()
{
    // Set before anything is deleted, so that code run by the destructors below can tell that the
    // whole body is going.
    destroying_ = true;
    for (int n = 1; n <= sections_.Count(); ++n)
        static_cast<Section*>(sections_.ItemAt(n))->GetLayout()->DeleteTextFrames();
    while (Section* section = static_cast<Section*>(sections_.First()))
    {
        // The section leaves the list and the count is renewed before it is deleted, so a walk
        // over the sections started from its destructor does not meet it half gone.
        sections_.PopFront();
        RecountSections();
        delete section;
    }
    if (pageSetup_)
    {
        pageSetup_->GetLayout()->DeleteTextFrames();
        // The member is cleared before the delete, so that GetPaperPage and GetPageBodyFrame
        // answer null while the page setup is being taken apart.
        PageSetupSection* pageSetup = pageSetup_;
        pageSetup_ = nullptr;
        delete pageSetup;
    }
    LayoutCatalog::DropDocument(this);
    // The objects go while every flow still lives: a table's pages and frames reach its cells'
    // flows as they go, and a loaded body lists the cells of a table before the flow that holds
    // it as often as after. A paragraph then finds no object for the code it keeps.
    while (AnchoredObject* object = ObjectAt(1))
        delete object;
    // The sections released no flow while the body goes: two of them may hold one flow, and a
    // half-read body has no pages to tell which shows it. So every flow goes here, once.
    while (firstFlow_)
        delete firstFlow_;
    FreeBlock(memo_);
    memo_ = nullptr;
    delete undoHistory_;
    undoHistory_ = nullptr;
    // Not earlier, since the loop over the objects asks this set for its first member on each
    // round.
    delete objects_;
    delete objectIds_;
    if (TheMarkTable && owner_)
        TheMarkTable->RemoveDocument(owner_);
}

// Gives an empty body its page setup and one section with one page. It overwrites pageSetup_
// without deleting an earlier one, so it is meant for a body that has none. When the blueprint
// gives no layout, the body is left with no section.
void DocumentBody::ResetToNew()
{
    pageSetup_ = new PageSetupSection(this);
    Layout* layout = Layout::LayoutFromBlueprint(this, StandardBlueprint(), LayoutOrdinary, "標準");
    if (layout)
        AddSectionOnLayout(layout, 1);
}

// Builds a section whose slots each have a flow of their own, and only then appends the pages, so
// that the pages find flows to show. The answer is what AppendPages gives.
Page* DocumentBody::AddSectionOnLayout(Layout* layout, uint16_t pages)
{
    Section* section = NewSection(layout);
    for (int slot = 1; slot <= section->SlotCount(); ++slot)
        section->SetFlowAt(slot, new TextFlow(this));
    // A second walk, so that every slot has its flow before the first paragraph is made. A flow
    // that has a paragraph by now keeps it.
    for (int slot = 1; slot <= section->SlotCount(); ++slot)
        if (TextFlow* flow = section->FlowAt(slot))
            if (!flow->FirstParagraph())
                flow->CreateFirstParagraph();
    return section->AppendPages(pages);
}

// Takes the document out of the two program-wide tables while the body itself stays alive. The
// destructor makes the same two calls again, so both may run for one body.
void DocumentBody::DropGlobalEntries()
{
    if (TheMarkTable && owner_)
        TheMarkTable->RemoveDocument(owner_);
    LayoutCatalog::DropDocument(this);
}

// Sections

Section* DocumentBody::NewSection(Layout* layout)
{
    Section* section = new Section(this, layout);
    AppendSection(section);
    return section;
}

// Each change of the list in this code is followed by RecountSections, and a new one must be too:
// PageIndexOf and WriteLayoutsAndSections read sectionCount_ instead of counting the list.
void DocumentBody::AppendSection(Section* section)
{
    sections_.Append(section);
    RecountSections();
}

// Only unlinks: the section stays alive, and deleting it or putting it back is up to the caller.
void DocumentBody::RemoveSection(Section* section)
{
    sections_.Remove(section);
    RecountSections();
}

// A null `after` puts the section in front of all others.
void DocumentBody::InsertSectionAfter(Section* section, Section* after)
{
    if (after)
        sections_.InsertAfter(after, section);
    else
        sections_.PushFront(section);
    RecountSections();
}

// Counts from 1 and answers null outside the list. NextSection leans on this: for the last of
// three sections it asks for number 4 and gets null.
Section* DocumentBody::SectionAt(int n) const
{
    if (n < 1 || n > sections_.Count())
        return nullptr;
    return static_cast<Section*>(sections_.ItemAt(n));
}

// The test for n > 0 keeps a section that is not in the list from leading to section 1, which
// index 0 plus one would name.
Section* DocumentBody::NextSection(Section* section) const
{
    const int n = sections_.IndexOf(section);
    return n > 0 ? SectionAt(n + 1) : nullptr;
}

Section* DocumentBody::PreviousSection(Section* section) const
{
    const int n = sections_.IndexOf(section);
    return n > 1 ? SectionAt(n - 1) : nullptr;
}

// Flows

void DocumentBody::AppendFlow(TextFlow* flow)
{
    LinkAtListEnd(flow);
    LinkInMakingOrder(flow);
    // Without this the idle step and FormatAll return at once and never look at the new flow.
    needsFormatting_ = true;
}

// Takes the flow out of both lists and leaves it alive.
void DocumentBody::UnlinkFlow(TextFlow* flow)
{
    UnlinkFromList(flow);
    UnlinkFromMakingOrder(flow);
}

// For a flow whose identity has changed: it is taken out and put back where the new identity
// belongs. The working list is not touched.
void DocumentBody::PlaceInMakingOrder(TextFlow* flow)
{
    UnlinkFromMakingOrder(flow);
    LinkInMakingOrder(flow);
}

// The flow must be in no place of the working list when this is called, since its links are
// overwritten. The old last flow keeps its previous link and gets only a new next one.
void DocumentBody::LinkAtListEnd(TextFlow* flow)
{
    flow->SetFlowLinks(lastFlow_, nullptr);
    if (lastFlow_)
        lastFlow_->SetFlowLinks(lastFlow_->PreviousFlow(), flow);
    else
        firstFlow_ = flow;
    lastFlow_ = flow;
}

// Also works for a flow that is not in the list: its links are null and neither end points to it,
// so nothing changes. The two remembered places forget the flow even when FormatIdleStep merely
// moves it to the end.
void DocumentBody::UnlinkFromList(TextFlow* flow)
{
    frameMark_.ForgetFlow(flow);
    linelessTail_.ForgetFlow(flow);
    TextFlow* previous = flow->PreviousFlow();
    TextFlow* next = flow->NextFlow();
    if (previous)
        previous->SetFlowLinks(previous->PreviousFlow(), next);
    else if (firstFlow_ == flow)
        firstFlow_ = next;
    if (next)
        next->SetFlowLinks(previous, next->NextFlow());
    else if (lastFlow_ == flow)
        lastFlow_ = previous;
    flow->SetFlowLinks(nullptr, nullptr);
}

// Keeps the list sorted by rising identity, searching from its end. With identities 3, 5 and 9 in
// the list, a flow with 7 passes 9, stops at 5 and goes between them; one with 2 passes all three
// and becomes the first.
void DocumentBody::LinkInMakingOrder(TextFlow* flow)
{
    // A new flow has the highest identity and goes to the end at once.
    TextFlow* previous = lastMade_;
    while (previous && previous->Identity() > flow->Identity())
        previous = previous->PreviousFlowMade();
    TextFlow* next = previous ? previous->NextFlowMade() : firstMade_;
    flow->SetMadeLinks(previous, next);
    if (previous)
        previous->SetMadeLinks(previous->PreviousFlowMade(), flow);
    else
        firstMade_ = flow;
    if (next)
        next->SetMadeLinks(flow, next->NextFlowMade());
    else
        lastMade_ = flow;
}

// The links are set to null at the end, so a second call for the same flow finds nothing to undo.
void DocumentBody::UnlinkFromMakingOrder(TextFlow* flow)
{
    TextFlow* previous = flow->PreviousFlowMade();
    TextFlow* next = flow->NextFlowMade();
    if (previous)
        previous->SetMadeLinks(previous->PreviousFlowMade(), next);
    else if (firstMade_ == flow)
        firstMade_ = next;
    if (next)
        next->SetMadeLinks(previous, next->NextFlowMade());
    else if (lastMade_ == flow)
        lastMade_ = previous;
    flow->SetMadeLinks(nullptr, nullptr);
}

// Counts the flows in objects too, unlike CountFlowsOutsideObjects. ReadFlows compares the file's
// count with this before any paragraph is read, while the objects' flows do not exist yet.
uint16_t DocumentBody::CountFlows() const
{
    uint16_t count = 0;
    for (TextFlow* flow = firstFlow_; flow; flow = flow->NextFlow())
        ++count;
    return count;
}

// Counts from 1 in the order of the working list. Since FormatIdleStep reorders that list, an
// index must not be kept across idle steps. Zero or an index past the end gives null.
TextFlow* DocumentBody::FlowAtIndex(uint16_t n) const
{
    if (n == 0)
        return nullptr;
    TextFlow* flow = firstFlow_;
    for (uint16_t i = 1; flow && i < n; ++i)
        flow = flow->NextFlow();
    return flow;
}

// A flow with number 0 also ends the search and is the answer: with 1, 2, 0 in the list, asking
// for 4 gives the third flow. After NumberFlows no flow has number 0, and the match is then exact.
TextFlow* DocumentBody::FindFlowByNumber(DWORD n) const
{
    for (TextFlow* flow = firstFlow_; flow; flow = flow->NextFlow())
        if (flow->Number() == n || flow->Number() == 0)
            return flow;
    return nullptr;
}

TextFlow* DocumentBody::FindFlowByIdentity(DWORD identity) const
{
    for (TextFlow* flow = firstFlow_; flow; flow = flow->NextFlow())
        if (flow->Identity() == identity)
            return flow;
    return nullptr;
}

// Walks the making order, so the answer does not shift when idle formatting moves flows about.
// With no main flow it falls back to the first flow made, and it is null only when there are no
// flows.
TextFlow* DocumentBody::FirstMainFlow() const
{
    for (TextFlow* flow = firstMade_; flow; flow = flow->NextFlowMade())
        if (IsMainFlow(flow))
            return flow;
    return firstMade_;
}

// Pages

Page* DocumentBody::FirstPage() const
{
    // A section can be without pages, so the search goes on to the next one instead of ending at
    // the first section.
    for (int n = 1; n <= sections_.Count(); ++n)
        if (Page* page = SectionAt(n)->GetFirstPage())
            return page;
    return nullptr;
}

// Looks at the last section alone, so it is null when that section has no page, even if earlier
// ones have some.
Page* DocumentBody::LastPage() const
{
    Section* last = LastSection();
    return last ? last->GetLastPage() : nullptr;
}

uint16_t DocumentBody::CountPages() const
{
    uint16_t count = 0;
    for (int n = 1; n <= sections_.Count(); ++n)
        count = uint16_t(count + SectionAt(n)->GetPageCount());
    return count;
}

// The number within the section plus the pages of all sections before it, counted from 1. With
// sections of 3 and 5 pages, the second page of the second section has index 2 + 3 = 5. With a
// single section the number in the section is already the answer. The page must belong to a
// section of the list.
uint16_t DocumentBody::PageIndexOf(const Page* page) const
{
    uint16_t index = page->GetNumberInSection();
    if (sectionCount_ >= 2)
    {
        for (int n = 1; n <= sections_.Count(); ++n)
        {
            Section* section = SectionAt(n);
            if (section == page->GetSection())
                break;
            index = uint16_t(index + section->GetPageCount());
        }
    }
    return index;
}

// The reverse of PageIndexOf. With sections of 3 and 5 pages, index 5 is past the first section (0
// + 3), falls in the second (3 + 5), and 5 - 3 - 1 = 1 step from its first page leads to the
// second. The sum is compared in 32 bits so that it cannot wrap around in the test.
Page* DocumentBody::PageAtIndex(uint16_t index) const
{
    uint16_t sum = 0;
    for (int n = 1; n <= sections_.Count(); ++n)
    {
        Section* section = SectionAt(n);
        if (uint32_t(sum) + section->GetPageCount() >= index)
        {
            // Index 0 comes out here at the first section; without this test the step count below
            // would wrap to 65535.
            if (index <= sum)
                return nullptr;
            Page* page = section->GetFirstPage();
            for (uint16_t step = uint16_t(index - sum - 1); page && step > 0; --step)
                page = page->GetNext();
            return page;
        }
        sum = uint16_t(sum + section->GetPageCount());
    }
    return nullptr;
}

// Without a page setup the numbering starts at 1, so that numbers and indexes are the same.
uint16_t DocumentBody::GetFirstPageNumber() const
{
    return pageSetup_ ? pageSetup_->GetFirstPageNumber() : 1;
}

void DocumentBody::SetFirstPageNumber(uint16_t number)
{
    if (pageSetup_)
        pageSetup_->SetFirstPageNumber(number);
    RefreshPageNumbers();
}

uint16_t DocumentBody::IndexToPageNumber(uint16_t index) const
{
    return uint16_t(index + GetFirstPageNumber() - 1);
}

// The reverse of IndexToPageNumber. If the first page has number 10, number 12 gives index 3.
// Number 9 gives 0, and number 8 wraps to 65535; PageAtIndex finds no page for 0, nor for an index
// beyond the last page, so PageByNumber needs no check of its own.
uint16_t DocumentBody::PageNumberToIndex(uint16_t number) const
{
    return uint16_t(number - GetFirstPageNumber() + 1);
}

uint16_t DocumentBody::PageNumberOf(const Page* page) const
{
    return IndexToPageNumber(PageIndexOf(page));
}

Page* DocumentBody::PageByNumber(uint16_t number) const
{
    return PageAtIndex(PageNumberToIndex(number));
}

Page* DocumentBody::GetPaperPage() const
{
    return pageSetup_ ? pageSetup_->GetPaperPage() : nullptr;
}

Frame* DocumentBody::GetPageBodyFrame() const
{
    return pageSetup_ ? pageSetup_->GetBodyFrame() : nullptr;
}

// The way to the page depends on the layout's kind. An ordinary layout can serve several sections,
// and the first of them that has a page wins; an inline layout is reached through the object whose
// private section uses it.
Page* DocumentBody::FirstPageShowingLayout(Layout* layout) const
{
    switch (layout->Kind())
    {
    case LayoutOrdinary:
        for (int n = 1; n <= sections_.Count(); ++n)
        {
            Section* section = SectionAt(n);
            if (section->GetLayout() == layout && section->GetFirstPage())
                return section->GetFirstPage();
        }
        return nullptr;
    case LayoutPageSetup:
        return GetPaperPage();
    case LayoutInline:
        if (AnchoredLayout* object = FindAnchoredLayoutFor(layout))
            if (Section* section = object->PrivateSection())
                return section->GetFirstPage();
        return nullptr;
    default:
        return nullptr;
    }
}

// Searches the ordinary sections first, then the page setup, then the private sections of the
// anchored layouts, and stops at the first frame found. Null means that no page shows the flow at
// present.
PageFrame* DocumentBody::FindPageFrameOfFlow(TextFlow* flow) const
{
    for (int n = 1; n <= sections_.Count(); ++n)
        if (PageFrame* frame = SectionAt(n)->FindPageFrameOfFlow(flow))
            return frame;
    if (pageSetup_)
        if (PageFrame* frame = pageSetup_->FindPageFrameOfFlow(flow))
            return frame;
    AvlSetIterator objects(*objects_);
    while (AnchoredObject* object = static_cast<AnchoredObject*>(objects.Next()))
        if (object->Kind() == AnchoredLayout::KindLayout)
            if (Section* section = static_cast<AnchoredLayout*>(object)->PrivateSection())
                if (PageFrame* frame = section->FindPageFrameOfFlow(flow))
                    return frame;
    return nullptr;
}

// Objects

WORD DocumentBody::FreeObjectId() const
{
    // An answer above MaxObjectId means that no id is free. It is tested before the cast to WORD,
    // which could turn it into an id in use.
    const uint32_t id = objectIds_->FirstClear();
    return id > MaxObjectId ? 0 : WORD(id);
}

// Keeps the wanted id if it is in range and free, and otherwise takes a free one. The answer can
// differ from the wish, and it is 0 when none is left.
WORD DocumentBody::ObjectIdFor(WORD wanted) const
{
    if (wanted != 0 && wanted <= MaxObjectId && !objectIds_->Test(wanted))
        return wanted;
    return FreeObjectId();
}

// To be asked before an object is made: it warns the user, whereas RegisterObject silently leaves
// out an object without a free id.
bool DocumentBody::CanAddObject()
{
    if (FreeObjectId() != 0)
        return true;
    WarnObjectsFull();
    return false;
}

// The set and the bit table change together here and in UnregisterObject. If they fell out of
// step, an id could be given out twice or never again.
void DocumentBody::RegisterObject(AnchoredObject* object)
{
    const WORD id = object->Id();
    // An object made without a free id is never entered, so it cannot shadow another.
    if (id == 0 || id > MaxObjectId || objectIds_->Test(id))
        return;
    objects_->Insert(object);
    objectIds_->Assign(id, true);
}

// The object found under the id must be this very one. An object that RegisterObject refused may
// carry an id that another holds, and taking it out by id alone would remove the other.
void DocumentBody::UnregisterObject(AnchoredObject* object)
{
    const WORD id = object->Id();
    if (id == 0 || objects_->Find(IdKey(id)) != object)
        return;
    objects_->Remove(IdKey(id));
    objectIds_->Assign(id, false);
}

// Id 0 always gives null, since no object is entered under it.
AnchoredObject* DocumentBody::FindObject(WORD id) const
{
    return static_cast<AnchoredObject*>(objects_->Find(IdKey(id)));
}

bool DocumentBody::HasObjects() const
{
    return !objects_->IsEmpty();
}

WORD DocumentBody::ObjectIdOf(const AnchoredObject* object) const
{
    return object ? object->Id() : 0;
}

int DocumentBody::CountObjects() const
{
    return objects_->Count();
}

// Counts from 1. The answer must be null once the set is empty, as the destructor's loop ends on
// that.
AnchoredObject* DocumentBody::ObjectAt(int n) const
{
    return static_cast<AnchoredObject*>(objects_->ValueAt(n));
}

AnchoredLayout* DocumentBody::FindAnchoredLayoutFor(Layout* layout) const
{
    AvlSetIterator objects(*objects_);
    while (AnchoredObject* object = static_cast<AnchoredObject*>(objects.Next()))
    {
        if (object->Kind() != AnchoredLayout::KindLayout)
            continue;
        AnchoredLayout* anchored = static_cast<AnchoredLayout*>(object);
        if (anchored->PrivateSection() && anchored->PrivateSection()->GetLayout() == layout)
            return anchored;
    }
    return nullptr;
}

// Adds up the slots of the private sections, whether or not a slot has a flow.
uint16_t DocumentBody::CountObjectFlows() const
{
    uint16_t count = 0;
    AvlSetIterator objects(*objects_);
    while (AnchoredObject* object = static_cast<AnchoredObject*>(objects.Next()))
        if (object->Kind() == AnchoredLayout::KindLayout)
            if (Section* section = static_cast<AnchoredLayout*>(object)->PrivateSection())
                count = uint16_t(count + section->SlotCount());
    return count;
}

// Views

DocumentWindow* DocumentBody::FirstWindow() const
{
    return owner_ ? owner_->GetFirstWindow() : nullptr;
}

void DocumentBody::UpdateVisiblePages()
{
    for (DocumentWindow* window = FirstWindow(); window; window = window->NextWindow())
        window->UpdateVisiblePages();
}

void DocumentBody::UpdateScrollBars()
{
    for (DocumentWindow* window = FirstWindow(); window; window = window->NextWindow())
        window->UpdateScrollBars();
}

// The pages get their places first, because what a window shows depends on them. When pages have
// gone, a window may be scrolled to where none is left; it then returns to the origin instead of
// staying blank.
void DocumentBody::RelayoutViews()
{
    LayOutPages();
    for (DocumentWindow* window = FirstWindow(); window; window = window->NextWindow())
    {
        window->UpdateVisiblePages();
        if (!window->HasVisiblePage())
            window->ScrollToOrigin();
    }
}

void DocumentBody::InvalidateAllPages()
{
    for (int n = 1; n <= sections_.Count(); ++n)
        SectionAt(n)->InvalidatePages();
}

// Sections before the given one keep their pages as they are, and null invalidates nothing.
void DocumentBody::InvalidatePagesFrom(Section* section)
{
    for (Section* each = section; each; each = NextSection(each))
        each->InvalidatePages();
}

// Undo

int DocumentBody::UndoCommand(uint16_t id, int code)
{
    // For a state query the key is not read, so the state shown does not change with Ctrl. In an
    // execution, holding Ctrl turns plain undo and redo into their one-step forms.
    const bool oneStepHeld = code != StateQueryCode && IsControlHeld();
    switch (id)
    {
    case CommandUndoOneStep:
        return undoHistory_->UndoCommand(code, true);
    case CommandUndo:
        return undoHistory_->UndoCommand(code, oneStepHeld);
    case CommandRedoOneStep:
        return undoHistory_->RedoCommand(code, true);
    case CommandRedo:
        return undoHistory_->RedoCommand(code, oneStepHeld);
    default:
        return 0;
    }
}

// Files

void DocumentBody::NumberFlows()
{
    // In the order of the file: the flows outside objects as the body lists them, then the cells
    // of the tables each flow holds, table by table in the order of their anchors, a table's own
    // cells before those of the tables inside them. Reading makes the tables' flows in another
    // order than editing did, so a file opened again numbers its flows as the document that
    // wrote it.
    std::map<const TextFlow*, std::vector<AnchoredLayout*>> tablesIn;
    // Groups the tables by the flow their anchor stands in. An object with no anchor, or whose
    // anchor has no flow, is left out here and its cells get their numbers in the last loop.
    AvlSetIterator objects(*objects_);
    while (AnchoredObject* object = static_cast<AnchoredObject*>(objects.Next()))
        if (object->Kind() == AnchoredLayout::KindLayout && object->Anchor() && object->Anchor()->Flow())
            tablesIn[object->Anchor()->Flow()].push_back(static_cast<AnchoredLayout*>(object));
    // The set hands out its objects by id, which says nothing about where they stand in the text,
    // so each flow's tables are sorted by anchor position.
    for (auto& [flow, tables] : tablesIn)
        std::sort(tables.begin(), tables.end(),
                  [](AnchoredLayout* a, AnchoredLayout* b) { return TextPosBefore(a->Anchor(), b->Anchor()); });

    const std::vector<TextFlow*> flows = FlowsInMakingOrder();
    // All numbers are cleared before the first is given, since the steps below take 0 to mean "not
    // numbered yet". An old number left in place would make its flow be skipped.
    for (TextFlow* flow : flows)
        flow->SetNumber(0);
    // An example: flows A and B are outside objects, A holds a table with cells c1 and c2, and c1
    // holds a table with cell d. Then A is 1, B is 2, c1 is 3, c2 is 4 and d is 5.
    DWORD number = 0;
    std::vector<TextFlow*> order;
    for (TextFlow* flow : flows)
        if (!flow->InInlineObject())
        {
            flow->SetNumber(++number);
            order.push_back(flow);
        }
    // Depth first: a flow's tables, then the tables in each of their cells. A flow numbered
    // already (a damaged anchor in its own cell) is not taken again.
    std::function<void(const TextFlow*)> numberTablesIn = [&](const TextFlow* flow) {
        auto found = tablesIn.find(flow);
        if (found == tablesIn.end())
            return;
        for (AnchoredLayout* table : found->second)
        {
            // The cells are gathered first and gone into only after the whole table has its
            // numbers, which keeps a table's own cells next to each other.
            std::vector<TextFlow*> cells;
            InlineSection* section = table->GetInlineSection();
            for (int slot = 1; section && slot <= section->SlotCount(); ++slot)
                if (TextFlow* cell = section->FlowAt(slot))
                    if (cell->Number() == 0)
                    {
                        cell->SetNumber(++number);
                        cells.push_back(cell);
                    }
            for (TextFlow* cell : cells)
                numberTablesIn(cell);
        }
    };
    for (TextFlow* flow : order)
        numberTablesIn(flow);
    // Flows of objects no flow holds.
    for (TextFlow* flow : flows)
        if (flow->Number() == 0)
            flow->SetNumber(++number);
}

// A copy of the order and not of the flows: it stays good when the lists are relinked, but a flow
// must not be deleted while the copy is in use.
std::vector<TextFlow*> DocumentBody::FlowsInMakingOrder() const
{
    std::vector<TextFlow*> flows;
    for (TextFlow* flow = firstMade_; flow; flow = flow->NextFlowMade())
        flows.push_back(flow);
    return flows;
}

// The parts go out in the order in which Read takes them: memo, layouts and sections, flows,
// marks, all inside one body chunk. Dates and times are brought up to date first, so that the file
// holds their current values. After an error it returns with chunks still open, and the caller has
// to look at the stream's error.
void DocumentBody::Write(ContentStream* stream)
{
    RefreshDateTimes();
    stream->BeginChunkTagged(BodyTag);
    if (stream->Error())
        return;
    stream->BeginChunkTagged(MemoTag);
    stream->WriteString(memo_);
    stream->EndChunk();
    if (stream->Error())
        return;
    WriteLayoutsAndSections(stream);
    if (stream->Error())
        return;
    WriteFlows(stream);
    if (stream->Error())
        return;
    // The modified flag is not touched here: only the document's save knows when the file
    // is complete under its name.
    if (TheMarkTable)
        TheMarkTable->Write(stream, owner_);
    if (stream->Error())
        return;
    stream->EndChunk();
}

// The layouts go out ahead of the page setup and the sections, which are handed the same set.
// Reading fills its own set in the order of the file, so the order here must stay that of the set.
void DocumentBody::WriteLayoutsAndSections(ContentStream* stream)
{
    PointerSet layouts;
    if (pageSetup_)
        layouts.Add(pageSetup_->GetLayout());
    for (int n = 1; n <= sections_.Count(); ++n)
        layouts.Add(SectionAt(n)->GetLayout());

    stream->BeginChunk(LayoutsTag, LayoutsVersion);
    // The flow count stands at the front because reading must make the flows before it comes to
    // the sections. WriteFlows writes the same count again ahead of the text.
    stream->WriteUInt16(CountFlowsOutsideObjects());
    stream->WriteUInt16(uint16_t(layouts.Count()));
    for (int n = 1; n <= layouts.Count() && !stream->Error(); ++n)
        static_cast<Layout*>(layouts.ItemAt(n))->Write(stream);
    if (stream->Error())
        return;
    if (pageSetup_)
        pageSetup_->Write(stream, &layouts);
    if (stream->Error())
        return;
    stream->WriteUInt16(sectionCount_);
    for (int n = 1; n <= sections_.Count() && !stream->Error(); ++n)
        SectionAt(n)->Write(stream, &layouts);
    if (stream->Error())
        return;
    // The last field of the chunk, which reading looks for only in versions above 1. A further
    // field would have to come after it.
    stream->WriteUInt16(headerStartPage_);
    stream->EndChunk();
}

uint16_t DocumentBody::CountFlowsOutsideObjects() const
{
    // The flows 'ts' holds, so that the count and the chunks written always agree.
    uint16_t count = 0;
    for (TextFlow* flow = firstFlow_; flow; flow = flow->NextFlow())
        if (!flow->InInlineObject())
            ++count;
    return count;
}

// Flows outside objects are numbered and written in the same making order, so the n-th flow in the
// chunk has number n. Cells of tables are not written by this loop.
void DocumentBody::WriteFlows(ContentStream* stream)
{
    NumberFlows();
    stream->BeginChunkTagged(FlowsTag);
    stream->WriteUInt16(CountFlowsOutsideObjects());
    for (TextFlow* flow : FlowsInMakingOrder())
        if (!stream->Error() && !flow->InInlineObject())
            flow->Write(stream);
    if (stream->Error())
        return;
    stream->EndChunk();
}

// Each step needs the one before: sections come after the empty flows, and the pages are finished
// after the flows have their text. A failure leaves the body partly filled with the error in the
// stream, so the caller must check it before using the body.
void DocumentBody::Read(ContentStream* stream)
{
    // The counter is shared by all documents, so only its change counts. If it is 4 here and 6 at
    // the end, this read opened two cells and the document starts as modified.
    const int widened = LayoutBlueprint::WidenedCells;
    uint16_t version = 0;
    stream->EnterChunk(BodyTag, &version);
    if (stream->Error())
        return;
    ReadMemo(stream);
    if (stream->Error())
        return;
    ReadLayoutsAndSections(stream);
    if (stream->Error())
        return;
    ReadFlows(stream);
    if (stream->Error())
        return;
    FinishLoadingPages();
    if (TheMarkTable)
        TheMarkTable->Read(stream, owner_);
    // A body chunk that ends where the marks would come is accepted as a document without them.
    // Any other error stays and stops the reading.
    if (stream->Error() == StreamChunkEnd)
        stream->SetError(StreamOk);
    if (stream->Error())
        return;
    stream->LeaveChunk();
    if (stream->Error())
        return;
    // Comes before modified_ is assigned below, so that a file name brought up to date here does
    // not by itself make a freshly opened document count as modified.
    RefreshFileNames();
    // A grid whose closed cells were opened differs from its file.
    modified_ = LayoutBlueprint::WidenedCells != widened;
}

// Whether the grid of each layout in use would come back from a file as it is now. Layouts without
// a grid have nothing to check, and one shared by several sections is checked once. The first that
// fails ends the search.
bool DocumentBody::GridsReadBack() const
{
    PointerSet checked;
    AllSectionsIterator sections(this);
    while (Section* section = sections.Next())
    {
        Layout* layout = section->GetLayout();
        if (!layout || !layout->Grid() || checked.IndexOf(layout) != 0)
            continue;
        checked.Add(layout);
        if (!LayoutBlueprint::ReadsBack(layout))
            return false;
    }
    return true;
}

// Gets at the memo without loading the document, which works only because Write puts the memo
// first in the body chunk. The rest of that chunk is left unread, so the stream is no use for a
// full Read afterwards.
void DocumentBody::ReadMemoOnly(ContentStream* stream)
{
    uint16_t tag = 0;
    uint16_t version = 0;
    stream->ReadChunkHead(&tag, &version);
    if (stream->Error())
        return;
    if (tag != BodyTag)
    {
        stream->SetError(StreamWrongTag);
        return;
    }
    ReadMemo(stream);
}

void DocumentBody::ReadMemo(ContentStream* stream)
{
    uint16_t version = 0;
    stream->EnterChunk(MemoTag, &version);
    if (stream->Error())
        return;
    char* memo = stream->ReadString();
    if (stream->Error())
    {
        // A failed read may still have given a block, which belongs to this method. The memo the
        // body had before is kept in that case.
        FreeBlock(memo);
        return;
    }
    FreeBlock(memo_);
    memo_ = memo;
    stream->LeaveChunk();
}

void DocumentBody::ReadLayoutsAndSections(ContentStream* stream)
{
    uint16_t version = 0;
    stream->EnterChunk(LayoutsTag, &version);
    if (stream->Error())
        return;
    const uint16_t flowCount = stream->ReadUInt16();
    if (stream->Error())
        return;
    // The pointers need not be kept: each new flow joins the body's lists, where ReadFlows finds
    // it again and from where the destructor deletes it.
    for (uint16_t n = 0; n < flowCount; ++n)
        new TextFlow(this);
    const uint16_t layoutCount = stream->ReadUInt16();
    PointerSet layouts;
    for (uint16_t n = 0; n < layoutCount && !stream->Error(); ++n)
    {
        Layout* layout = Layout::Read(stream, this);
        if (!layout)
            break;
        // The set holds a use of every layout until the sections have taken theirs.
        layout->AddUse();
        layouts.Append(layout);
    }
    if (!stream->Error())
        pageSetup_ = PageSetupSection::Read(stream, this, &layouts);
    if (!stream->Error())
    {
        const uint16_t sectionCount = stream->ReadUInt16();
        for (uint16_t n = 0; n < sectionCount && !stream->Error(); ++n)
        {
            Section* section = Section::Read(nullptr, stream, this, &layouts, nullptr);
            if (!section)
                break;
            // The section joins the body before its kind is checked. If the file is then refused,
            // the section still has an owner that deletes it.
            AppendSection(section);
            if (section->GetLayout()->Kind() != LayoutOrdinary)
                stream->SetError(StreamOutOfRange);
        }
    }
    // Version 1 has no start page. In a later version the chunk may also end before it, which is
    // no error: headerStartPage_ then keeps the value it had.
    if (!stream->Error() && version > 1)
    {
        const int16_t start = stream->ReadInt16();
        if (stream->Error() == StreamChunkEnd)
            stream->SetError(StreamOk);
        else if (!stream->Error())
            headerStartPage_ = uint16_t(start);
    }
    // Also runs after an error, so that each AddUse above is matched and layouts that no section
    // took are not held by this method.
    for (int n = 1; n <= layouts.Count(); ++n)
        static_cast<Layout*>(layouts.ItemAt(n))->Release();
    if (!stream->Error())
        stream->LeaveChunk();
}

void DocumentBody::ReadFlows(ContentStream* stream)
{
    uint16_t version = 0;
    stream->EnterChunk(FlowsTag, &version);
    if (stream->Error())
        return;
    const uint16_t count = stream->ReadUInt16();
    // Only the flows made so far take a 'tf': a larger count would read text into the flows of
    // the objects that reading paragraphs appends behind them.
    if (!stream->Error() && count > CountFlows())
        stream->SetError(StreamOutOfRange);
    // The n-th text belongs to the n-th flow of the working list, so the list must still be in the
    // order in which the flows were made. An idle step before this point could give text to the
    // wrong flow.
    TextFlow* flow = firstFlow_;
    for (uint16_t n = 0; n < count && flow && !stream->Error(); ++n, flow = flow->NextFlow())
        flow->Read(stream);
    // The loop at the end runs even when reading failed, so that a partly read body has no flow
    // without a paragraph either.
    if (!stream->Error())
        stream->LeaveChunk();
    // A flow the file announced but gave no text still needs its one paragraph.
    for (TextFlow* each = firstFlow_; each; each = each->NextFlow())
        if (!each->FirstParagraph())
            each->CreateFirstParagraph();
}

void DocumentBody::FinishLoadingPages()
{
    if (pageSetup_)
        pageSetup_->FinishReading();
    for (int n = 1; n <= sections_.Count(); ++n)
        SectionAt(n)->CreateStoredPages();
}

// Adds the text at the end of the first main flow, or does nothing and reports no loss when there
// is no flow. A text that will be saved as text starts as unmodified; one taken into the document
// format starts as modified, so that closing asks to save it.
TextImportLoss DocumentBody::InsertTextFile(BufferedStream* stream, int mode)
{
    TextFlow* flow = FirstMainFlow();
    if (!flow)
        return TextImportLoss();
    TextPos* position = flow->CreateEndPos();
    const TextImportLoss loss = ImportTextAt(position, stream, mode, false);
    delete position;
    modified_ = !(owner_ && owner_->IsSaveAsText());
    return loss;
}

// Writes the main flows in making order with a newline between two of them and none after the
// last: three flows give two newlines. Text in table cells and in the page setup is not reached by
// this loop. The answer is the stream's error code.
int32_t DocumentBody::ExportText(BufferedStream* stream)
{
    bool first = true;
    for (TextFlow* flow : FlowsInMakingOrder())
    {
        if (!IsMainFlow(flow))
            continue;
        if (!first)
            stream->PutNewline();
        first = false;
        if (stream->Error())
            return stream->Error();
        flow->WriteText(stream);
        if (stream->Error())
            return stream->Error();
    }
    // The modified flag is cleared by the document's save once the file is in place.
    return stream->Error();
}

// Gathers the matches of all flows, table cells included, in one list that the caller owns. The
// first list found is used as the result and later ones are emptied into it. No match at all gives
// null, not an empty list.
SelectionList* DocumentBody::FindAll(const CharCode* text)
{
    SelectionList* all = nullptr;
    for (TextFlow* flow = firstMade_; flow; flow = flow->NextFlowMade())
    {
        SelectionList* found = FindAllInFlow(flow, text);
        if (!found)
            continue;
        if (!all)
        {
            all = found;
            continue;
        }
        // The first item is fetched before Detach, after which the list no longer holds its items
        // and can be deleted without them.
        ObjListItem* item = found->First();
        found->Detach();
        delete found;
        while (item)
        {
            // Read before Append, which links the item into the other list and changes what
            // follows it.
            ObjListItem* next = item->Next();
            all->Append(item);
            item = next;
        }
    }
    return all;
}

void DocumentBody::MarkUsedAttributes(ContentStream* marks)
{
    for (TextFlow* flow = firstFlow_; flow; flow = flow->NextFlow())
        flow->MarkUsedAttributes(marks);
}

// The layout is finished first, since the page count is right only then. The number of flows is
// added to what the caller's structure holds, so it must start at zero; the number of pages is
// simply set.
void DocumentBody::CollectStatistics(DocumentStatistics* statistics)
{
    BeginBusy();
    FormatAll();
    for (TextFlow* flow = firstFlow_; flow; flow = flow->NextFlow())
    {
        flow->CountStatistics(statistics);
        ++statistics->flows;
    }
    statistics->pages = CountPages();
    EndBusy();
}

// Updates the variable texts of one kind, such as the dates before a save. The paragraph of each
// is laid out again even if its text stayed the same, but only a real change marks the document as
// modified.
void DocumentBody::RefreshVariables(int kind)
{
    BeginBusy();
    bool changed = false;
    AvlSetIterator objects(*objects_);
    while (AnchoredObject* object = static_cast<AnchoredObject*>(objects.Next()))
    {
        if (object->Kind() != VariableTextObject::KindVariableText)
            continue;
        VariableTextObject* variable = static_cast<VariableTextObject*>(object);
        if (variable->ValueKind() != kind)
            continue;
        if (variable->Update(false))
            changed = true;
        variable->RelayoutParagraph();
    }
    if (changed)
        modified_ = true;
    RefreshCurrentCaret();
    EndBusy();
}

void DocumentBody::WarnParagraphFull()
{
    if (warnedParagraphFull_)
        return;
    // Set before the message opens, so that a further attempt while it is on the screen does not
    // open a second one. WarnObjectsFull works the same way with its own flag.
    warnedParagraphFull_ = true;
    ShowMessage("段落中の文字数が上限に達したため、これ以上の文字は入れられません。", WarningStyle);
}

void DocumentBody::WarnObjectsFull()
{
    if (warnedObjectsFull_)
        return;
    warnedObjectsFull_ = true;
    ShowMessage("この文書ではこれ以上の表、図形、可変文字等を扱えません。", WarningStyle);
}

// Null and empty text both mean no memo, kept as null. The old memo is freed before the text is
// copied, so the text must not point into it. If no memory is to be had, the memo is left null.
// The modified flag is up to the caller.
void DocumentBody::SetMemo(const char* text)
{
    FreeBlock(memo_);
    memo_ = nullptr;
    if (!text || !text[0])
        return;
    const size_t size = strlen(text) + 1;
    memo_ = static_cast<char*>(AllocBlock(size));
    if (memo_)
        memcpy(memo_, text, size);
}

// Counts a null memo and an empty one as equal, so closing a memo dialog without a change does not
// mark the document as modified.
void DocumentBody::ReplaceMemo(const char* text)
{
    const char* old = memo_ != nullptr ? memo_ : "";
    if (strcmp(old, text != nullptr ? text : "") == 0)
        return;
    SetMemo(text);
    modified_ = true;
}

// Formatting

bool DocumentBody::FormatIdleStep()
{
    if (!needsFormatting_)
        return false;
    // Remembered before any flow is moved, because lastFlow_ changes with each move. With A, B, C
    // in the list and all clean, A and B go to the end, C is met as the remembered last one, and
    // the scan stops after one round.
    TextFlow* last = lastFlow_;
    TextFlow* flow = firstFlow_;
    if (!flow)
    {
        needsFormatting_ = false;
        return false;
    }
    while (!(flow->Flags() & TextFlow::FlagNeedsFormatting))
    {
        if (flow == last)
        {
            // Cleared before pages are dropped, since dropping can set it again. The answer then
            // says whether another idle step is wanted.
            needsFormatting_ = false;
            return DropPagesPastFlowEnds();
        }
        // The clean flow goes to the end, so the next scan starts at the flows still to look at;
        // the making order stays.
        UnlinkFromList(flow);
        LinkAtListEnd(flow);
        flow = firstFlow_;
    }
    // One step only, to keep the program responsive. The flow stays at the front of the list, so
    // the next call goes on with it until it is clean.
    flow->FormatStep();
    return true;
}

void DocumentBody::FormatAll()
{
    bool busy = false;
    // A flow laid out later can give an earlier one new page frames (pages it added, or pages that
    // went), so the walk repeats until a whole pass finds nothing to do.
    for (int pass = 0; needsFormatting_ && pass < MaxFormatPasses; ++pass)
    {
        // Cleared before the pass and not after it, so that whatever marks a flow during the pass
        // brings on another one.
        needsFormatting_ = false;
        for (TextFlow* flow = firstFlow_; flow; flow = flow->NextFlow())
        {
            if (!(flow->Flags() & TextFlow::FlagNeedsFormatting))
                continue;
            // The busy cursor and the message appear only when the first flow with work is found,
            // so a call on a finished document shows nothing.
            if (!busy)
            {
                busy = true;
                BeginBusy();
                MessageBarPrintfSticky("フォーマット中...");
            }
            flow->FormatAll();
        }
        // Pages are dropped only after a pass that left nothing to do, when the ends of the flows
        // are known. If that dirties a flow, the flag is set again and the loop goes on.
        if (!needsFormatting_)
            DropPagesPastFlowEnds();
    }
    if (busy)
    {
        MessageBarPrintf("");
        EndBusy();
    }
    // Also clears the flag when the pass limit ended the loop, so that idle steps do not carry on
    // with flows that keep dirtying each other.
    needsFormatting_ = false;
}

namespace {

// With no frame of the body pending, the frame where the flow's text ends, found from the flow's
// front back over the frames after the end; null when the front does not show it.
PageFrame* KnownEndFrame(TextFlow* flow)
{
    // With five frames and text that ends in the third, frames 3 to 5 carry FlagFlowEnds, and 4
    // and 5 FlagPreviousEnded as well. From frame 5 the walk goes back to 4 and then 3, which is
    // the answer. This costs only the frames after the end, not a walk over the whole flow.
    PageFrame* end = flow->ResumeFrame();
    if (!end || !(end->Flags() & PageFrame::FlagFlowEnds))
        return nullptr;
    while (end->Flags() & PageFrame::FlagPreviousEnded)
    {
        end = end->PreviousInFlow();
        if (!end || !(end->Flags() & PageFrame::FlagFlowEnds))
            return nullptr;
    }
    // The frame before the end must not claim the end too. If it does, the flags do not agree, and
    // null sends the caller to the full walk.
    PageFrame* previous = end->PreviousInFlow();
    return previous && (previous->Flags() & PageFrame::FlagFlowEnds) ? nullptr : end;
}

} // namespace

bool DocumentBody::DropPagesPastFlowEnds()
{
    const int pagesBefore = CountPages();
    // Removing pages can delete a section and the flows only it showed: the walk starts again.
    for (bool dropped = true; dropped;)
    {
        dropped = false;
        for (TextFlow* flow = firstFlow_; flow && !dropped; flow = flow->NextFlow())
        {
            // The short way is taken only while no frame is pending. Otherwise, or when it finds
            // nothing, the frames are walked from the first to find the end and any dirty frame.
            PageFrame* end = pendingFrames_ == 0 ? KnownEndFrame(flow) : nullptr;
            bool dirty = false;
            if (!end)
                for (PageFrame* frame = flow->FirstPageFrame(); frame && !dirty; frame = frame->NextInFlow())
                {
                    dirty = (frame->Flags() & PageFrame::FlagDirty) != 0;
                    if (!end && (frame->Flags() & PageFrame::FlagFlowEnds))
                        end = frame;
                }
            // A frame made dirty by a change that did not mark its flow (a slot given another
            // flow) is laid out first.
            if (dirty)
            {
                // The remembered frame may lie behind the dirty one, so it is forgotten before the
                // flow is marked. The flow drops no pages on this round.
                flow->SetResumeFrame(nullptr);
                flow->MarkNeedsFormat();
                continue;
            }
            // Pages are dropped only for text on ordinary layouts. Those of the page setup and of
            // objects do not come and go with the length of the text.
            if (!end || end->GetTextFrame()->GetLayout()->Kind() != LayoutOrdinary)
                continue;
            // The count is compared because the call may find no page it can drop. Restarting the
            // walk without a real change would never end.
            const int pages = CountPages();
            end->DropFollowingPages();
            dropped = CountPages() != pages;
        }
    }
    // Also true when no page went but a flow was marked above, so that FormatIdleStep reports
    // there is still work.
    return CountPages() != pagesBefore || needsFormatting_;
}

// Stacks all pages in one column. With a paper height of 1000, a gap of 20 and a top of 50, three
// pages stand at 50, 1070 and 2090, and the document is 3 * 1020 = 3060 high. Without a page or a
// page setup, the former places and sizes stay.
void DocumentBody::LayOutPages()
{
    Page* first = FirstPage();
    if (!first || !pageSetup_)
        return;
    const int32_t step = pageSetup_->GetPaperHeight() + PageGap;
    const int32_t x = pageSetup_->GetBodyLeft();
    const int32_t y0 = pageSetup_->GetBodyTop();
    int32_t count = 0;
    for (Page* page = first; page; page = page->NextInDocument())
    {
        page->SetOrigin(x, y0 + count * step);
        ++count;
    }
    documentWidth_ = pageSetup_->GetPaperWidth();
    documentHeight_ = count * step;
    // These four tell LayOutPagesFrom which measures the present places were worked out with, so
    // it can see whether the pages before its start still stand right.
    pagesInPlace_ = true;
    laidOutStep_ = step;
    laidOutX_ = x;
    laidOutTop_ = y0;
}

// Places only the given page and those after it, which saves walking a long document after a
// change near its end. The pages before it must already be in place.
void DocumentBody::LayOutPagesFrom(Page* first)
{
    if (!first || !pageSetup_ || !FirstPage())
        return;
    const int32_t step = pageSetup_->GetPaperHeight() + PageGap;
    const int32_t x = pageSetup_->GetBodyLeft();
    const int32_t y0 = pageSetup_->GetBodyTop();
    // If the measures have changed, or the page is not one of this body's ordinary pages, the
    // places before it cannot be built on, and the whole document is laid out.
    if (!pagesInPlace_ || step != laidOutStep_ || x != laidOutX_ || y0 != laidOutTop_ ||
        first->GetSection()->GetBody() != this || first->GetLayout()->Kind() != LayoutOrdinary)
    {
        LayOutPages();
        return;
    }
    // The k-th page of the document stands k steps below the top, as the whole layout places it.
    Page* before = first->PreviousInDocument();
    // With a step of 1020 and a top of 50, starting at the third page: the one before stands at
    // 1070, so this one goes to 2090 and `bottom` starts at 2040. If it is the last page, the
    // height becomes 3060, the same as LayOutPages gives.
    int32_t y = before ? before->GetOrigin().y + step : y0;
    int32_t bottom = before ? y - y0 : 0;
    for (Page* page = first; page; page = page->NextInDocument())
    {
        page->SetOrigin(x, y);
        y += step;
        bottom += step;
    }
    documentWidth_ = pageSetup_->GetPaperWidth();
    documentHeight_ = bottom;
}
