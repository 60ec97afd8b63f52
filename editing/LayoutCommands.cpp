/*
 * Runs the page menu's commands by regrouping the document's pages into sections. A command first
 * finds the section and page of the caret, checks that it is enabled, and asks its dialog if it
 * has one; the work is then done by a method that takes the dialog's answers as arguments. Pages
 * are moved by count: one section appends pages and another drops as many, and a section left
 * empty is removed. The section and page pointers are shared by the methods and hold good until a
 * command deletes what they point to, so Refresh has to run before the next command.
 */
#include "editing/LayoutCommands.h"

#include <vector>

#include "document/AnchoredLayout.h"
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/FlowFormatting.h"
#include "document/Layout.h"
#include "document/LayoutCatalog.h"
#include "document/Page.h"
#include "document/PageSetupSection.h"
#include "document/Section.h"
#include "editing/CommandRouter.h"
#include "editing/EditController.h"
#include "editing/Selection.h"
#include "editing/SelectionKeeper.h"
#include "editing/SelectionList.h"
#include "foundation/TextFlow.h"
#include "foundation/TextPos.h"
#include "shell/ChangeLayoutDialog.h"
#include "shell/ChangeLayoutNameDialog.h"
#include "shell/DefLayoutDialog.h"
#include "shell/DocumentWindow.h"
#include "shell/HeaderDialog.h"
#include "shell/NewSectionDialog.h"
#include "shell/PageBox.h"
#include "shell/PageNoDialog.h"
#include "shell/PageSizeDialog.h"
#include "shell/WindowList.h"

namespace {

// Compares addresses and reads nothing through the pointer sought, so it can be asked about a
// section that RemoveSection may have deleted.
bool IsInBody(DocumentBody* body, const Section* section)
{
    for (Section* each = body->FirstSection(); each; each = body->NextSection(each))
        if (each == section)
            return true;
    return false;
}

// Moves the section's pages into one section of a layout of its own, placed right after it.
void ReplaceSectionByClone(DocumentBody* body, Section* section, Layout* layout)
{
    Section* clone = section->CloneOnLayout(layout);
    body->InsertSectionAfter(clone, section);
    // The count is read once and used for both steps: for a section of 3 pages the clone gains 3
    // and the old section drops to 0 before it leaves the body and is deleted.
    const uint16_t pages = section->GetPageCount();
    clone->AppendPages(pages);
    section->RemoveLastPages(pages);
    body->RemoveSection(section);
    delete section;
}

// Puts the new section right before the page: before the section when the page is its first,
// else between the two parts of the section split at the page. Answers the section that holds
// the page afterwards.
Section* InsertBeforePage(DocumentBody* body, Section* added, Section* section, Page* page)
{
    if (page == section->GetFirstPage())
    {
        body->InsertSectionAfter(added, body->PreviousSection(section));
        return section;
    }
    // With a section of 5 pages and its third page given, the section keeps 2 pages and the rest
    // has 3. The rest goes in first and the new section second, both right after the old one,
    // which gives the order section, added, rest.
    Section* rest = section->SplitAt(page);
    body->InsertSectionAfter(rest, section);
    body->InsertSectionAfter(added, section);
    return rest;
}

} // namespace

DocumentBody* LayoutCommands::Body() const
{
    return document_->GetBody();
}

int LayoutCommands::PageCommand(int id, int code, LPARAM argument)
{
    (void)argument;
    // The pointers may be left from an earlier command or caret position, so they are found anew
    // before the query reads them. The commands below rely on that query: several use the current
    // section or page without testing it for null.
    Refresh();
    const int state = PageQuery(id);
    if (IsStateQuery(code))
        return state;
    if (state != 0)
        return 0;
    switch (id)
    {
    case PageSizeId: PageSize(); break;
    case PageHeaderId: PageHeader(); break;
    case PageNumberId: SetStartPageNumber(); break;
    case PageNewLayoutId: NewLayout(); break;
    case PageNewSectionId: NewSection(); break;
    case PageReplaceLayoutId: ReplaceLayout(); break;
    case PageRenameLayoutId: RenameLayout(); break;
    case PageOpenId: OpenPage(); break;
    case PageCloseId: ClosePage(); break;
    default: break;
    }
    return 0;
}

