/*
 * Builds layouts from blueprints, copies and stores them, and keeps track of their text frames.
 * LayoutCopy and Read both obtain a blueprint and hand it to LayoutFromBlueprint, so size and
 * catalog entry are set in one place. A text frame can sit in two chains at once, the layout's own
 * from textFrames_ and a flow's from its head in flowHeads_, and RemoveTextFrame mends both. The
 * segment kind methods choose the sides of a border line from its place in the grid.
 */
#include "document/Layout.h"

#include <cstring>

#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/FrameGrid.h"
#include "document/LayoutBlueprint.h"
#include "document/LayoutCatalog.h"
#include "document/PlaceholderFrame.h"
#include "document/TextFrame.h"
#include "editing/MouseModeContext.h"
#include "foundation/ContentStream.h"
#include "foundation/LineKind.h"
#include "foundation/MemoryManager.h"
#include "foundation/SjisText.h"

namespace {

constexpr uint32_t Version1NameBytes = 20;

uint16_t WithSides(uint16_t kind, int32_t sides)
{
    return static_cast<uint16_t>(LineKindWithSides(kind, sides));
}

} // namespace

Layout::Layout(DocumentBody* body, int32_t kind) : body_(body), kind_(kind) {}

Layout::~Layout()
{
    Document* document = body_ ? body_->GetDocument() : nullptr;
    if (MouseModeContext* context = document ? document->GetMouseModeContext() : nullptr)
        context->OnLayoutDeleted(this);
    // An ordinary layout whose grid could not be rebuilt also passes here without having been
    // registered.
    if (kind_ == LayoutOrdinary)
        LayoutCatalog::LayoutDeleted(this);
    DeleteTextFrames();
}

// The blueprint stays the caller's on success and on failure. A null blueprint, or one that gives
// no grid, yields null.
Layout* Layout::LayoutFromBlueprint(DocumentBody* body, LayoutBlueprint* blueprint, int32_t kind, const char* name)
{
    Layout* layout = new Layout(body, kind);
    FrameGrid* grid = blueprint ? blueprint->Rebuild(layout) : nullptr;
    if (!grid)
    {
        Delete(layout);
        return nullptr;
    }
    layout->grid_ = grid;
    const GridPoint extent = grid->Extent();
    layout->width_ = extent.x;
    layout->height_ = extent.y;
    layout->SetName(name);
    layout->flag_ = 0;
    if (kind == LayoutOrdinary)
        LayoutCatalog::Register(layout);
    return layout;
}

Layout* Layout::LayoutCopy(DocumentBody* body, Layout* source, const char* name)
{
    if (!source->grid_)
        return nullptr;
    // The copy takes the source's kind, so copying an ordinary layout registers the copy too.
    LayoutBlueprint* blueprint = LayoutBlueprint::FromGrid(source->grid_);
    Layout* layout = LayoutFromBlueprint(body, blueprint, source->kind_, name);
    delete blueprint;
    return layout;
}

void Layout::Delete(Layout* layout)
{
    delete layout;
}

void Layout::DeleteTextFrames()
{
    // Each delete must take the frame off the chain, as RemoveTextFrame does; otherwise this loop
    // would go on with a freed frame.
    while (textFrames_)
        delete textFrames_;
}

void Layout::Release()
{
    // Only the step from 1 to 0 deletes; a layout with no counted use is left alone.
    if (useCount_ == 0)
        return;
    if (--useCount_ == 0)
        Delete(this);
}

void Layout::SetName(const char* text)
{
    // Naming clears flag_, so code that sets both must set the flag afterwards, as Read does.
    flag_ = 0;
    if (!text)
    {
        name_[0] = 0;
        return;
    }
    CopyBoundedSjis(name_, text, NameSize);
}

TextFrame* Layout::FlowHead(int n) const
{
    return static_cast<TextFrame*>(flowHeads_.ItemAt(n));
}

int Layout::FlowNumberOfHead(const TextFrame* frame) const
{
    if (!frame)
        return 0;
    return flowHeads_.IndexOf(const_cast<TextFrame*>(frame));
}

int Layout::FlowNumberOf(const TextFrame* frame) const
{
    if (!frame)
        return 0;
    // One step along the list per head: a table of thousands of cells asks this for every frame.
    PointerListIterator heads(flowHeads_);
    // Flows count from 1, and 0 means not found. With one flow of A then B and another of C, A and
    // B give 1 and C gives 2.
    for (int n = 1; !heads.AtEnd(); ++n)
        for (auto member = static_cast<const TextFrame*>(heads.Next()); member; member = member->NextInFlow())
            if (member == frame)
                return n;
    return 0;
}

