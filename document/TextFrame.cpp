/*
 * Ties a text frame of a layout to the sections that show that layout. A new frame enters the
 * layout's list and either joins a flow after another frame or heads a new one; AddPageFrames then
 * gives it a page frame on each page concerned. Changes and deletion take the same route through
 * ForEachSectionUsing, which picks the sections by the layout's kind. On deletion the sections let
 * go of the frame before the layout does, because they still ask the layout for its flow number.
 */
#include "document/TextFrame.h"

#include "document/AnchoredLayout.h"
#include "document/DocumentBody.h"
#include "document/Layout.h"
#include "document/LayoutBlueprint.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "document/PageSetupSection.h"
#include "document/Section.h"
#include "foundation/TextFlow.h"

// While this is not 0, CloneInto continues the flow on an inline layout too, where it would
// otherwise start a new one.
uint8_t FlowJoinFlag = 0;

bool IsFlowJoinRunning()
{
    return FlowJoinFlag != 0;
}

namespace {

// The sections that show the layout, chosen by its kind: every section of the body on an ordinary
// layout, the page-setup section on the page-setup layout, the private section of the first
// anchored object on an inline layout.
template <class Visit>
void ForEachSectionUsing(Layout* layout, Visit visit)
{
    // A layout without a body has no sections to visit, so each operation built on this does
    // nothing for it.
    DocumentBody* body = layout->Body();
    if (!body)
        return;
    switch (layout->Kind())
    {
    case LayoutOrdinary:
        for (int n = 1; n <= body->SectionCount(); ++n)
        {
            Section* section = body->SectionAt(n);
            if (section->GetLayout() == layout)
                visit(section);
        }
        break;
    case LayoutPageSetup:
        if (body->GetPageSetupSection() && body->GetPageSetupSection()->GetLayout() == layout)
            visit(body->GetPageSetupSection());
        break;
    case LayoutInline:
        if (AnchoredLayout* object = body->FindAnchoredLayoutFor(layout))
            if (object->PrivateSection())
                visit(object->PrivateSection());
        break;
    default:
        break;
    }
}

// True when a section on another layout shows the flow.
bool ShownElsewhere(Layout* layout, TextFlow* flow)
{
    // Covers the body's own sections and the page-setup section; private sections of anchored
    // objects are not looked at.
    DocumentBody* body = layout->Body();
    for (int n = 1; n <= body->SectionCount(); ++n)
    {
        Section* section = body->SectionAt(n);
        if (section->GetLayout() != layout && section->SlotOfFlow(flow) != 0)
            return true;
    }
    Section* pageSetup = body->GetPageSetupSection();
    return pageSetup && pageSetup->GetLayout() != layout && pageSetup->SlotOfFlow(flow) != 0;
}

} // namespace

TextFrame::TextFrame(Layout* layout, GridNode* cell) : Frame(cell)
{
    Init(layout, nullptr);
}

TextFrame::TextFrame(Layout* layout, TextFrame* previous, GridNode* cell) : Frame(cell)
{
    Init(layout, previous);
}

TextFrame* TextFrame::TextFrameAfter(Layout* layout, TextFrame* previous, GridNode* cell)
{
    return new TextFrame(layout, previous, cell);
}

void TextFrame::Init(Layout* layout, TextFrame* previous)
{
    placement_ = PlacementAdjusted;
    layout_ = layout;
    // The cached position and size are filled in before the layout receives the frame.
    RefreshCachedRect();
    nextInLayout_ = layout_->PushTextFrame(this);
    if (previous)
    {
        // Inserted directly behind the previous frame: with A followed by C, a new B after A gives
        // A, B, C.
        nextInFlow_ = previous->nextInFlow_;
        previous->nextInFlow_ = this;
    }
    else
    {
        nextInFlow_ = nullptr;
        layout_->AppendFlowHead(this);
    }
}

TextFrame::~TextFrame()
{
    // The order matters: page frames are marked while they exist, then the sections delete them,
    // and the layout forgets the frame last, since RemoveLayoutFrame needs its flow number and
    // chain.
    MarkPageFramesDirty();
    RemoveFromSections();
    layout_->RemoveTextFrame(this);
}

void TextFrame::RefreshCachedRect()
{
    const IntRect& rect = GetRect();
    x_ = rect.left;
    y_ = rect.top;
    // The rectangle's right and bottom edges are part of it, hence the added 1: left 10 and right
    // 19 give a width of 10.
    width_ = rect.right - rect.left + 1;
    height_ = rect.bottom - rect.top + 1;
}