// Judges by the section and page as they stand and does not refresh them; PageCommand does that
// first. An unknown id stays grayed.
int LayoutCommands::PageQuery(int id)
{
    bool enabled = false;
    switch (id)
    {
    case PageSizeId:
    case PageNumberId:
        enabled = CurrentDocumentWindow != nullptr;
        break;
    case PageHeaderId:
    case PageNewLayoutId:
    case PageNewSectionId:
    case PageReplaceLayoutId:
        enabled = currentPage_ != nullptr;
        break;
    case PageRenameLayoutId:
        enabled = true;
        break;
    case PageOpenId:
        enabled = CanOpenPage();
        break;
    case PageCloseId:
        enabled = CanClosePage();
        break;
    default:
        break;
    }
    return enabled ? 0 : 1;
}

void LayoutCommands::Refresh()
{
    // Both are cleared first, so each early return below leaves them null and the commands that
    // need a page are grayed.
    currentSection_ = nullptr;
    currentPage_ = nullptr;
    DocumentWindow* window = CurrentDocumentWindow;
    if (!window)
        return;
    // The page that holds the caret itself: a header's page is the paper page, not the body page
    // it is shown on.
    TextPos* caret = window->GetCaretPosition();
    Page* page = caret ? PageOfPosition(caret) : nullptr;
    if (!page)
        page = window->GetFirstVisiblePage();
    // Pages of tables and pictures lead out to the page of their anchor, through every nesting.
    while (page)
    {
        // For a caret in a table that itself sits in another table, the loop runs three times: the
        // inner table's page, the outer table's page, then the ordinary page, whose section is
        // kept.
        Section* section = page->GetSection();
        switch (page->GetLayout()->Kind())
        {
        case LayoutOrdinary:
            currentSection_ = section;
            currentPage_ = page;
            return;
        case LayoutInline: {
            AnchoredLayout* owner = Body()->FindAnchoredLayoutFor(page->GetLayout());
            TextPos* anchor = owner ? owner->NewPositionBeforeAnchor() : nullptr;
            // Without an owner or an anchor the page becomes null, which ends the loop with no
            // current section. The anchor position is made for this lookup and deleted once the
            // page is known.
            page = anchor ? PageOfPosition(anchor) : nullptr;
            delete anchor;
            break;
        }
        default:
            return;
        }
    }
}

void LayoutCommands::InvalidateAllWindows()
{
    document_->GetWindowList()->InvalidateAll();
}

void LayoutCommands::InvalidateFromSection(Section* section)
{
    if (section)
        Body()->InvalidatePagesFrom(section);
    else
        InvalidateAllWindows();
}

void LayoutCommands::MarkModified()
{
    Body()->SetModified(true);
}

void LayoutCommands::SetWindowsCurrentPage(Page* page)
{
    for (DocumentWindow* window = document_->GetFirstWindow(); window; window = window->NextWindow())
        window->SetCurrentPage(page);
}

Section* LayoutCommands::RemoveSection(Section* section)
{
    DocumentBody* body = Body();
    Section* previous = body->PreviousSection(section);
    Section* next = body->NextSection(section);
    body->RemoveSection(section);
    delete section;
    // Joining needs a section on both sides. The neighbour behind is deleted and the one in front
    // gains its pages: 2 pages before and 3 behind become one section of 5. Pointers to the
    // section behind or to its pages are no longer good afterwards, so callers that hold them must
    // look them up again. The answer is null when the first section was removed.
    if (previous && next && previous->SameLayoutAndFlows(next))
    {
        const uint16_t pages = next->GetPageCount();
        body->RemoveSection(next);
        delete next;
        previous->AppendPages(pages);
    }
    return previous;
}

bool LayoutCommands::CanOpenPage() const
{
    return currentSection_ && currentSection_->CanOpenPage();
}

bool LayoutCommands::CanClosePage() const
{
    return currentSection_ && currentSection_->CanClosePage();
}