void Layout::AppendFlowHead(TextFrame* frame)
{
    flowHeads_.Append(frame);
}

void Layout::SetFlowHeadAt(int n, TextFrame* frame)
{
    if (n >= 1 && n <= flowHeads_.Count())
        flowHeads_.SetAt(n, frame);
}

void Layout::RemoveFlowHeadAt(int n)
{
    if (n >= 1 && n <= flowHeads_.Count())
        flowHeads_.RemoveAt(n);
}

TextFrame* Layout::PushTextFrame(TextFrame* frame)
{
    // The caller has to store the returned old head as the new frame's next link, or the rest of
    // the chain is lost.
    TextFrame* old = textFrames_;
    textFrames_ = frame;
    return old;
}

void Layout::RemoveTextFrame(TextFrame* frame)
{
    if (textFrames_ == frame)
    {
        textFrames_ = frame->NextInLayout();
    }
    else
    {
        for (TextFrame* member = textFrames_; member; member = member->NextInLayout())
        {
            if (member->NextInLayout() == frame)
            {
                member->SetNextInLayout(frame->NextInLayout());
                break;
            }
        }
    }
    // Only the layout link is cleared; the flow link is still needed below.
    frame->SetNextInLayout(nullptr);

    if (const int n = FlowNumberOfHead(frame))
    {
        // A successor inherits the number, so later flows keep theirs. Without one the flow
        // disappears and later ones move down: with heads A, B and C, removing a lone B makes C
        // flow 2.
        if (frame->NextInFlow())
            SetFlowHeadAt(n, frame->NextInFlow());
        else
            RemoveFlowHeadAt(n);
        return;
    }
    const int n = FlowNumberOf(frame);
    for (TextFrame* member = FlowHead(n); member; member = member->NextInFlow())
    {
        if (member->NextInFlow() == frame)
        {
            member->SetNextInFlow(frame->NextInFlow());
            break;
        }
    }
}

bool Layout::HasNoLostPictures()
{
    // ring_ is the anchor of the ring and ends the walk, so it is not examined as a frame.
    for (FrameRing* link = ring_.Backward(); link != &ring_; link = link->Backward())
    {
        Frame* frame = link->GetFrame();
        if (frame->ContentType() == ContentPlaceholder && static_cast<PlaceholderFrame*>(frame)->IsLost())
            return false;
    }
    return true;
}

Frame* Layout::NewDefaultFrame(GridNode* cell)
{
    return new TextFrame(this, cell);
}

Frame* Layout::NewPlacedFrame(GridNode* cell)
{
    // The cast depends on NewDefaultFrame making a TextFrame.
    TextFrame* frame = static_cast<TextFrame*>(NewDefaultFrame(cell));
    TextFrame::AddPageFrames(this, nullptr, frame);
    return frame;
}

void Layout::GridChanging()
{
    Document* document = body_ ? body_->GetDocument() : nullptr;
    if (MouseModeContext* context = document ? document->GetMouseModeContext() : nullptr)
        context->OnGridChanging(this);
}

void Layout::GridResized()
{
    // While a blueprint is being rebuilt grid_ is still null, so LayoutFromBlueprint copies the
    // extent itself.
    if (!grid_)
        return;
    const GridPoint extent = grid_->Extent();
    width_ = extent.x;
    height_ = extent.y;
}

// The results are cleared first, so a false answer leaves all four null.
bool Layout::PageBodyLines(GridLine** top, GridLine** bottom, GridLine** left, GridLine** right) const
{
    *top = *bottom = *left = *right = nullptr;
    if (!IsPageSetup() || !body_)
        return false;
    Frame* bodyFrame = body_->GetPageBodyFrame();
    if (!bodyFrame)
        return false;
    bodyFrame->CellLines(top, bottom, left, right);
    return true;
}