Frame* TextFrame::CloneInto(GridNode* cell)
{
    // On an inline layout a clone heads a flow of its own, except during a blueprint replay or a
    // flow join. In all other cases it continues this frame's flow.
    const bool newFlow = layout_->IsInline() && !IsBlueprintReplaying() && !IsFlowJoinRunning();
    TextFrame* frame = newFlow ? new TextFrame(layout_, cell) : TextFrameAfter(layout_, this, cell);
    frame->SetMargins(GetMargins());
    AddPageFrames(layout_, newFlow ? nullptr : this, frame);
    return frame;
}

Frame* TextFrame::CopyOnto(Frame* target)
{
    // Margins and cell are taken before the target is deleted, because the new frame takes its
    // place in that cell with those margins. The target must not be this frame, which is still
    // used afterwards.
    const FrameMargins margins = target->GetMargins();
    GridNode* cell = target->Cell();
    delete target;
    TextFrame* frame = TextFrameAfter(layout_, this, cell);
    frame->SetMargins(margins);
    AddPageFrames(layout_, this, frame);
    return frame;
}

void TextFrame::OnChanged()
{
    RefreshCachedRect();
    ResetPageFrames();
}

bool TextFrame::IsChainStart()
{
    return layout_->FlowHead(1) == this;
}

Frame* TextFrame::NextInChain()
{
    return nextInFlow_;
}

Frame* TextFrame::NextChainStart()
{
    return layout_->FlowHead(layout_->FlowNumberOf(this) + 1);
}

bool TextFrame::CanDelete()
{
    // A frame that heads no flow, or has another after it, leaves its text somewhere to go. Only
    // the last frame of a flow needs the further test.
    if (layout_->FlowNumberOfHead(this) == 0 || nextInFlow_)
        return true;
    return FlowMayGo();
}

bool TextFrame::FlowMayGo()
{
    const int number = layout_->FlowNumberOf(this);
    bool mayGo = true;
    ForEachSectionUsing(layout_, [&](Section* section) {
        TextFlow* flow = section->FlowAt(number);
        // The first section that objects settles the answer; a slot without a flow has nothing to
        // lose.
        if (!flow || !mayGo)
            return;
        // An empty flow may go if it is linked to another flow; one with text only if a section on
        // a different layout shows it.
        if (flow->IsEmpty())
            mayGo = flow->NextFlow() || flow->PreviousFlow();
        else
            mayGo = ShownElsewhere(layout_, flow);
    });
    return mayGo;
}

void TextFrame::AddPageFrames(Layout* layout, TextFrame* previous, TextFrame* frame)
{
    ForEachSectionUsing(layout, [&](Section* section) {
        if (previous)
        {
            // The flow already has its slot, so each page just gets a page frame behind that of
            // the previous frame.
            for (Page* page = section->GetFirstPage(); page; page = page->GetNext())
                PageFrame::CreateAfter(frame, page->FindPageFrame(previous), page);
            return;
        }
        // Made inside the visit, so each section gets its own flow. It is put in the table before
        // the page frames are created, because they find their flow through its slot.
        TextFlow* flow = new TextFlow(layout->Body());
        flow->CreateFirstParagraph();
        section->AddSlotForNewHead(frame, flow);
        for (Page* page = section->GetFirstPage(); page; page = page->GetNext())
            PageFrame::CreateAfter(frame, nullptr, page);
    });
}

void TextFrame::RemoveFromSections()
{
    ForEachSectionUsing(layout_, [&](Section* section) { section->RemoveLayoutFrame(this); });
}

void TextFrame::ResetPageFrames()
{
    ForEachSectionUsing(layout_, [&](Section* section) {
        // Pages without a page frame for this frame are skipped.
        for (Page* page = section->GetFirstPage(); page; page = page->GetNext())
            if (PageFrame* pageFrame = page->FindPageFrame(this))
                pageFrame->Relayout();
    });
}

void TextFrame::MarkPageFramesDirty()
{
    ForEachSectionUsing(layout_, [&](Section* section) {
        for (Page* page = section->GetFirstPage(); page; page = page->GetNext())
            if (PageFrame* pageFrame = page->FindPageFrame(this))
                pageFrame->MarkDirty(1);
    });
}