void LayoutCommands::PageSize()
{
    PageSetupSection* paper = Body()->GetPageSetupSection();
    if (!paper)
        return;
    const FrameMargins margins = paper->GetMargins();
    PageSizeDialog dialog(paper->GetPaperIndex(), paper->GetPaperHeight(), paper->GetPaperWidth(), margins.top,
                          margins.bottom, margins.right, margins.left, paper->GetOrientation());
    if (dialog.RunModal() != IDOK)
        return;
    paper->SetPaper(dialog.GetPaperIndex(), dialog.GetOrientation(), PaperExtent{dialog.GetWidth(), dialog.GetHeight()},
                    FrameMargins(dialog.GetTop(), dialog.GetBottom(), dialog.GetLeft(), dialog.GetRight()));
    AfterPaperChange();
}

void LayoutCommands::AfterPaperChange()
{
    InvalidateAllWindows();
    MarkModified();
    // Every window goes back to the top left corner, as its scroll position was set for pages of
    // the old size.
    for (DocumentWindow* window = document_->GetFirstWindow(); window; window = window->NextWindow())
        window->ScrollTo(0, 0);
}

void LayoutCommands::PageHeader()
{
    DocumentBody* body = Body();
    Page* paperPage = body->GetPaperPage();
    if (!paperPage || !currentPage_)
        return;
    const bool all = paperPage->GetHeaderFlag();
    const bool thisPage = currentPage_->GetHeaderFlag();
    const int start = body->GetHeaderStartPage();
    HeaderDialog dialog(all, thisPage, start);
    if (dialog.RunModal() != IDOK)
        return;
    // The three settings are compared one by one with what the dialog was given, so confirming it
    // unchanged neither repaints nor marks the document modified. The start page and the flag for
    // all pages, which the paper page holds, repaint every window; the flag of one page repaints
    // that page.
    if (dialog.GetStartPage() != start)
    {
        body->SetHeaderStartPage(uint16_t(dialog.GetStartPage()));
        InvalidateAllWindows();
        MarkModified();
    }
    if (dialog.GetAll() != all)
    {
        paperPage->SetHeaderFlag(dialog.GetAll());
        InvalidateAllWindows();
        MarkModified();
    }
    if (dialog.GetThisPage() != thisPage)
    {
        currentPage_->SetHeaderFlag(dialog.GetThisPage());
        currentPage_->InvalidateInAllWindows();
        MarkModified();
    }
}

void LayoutCommands::SetStartPageNumber()
{
    if (!CurrentDocumentWindow)
        return;
    DocumentBody* body = Body();
    const int start = body->GetFirstPageNumber();
    PageNoDialog dialog(start);
    // An unchanged number counts as a cancel, so the document is not marked modified for it.
    if (dialog.RunModal() != IDOK || dialog.GetStartNumber() == start)
        return;
    body->SetFirstPageNumber(uint16_t(dialog.GetStartNumber()));
    body->RefreshPageNumbers();
    if (PageBoxObject)
    {
        PageBoxObject->Show();
        PageBoxObject->Refresh();
    }
    InvalidateAllWindows();
    MarkModified();
}

void LayoutCommands::NewLayout()
{
    DefLayoutDialog dialog;
    if (dialog.RunModal() == IDOK)
        NewLayoutForPage(dialog.GetName());
}

void LayoutCommands::NewLayoutForPage(const char* name)
{
    DocumentBody* body = Body();
    Section* current = currentSection_;
    Page* page = currentPage_;
    // The clone is made before anything is changed, so a failure leaves the document as it was.
    Section* added = current->CloneWithFlows(name);
    if (!added)
        return;
    current->ClearFlowFrameCaches();
    Section* holder = InsertBeforePage(body, added, current, page);
    // Pages only place the flows' text: the page moves by one more here and one less there.
    Page* newPage = added->AppendPages(1);
    // With 5 pages and the third one current, the sections have 2, 1 and 3 pages at this point,
    // and 2, 1 and 2 after it, so the document keeps its page count. If the current page was the
    // last one, the part behind drops to 0 and is removed.
    holder->RemoveLastPages(1);
    if (holder->GetPageCount() == 0)
        RemoveSection(holder);
    InvalidateFromSection(added);
    SetWindowsCurrentPage(newPage);
    RefreshCurrentCaret();
    MarkModified();
}