uint16_t Layout::VerticalSegmentKind(GridNode* node, uint16_t kind)
{
    if (kind == 0)
        return 0;
    // The line's first node identifies a border: 0x22, a vertical and a horizontal start, opens
    // the left one, and 0x42 the right one.
    GridLine* line = node->VerticalLine();
    const int32_t arms = line && line->First() ? line->First()->Arms() : 0;
    if (arms == GridNode::kTopLeftCorner)
        return WithSides(kind, LineEnd);
    if (arms == GridNode::kTopRightCorner)
        return WithSides(kind, LineStart);
    GridLine* top;
    GridLine* bottom;
    GridLine* left;
    GridLine* right;
    // The page body's lines get the opposite sides from the grid's borders. The corner tests come
    // first, so a line that is both counts as the grid's border.
    if (PageBodyLines(&top, &bottom, &left, &right))
    {
        if (line == left)
            return WithSides(kind, LineStart);
        if (line == right)
            return WithSides(kind, LineEnd);
    }
    return kind;
}

uint16_t Layout::HorizontalSegmentKind(GridNode* node, uint16_t kind)
{
    if (kind == 0)
        return 0;
    // The top border begins at the top-left corner, 0x22, and gets LineBelow; the bottom one
    // begins at 0x24 and gets LineAbove. Each thus faces into the grid, while the page body's
    // lines face away from the body.
    GridLine* line = node->HorizontalLine();
    const int32_t arms = line && line->First() ? line->First()->Arms() : 0;
    if (arms == GridNode::kTopLeftCorner)
        return WithSides(kind, LineBelow);
    if (arms == GridNode::kBottomLeftCorner)
        return WithSides(kind, LineAbove);
    GridLine* top;
    GridLine* bottom;
    GridLine* left;
    GridLine* right;
    if (PageBodyLines(&top, &bottom, &left, &right))
    {
        if (line == top)
            return WithSides(kind, LineAbove);
        if (line == bottom)
            return WithSides(kind, LineBelow);
    }
    return kind;
}

void Layout::Write(ContentStream* stream)
{
    stream->BeginChunk(ChunkTagLy, ChunkVersion);
    if (stream->Error() != 0)
        return;
    // Without a grid an empty blueprint is written, so the fields after it stay where Read expects
    // them.
    LayoutBlueprint* blueprint = grid_ ? LayoutBlueprint::FromGrid(grid_) : new LayoutBlueprint;
    blueprint->Write(stream);
    delete blueprint;
    if (stream->Error() != 0)
        return;
    stream->WriteUInt16(static_cast<uint32_t>(kind_));
    if (stream->Error() != 0)
        return;
    stream->WriteString(name_);
    if (stream->Error() != 0)
        return;
    stream->WriteUnsigned(flag_ ? 1 : 0);
    if (stream->Error() != 0)
        return;
    stream->EndChunk();
}

Layout* Layout::Read(ContentStream* stream, DocumentBody* body)
{
    uint16_t version = 0;
    stream->EnterChunk(ChunkTagLy, &version);
    if (stream->Error() != 0)
        return nullptr;
    LayoutBlueprint* blueprint = LayoutBlueprint::Read(stream);
    if (!blueprint)
        return nullptr;
    const uint16_t kind = stream->ReadUInt16();
    // LayoutInline is taken as the highest kind; a new kind above it would be refused here.
    if (stream->Error() == 0 && kind > LayoutInline)
        stream->SetError(StreamOutOfRange);
    if (stream->Error() != 0)
    {
        delete blueprint;
        return nullptr;
    }
    // The stored name follows the blueprint, so the layout is built, and if ordinary registered,
    // under a temporary one.
    Layout* layout = LayoutFromBlueprint(body, blueprint, kind, "Dummy");
    delete blueprint;
    if (!layout)
    {
        stream->SetError(StreamOutOfRange);
        return nullptr;
    }

    if (version == 1)
    {
        // The stored field need not hold its terminating 0.
        char name[Version1NameBytes + 1] = {};
        stream->ReadBlob(name, Version1NameBytes);
        name[Version1NameBytes] = 0;
        if (stream->Error() == 0)
            layout->SetName(name);
    }
    else
    {
        char* name = stream->ReadString();
        if (stream->Error() == 0)
            layout->SetName(name);
        // The string is freed even when the stream has failed.
        if (name)
            FreeBlock(name);
    }
    if (stream->Error() == 0)
    {
        // This must follow the naming, because SetName clears flag_.
        const uint32_t flag = stream->ReadUInt32();
        if (stream->Error() == 0)
            layout->flag_ = flag != 0 ? 1 : 0;
    }
    if (stream->Error() == 0)
        stream->LeaveChunk();
    if (stream->Error() != 0)
    {
        // The destructor also tells the catalog about an ordinary layout that was registered
        // above.
        Delete(layout);
        return nullptr;
    }
    return layout;
}