void LayoutCommands::NewSection()
{
    NewSectionDialog dialog;
    if (dialog.RunModal() == IDOK)
        InsertNewSection(!dialog.GetAfter());
}

void LayoutCommands::InsertNewSection(bool before)
{
    DocumentBody* body = Body();
    Section* current = currentSection_;
    Page* page = currentPage_;
    current->ClearFlowFrameCaches();
    Section* added = new Section(body, current->GetLayout());
    // Slots count from 1. Each gets a flow of its own with a first paragraph, so the new section
    // shares the layout with the current one but none of its text.
    for (int slot = 1; slot <= added->SlotCount(); ++slot)
    {
        TextFlow* flow = new TextFlow(body);
        flow->CreateFirstParagraph();
        added->SetFlowAt(slot, flow);
    }
    if (before)
    {
        InsertBeforePage(body, added, current, page);
    }
    else
    {
        // Splitting at the following page keeps the current page in front: 5 pages with the third
        // current become 3, the new section and 2, where inserting before gives 2, the new section
        // and 3. Without a following page there is nothing to split off. No page is taken away, so
        // the document grows by one.
        if (Page* next = page->GetNext())
            body->InsertSectionAfter(current->SplitAt(next), current);
        body->InsertSectionAfter(added, current);
    }
    added->AppendPages(1);
    InvalidateFromSection(added);
    RefreshCurrentCaret();
    MarkModified();
    DocumentWindow* window = CurrentDocumentWindow;
    if (window && added->SlotCount() > 0)
    {
        // The whole flow of the first slot is selected, which puts the person into the new
        // section.
        Selection* whole = new Selection;
        whole->InitWholeFlow(added->FlowAt(1));
        SelectionList* list = new SelectionList;
        list->InitWithOne(whole);
        window->GetEditController()->GetKeeper()->SetAndShow(list);
    }
}

void LayoutCommands::ReplaceLayout()
{
    const int slots = currentSection_->SlotCount();
    // The dialog gets the number of slots with text and the number of all slots: of 4 slots with 1
    // empty, 3 and 4.
    ChangeLayoutDialog dialog(currentPage_->GetLayout(), slots - currentSection_->CountEmptyFlows(), slots);
    if (dialog.RunModal() != 1)
        return;
    if (dialog.GetThisPageOnly())
        ReplaceLayoutOfPage(dialog.GetChosenEntry());
    else
        ReplaceLayoutOfSections(dialog.GetChosenEntry());
}

void LayoutCommands::ReplaceLayoutOfSections(int entry)
{
    DocumentBody* body = Body();
    const bool own = LayoutCatalog::IsOwnLiveEntry(body, entry);
    Layout* layout = LayoutCatalog::LayoutForDocument(body, entry);
    if (!layout)
        return;
    // A copy from elsewhere lives while a section uses it.
    layout->AddUse();
    Section* current = currentSection_;
    current->ClearFlowFrameCaches();
    // The sections are collected before any is replaced, since each is compared with the current
    // one and replacing deletes it. Walking the body during the replacement would also step from
    // deleted sections.
    std::vector<Section*> replaced;
    for (Section* section = body->FirstSection(); section; section = body->NextSection(section))
        if (section != current && section->SameLayoutAndFlows(current))
            replaced.push_back(section);
    replaced.push_back(current);
    for (Section* section : replaced)
        ReplaceSectionByClone(body, section, layout);
    // Gives up the use taken above; it kept the layout alive until the clones were in place.
    layout->Release();
    // Replacing runs of sections can make neighbours alike: they become one.
    Section* section = body->FirstSection();
    while (section)
    {
        Section* next = body->NextSection(section);
        if (!next)
            break;
        if (!section->SameLayoutAndFlows(next))
        {
            section = next;
            continue;
        }
        const uint16_t pages = next->GetPageCount();
        // The section stays where it is after a join and is compared with its new neighbour, so a
        // run of 2, 1 and 4 pages ends as one section of 7.
        section->AppendPages(pages);
        next->RemoveLastPages(pages);
        body->RemoveSection(next);
        delete next;
    }
    if (!own)
        body->GetPageSetupSection()->BodyFrameChanged();
    // The current section was among those replaced, so both pointers would lead to deleted
    // objects.
    currentSection_ = nullptr;
    currentPage_ = nullptr;
    InvalidateAllWindows();
    RefreshCurrentCaret();
    MarkModified();
}

void LayoutCommands::ReplaceLayoutOfPage(int entry)
{
    DocumentBody* body = Body();
    Section* current = currentSection_;
    Page* page = currentPage_;
    const bool own = LayoutCatalog::IsOwnLiveEntry(body, entry);
    Layout* layout = LayoutCatalog::LayoutForDocument(body, entry);
    // Leaving here comes before AddUse, so there is no use to give back.
    if (!layout || layout == current->GetLayout())
        return;
    layout->AddUse();
    current->ClearFlowFrameCaches();
    // A neighbouring page can take this one over when its section already shows the chosen layout
    // with the same flows. It must lie in another section, so this happens at the edges of the
    // current section. The section in front is tried first.
    auto takesThePage = [&](Page* neighbour) {
        return neighbour && neighbour->GetSection() != current && neighbour->GetSection()->GetLayout() == layout &&
               neighbour->GetSection()->SameFlows(current);
    };
    Section* target = nullptr;
    Section* holder = current;
    bool placed = false;
    if (takesThePage(page->PreviousInDocument()))
        target = page->PreviousInDocument()->GetSection();
    else if (takesThePage(page->NextInDocument()))
        target = page->NextInDocument()->GetSection();
    if (!target)
    {
        target = current->CloneOnLayout(layout);
        placed = true;
        // A section of one page needs no split: the target goes behind it, and the old section
        // loses its page below and is removed. In a longer section the target goes in front of the
        // page, and the holder is the part the page is then in.
        if (current->GetPageCount() == 1)
            body->InsertSectionAfter(target, current);
        else
            holder = InsertBeforePage(body, target, current, page);
    }
    layout->Release();
    Page* newPage = target->AppendPages(1);
    holder->RemoveLastPages(1);
    // Removing an empty section and joining its neighbours keeps every page's place in the
    // document, but may delete the page's section: the page is found again by its place.
    const uint16_t newIndex = body->PageIndexOf(newPage);
    if (holder->GetPageCount() == 0)
    {
        Section* before = RemoveSection(holder);
        // If the target was joined to the section before it, that section now has its pages and
        // takes its place.
        if (!IsInBody(body, target))
            target = before;
        newPage = body->PageAtIndex(newIndex);
    }
    // A page taken over by a neighbour brings in no section, and a layout of the document's own is
    // already known here, so neither needs this call.
    if (placed && !own)
        body->GetPageSetupSection()->BodyFrameChanged();
    currentSection_ = nullptr;
    currentPage_ = nullptr;
    InvalidateFromSection(target);
    SetWindowsCurrentPage(newPage);
    RefreshCurrentCaret();
    MarkModified();
}

void LayoutCommands::RenameLayout()
{
    ChangeLayoutNameDialog dialog;
    if (dialog.RunModal() != 1)
        return;
    // The dialog picks the entry, so no current section or page is needed and the command stays
    // enabled without a window.
    LayoutCatalog::RenameEntry(dialog.GetChosenEntry(), dialog.GetNewName());
    MarkModified();
}

void LayoutCommands::OpenPage()
{
    // The page goes to the end of the section, whichever of its pages has the caret.
    Page* page = currentSection_->AppendPages(1);
    currentPage_ = page;
    SetWindowsCurrentPage(page);
    // The sections behind move on by one page. After the last section the argument is null, and
    // every window is repainted.
    InvalidateFromSection(Body()->NextSection(currentSection_));
    RefreshCurrentCaret();
    MarkModified();
}

void LayoutCommands::ClosePage()
{
    Section* section = currentSection_;
    section->ClearFlowFrameCaches();
    // Comes before the removal, as the section may be deleted below.
    InvalidateFromSection(section);
    section->RemoveLastPages(1);
    currentPage_ = nullptr;
    // The section before becomes the current one, or null if there is none.
    if (section->GetPageCount() == 0)
        currentSection_ = RemoveSection(section);
    RefreshCurrentCaret();
    MarkModified();
}
