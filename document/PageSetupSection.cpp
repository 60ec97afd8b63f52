/*
 * Keeps the paper of a document: its size, orientation, margins and first page number, along with
 * a one-sheet layout whose grid holds the header and footer cells around a body frame. The numbers
 * and the grid describe the same margins, so a change starts in the numbers, is pushed onto the
 * body frame's lines, and is read back from where the lines ended up. The body frame and paper
 * page are cached pointers that have to be looked up afresh when the layout is replaced. Writing
 * and reading use one fixed field order, and stored values that are out of range are mended before
 * the section is handed out.
 */
#include "document/PageSetupSection.h"

#include <algorithm>
#include <vector>

#include "document/BuiltinBlueprints.h"
#include "document/DocumentBody.h"
#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/GridIterator.h"
#include "document/GridLine.h"
#include "document/Layout.h"
#include "document/LayoutBlueprint.h"
#include "document/Page.h"
#include "document/TextFrame.h"
#include "foundation/ContentStream.h"
#include "foundation/TextFlow.h"

namespace {

// Low byte first, whatever the machine's byte order. Only the low 16 bits survive: -2 becomes FE
// FF, and the greatest paper size, 10800, fits with room to spare.
void PutInt16(uint8_t* bytes, int32_t value)
{
    bytes[0] = uint8_t(value & 0xFF);
    bytes[1] = uint8_t((value >> 8) & 0xFF);
}

int32_t GetInt16(const uint8_t* bytes)
{
    // The narrowing to int16_t restores the sign, so FE FF reads as -2 and not 65534.
    return int16_t(uint16_t(bytes[0] | bytes[1] << 8));
}

} // namespace

PageSetupSection::PageSetupSection(DocumentBody* body) : Section(body)
{
    if (Layout* layout = NewLayout(body))
        Reinit(body, layout);
    for (int slot = 1; slot <= SlotCount(); ++slot)
    {
        // The flows need their first paragraph before the page is added: a page frame gets its
        // start and end positions only if its flow already has one.
        TextFlow* flow = new TextFlow(body);
        flow->CreateFirstParagraph();
        SetFlowAt(slot, flow);
    }
    if (GetLayout())
        paperPage_ = AppendPages(1);
    InitDefaults();
    LookUpBodyFrame();
}

// Leaves the section without flows or a paper page of its own making; Read fills in the record and
// FinishReading makes the page.
PageSetupSection::PageSetupSection(DocumentBody* body, ForReading) : Section(body)
{
    InitDefaults();
}

void PageSetupSection::InitDefaults()
{
    // The defaults are all zero until the settings are loaded, so a section made earlier would
    // start with paper index 0.
    paperIndex_ = PageDefaults.paperIndex;
    orientation_ = PageDefaults.orientation;
    const PaperExtent size = DefaultPaperSize();
    width_ = size.width;
    height_ = size.height;
    margins_ = DefaultPaperMargins();
    firstPageNumber_ = 1;
}

Layout* PageSetupSection::NewLayout(DocumentBody* body)
{
    return Layout::LayoutFromBlueprint(body, PageSetupBlueprint(), LayoutPageSetup, nullptr);
}

void PageSetupSection::FinishReading()
{
    // The paper is one sheet, whatever page count the record gave.
    SetPageCount(1);
    CreateStoredPages();
    paperPage_ = GetFirstPage();
    LookUpBodyFrame();
}

// Takes the first page-body frame the grid iterator yields. The result is null without a layout, a
// grid or such a frame, and the callers that move lines or measure the body test for that or rely
// on an earlier test.
void PageSetupSection::LookUpBodyFrame()
{
    bodyFrame_ = nullptr;
    if (!GetLayout() || !GetLayout()->Grid())
        return;
    GridFrameIterator frames(GetLayout()->Grid());
    while (Frame* frame = frames.Next())
    {
        if (frame->ContentType() == ContentPageBody)
        {
            bodyFrame_ = frame;
            return;
        }
    }
}

int32_t PageSetupSection::GetBodyLeft() const
{
    return bodyFrame_ ? bodyFrame_->GetRect().left : margins_.left;
}

int32_t PageSetupSection::GetBodyTop() const
{
    return bodyFrame_ ? bodyFrame_->GetRect().top : margins_.top;
}

// The current margins go along as a copy, so they are fitted again to the new extent.
void PageSetupSection::SetPaperIndex(int index, int orientation)
{
    SetPaper(index, orientation, PaperSize(index, orientation), margins_);
}

// The order matters: margins are fitted first, since shrinking them may decide whether a body edge
// touches the border; then the lines are remade if needed, and only then moved. Should the rebuild
// be refused, it has changed the margins to suit the old lines, so the remap still works on a
// consistent pair.
void PageSetupSection::SetPaper(int index, int orientation, PaperExtent size, FrameMargins margins)
{
    paperIndex_ = index;
    orientation_ = orientation;
    width_ = size.width;
    height_ = size.height;
    margins_ = margins;
    FitMarginsToSize(&margins_, size);
    // A body edge on the paper's edge is the paper's own border line, and a margin needs a line
    // of its own: when a margin goes to or from 0 the paper's lines are made anew for it.
    if (!BodyEdgesMatchMargins())
        RebuildPaperLayout();
    RemapGridToPaper();
    GetBody()->LayOutPages();
    GetBody()->UpdateVisiblePages();
}

void PageSetupSection::RemapGridToPaper()
{
    if (!bodyFrame_ || !GetLayout()->Grid())
        return;
    GridLine* top = nullptr;
    GridLine* bottom = nullptr;
    GridLine* left = nullptr;
    GridLine* right = nullptr;
    bodyFrame_->CellLines(&top, &bottom, &left, &right);
    // The grid takes positions, not margins, for the body's edges: on a paper 4200 high with a
    // bottom margin of 300, the bottom line goes to 3900.
    GetLayout()->Grid()->Remap(width_, height_, margins_.top, height_ - margins_.bottom, margins_.left,
                               width_ - margins_.right, top, bottom, left, right);
    // A margin too narrow for the header or footer cells in it grows until each keeps a unit.
    MarginsFromBodyFrame();
}

bool PageSetupSection::BodyEdgesMatchMargins() const
{
    FrameGrid* grid = GetLayout() ? GetLayout()->Grid() : nullptr;
    if (!bodyFrame_ || !grid)
        return true;
    GridLine* top = nullptr;
    GridLine* bottom = nullptr;
    GridLine* left = nullptr;
    GridLine* right = nullptr;
    bodyFrame_->CellLines(&top, &bottom, &left, &right);
    // On each side, the body's line must be the border exactly when the margin is 0. If the top
    // margin goes from 0 to 100 while the body still starts on the top border, this compares true
    // with false, and the layout is rebuilt.
    return (top == grid->TopBorder()) == (margins_.top == 0) &&
           (bottom == grid->BottomBorder()) == (margins_.bottom == 0) &&
           (left == grid->LeftBorder()) == (margins_.left == 0) &&
           (right == grid->RightBorder()) == (margins_.right == 0);
}

// Replaces the layout by one with lines that suit the margins, or leaves the section's layout and
// flows as they were. Everything that can refuse the change comes before the flow caches are
// cleared; after that there is no way back.
void PageSetupSection::RebuildPaperLayout()
{
    LayoutBlueprint* blueprint = MakePageSetupBlueprintFor(GetPaperSize(), margins_);
    Layout* fresh = Layout::LayoutFromBlueprint(GetBody(), blueprint, LayoutPageSetup, nullptr);
    delete blueprint;
    if (!fresh)
    {
        KeepMarginsOnTheLines();
        return;
    }
    // Each flow keeps its place: headers above the middle of the paper, footers below it. No
    // frame is left for a header or footer whose margin is 0; only an empty flow may go with it,
    // and a margin that makes room again gets a new empty flow.
    auto above = [this](const TextFrame* frame) { return frame && frame->GetRect().top < height_ / 2; };
    std::vector<TextFlow*> placed(size_t(fresh->FlowCount()), nullptr);
    std::vector<bool> kept(size_t(SlotCount()) + 1, false);
    // Each new flow takes the first unclaimed old flow from the same half of the paper. Say the
    // old slots are header 1 and footer 2, and the new layout has a footer only: new flow 1 skips
    // slot 1, takes the flow of slot 2, and the header's flow is left over.
    for (int n = 1; n <= fresh->FlowCount(); ++n)
        for (int slot = 1; slot <= SlotCount(); ++slot)
            if (!kept[size_t(slot)] && FlowAt(slot) && above(fresh->FlowHead(n)) == above(HeadOfSlot(slot)))
            {
                placed[size_t(n - 1)] = FlowAt(slot);
                kept[size_t(slot)] = true;
                break;
            }
    std::vector<TextFlow*> dropped;
    for (int slot = 1; slot <= SlotCount(); ++slot)
        if (!kept[size_t(slot)] && FlowAt(slot))
            dropped.push_back(FlowAt(slot));
    for (TextFlow* flow : dropped)
        if (!flow->IsEmpty())
        {
            // Text would be lost, so the new layout is discarded and the margins give way instead.
            Layout::Delete(fresh);
            KeepMarginsOnTheLines();
            return;
        }
    ClearFlowFrameCaches();
    // Forgotten before the pages go: removing them repaints the windows, which place the paper
    // page under every page shown.
    paperPage_ = nullptr;
    bodyFrame_ = nullptr;
    RemoveLastPages(GetPageCount());
    // The old design goes only once the section has left it, so its frames release no flow.
    Layout* old = GetLayout();
    // This extra use keeps the old layout alive through Reinit; the Release below, after the slots
    // are filled, gives it back.
    old->AddUse();
    Reinit(GetBody(), fresh);
    for (int slot = 1; slot <= SlotCount(); ++slot)
    {
        TextFlow* flow = placed[size_t(slot - 1)];
        if (!flow)
        {
            flow = new TextFlow(GetBody());
            flow->CreateFirstParagraph();
        }
        SetFlowAt(slot, flow);
    }
    old->Release();
    // Released only now, when no slot names these flows any more.
    for (TextFlow* flow : dropped)
        ReleaseFlow(flow, nullptr);
    // Comes after the slots are filled, so the new page's frames find their flows.
    paperPage_ = AppendPages(1);
    LookUpBodyFrame();
}

// Bends the margins to the existing lines, the reverse of a rebuild: a body edge on the border
// forces its margin to 0, and an edge with its own line gets at least 1. A wanted 0 thus becomes
// 1, and a wanted 250 on a border edge becomes 0. Needs a body frame.
void PageSetupSection::KeepMarginsOnTheLines()
{
    FrameGrid* grid = GetLayout()->Grid();
    GridLine* top = nullptr;
    GridLine* bottom = nullptr;
    GridLine* left = nullptr;
    GridLine* right = nullptr;
    bodyFrame_->CellLines(&top, &bottom, &left, &right);
    auto keep = [](bool onEdge, int32_t* margin) { *margin = onEdge ? 0 : std::max(*margin, int32_t(1)); };
    keep(top == grid->TopBorder(), &margins_.top);
    keep(bottom == grid->BottomBorder(), &margins_.bottom);
    keep(left == grid->LeftBorder(), &margins_.left);
    keep(right == grid->RightBorder(), &margins_.right);
    FitMarginsToSize(&margins_, GetPaperSize());
}

// Measures the far sides from width_ and height_, so it holds only once the grid has been mapped
// to that size. With a height of 4200 and the bottom line at 3900, the bottom margin is 300.
void PageSetupSection::MarginsFromBodyFrame()
{
    if (!bodyFrame_)
        return;
    GridLine* top = nullptr;
    GridLine* bottom = nullptr;
    GridLine* left = nullptr;
    GridLine* right = nullptr;
    bodyFrame_->CellLines(&top, &bottom, &left, &right);
    margins_.top = top->Position();
    margins_.bottom = height_ - bottom->Position();
    margins_.left = left->Position();
    margins_.right = width_ - right->Position();
}

void PageSetupSection::BodyFrameChanged()
{
    if (bodyFrame_)
        bodyFrame_->OnChanged();
    GetBody()->LayOutPages();
    GetBody()->UpdateVisiblePages();
}

void PageSetupSection::PlaceAt(int32_t x, int32_t y)
{
    // Shifts the sheet so that the body's corner, not the paper's, lands on the point: for x = 500
    // and a body left of 300, the paper starts at 200.
    if (paperPage_)
        paperPage_->SetOrigin(x - GetBodyLeft(), y - GetBodyTop());
}

// Top, bottom, left, right, two bytes each; Read passes them to FrameMargins in the same order.
void PageSetupSection::MarginsToRecord(uint8_t bytes[8]) const
{
    PutInt16(bytes, margins_.top);
    PutInt16(bytes + 2, margins_.bottom);
    PutInt16(bytes + 4, margins_.left);
    PutInt16(bytes + 6, margins_.right);
}

// The fields must stay in step with Read, which has no tags to find them by, so a change of order
// or width needs a new chunk version.
void PageSetupSection::Write(ContentStream* stream, PointerSet* layouts)
{
    stream->BeginChunk(ChunkTagPs, ChunkVersionPs);
    Section::Write(stream, layouts);
    if (stream->Error())
        return;
    uint8_t bytes[8];
    PutInt16(bytes, paperIndex_);
    stream->WriteBlob(bytes, 2);
    PutInt16(bytes, orientation_);
    stream->WriteBlob(bytes, 2);
    PutInt16(bytes, width_);
    PutInt16(bytes + 2, height_);
    stream->WriteBlob(bytes, 4);
    MarginsToRecord(bytes);
    stream->WriteBlob(bytes, 8);
    PutInt16(bytes, firstPageNumber_);
    stream->WriteBlob(bytes, 2);
    if (stream->Error())
        return;
    stream->EndChunk();
}

// Returns null with the error left on the stream, or a section whose paper values are in range.
// The paper page is not made here but in FinishReading.
PageSetupSection* PageSetupSection::Read(ContentStream* stream, DocumentBody* body, PointerSet* layouts)
{
    uint16_t version = 0;
    stream->EnterChunk(ChunkTagPs, &version);
    if (stream->Error())
        return nullptr;
    if (version != ChunkVersionPs)
    {
        stream->SetError(StreamBadVersion);
        return nullptr;
    }
    PageSetupSection* section = new PageSetupSection(body, ForReading());
    if (!Section::Read(section, stream, body, layouts, nullptr))
    {
        delete section;
        return nullptr;
    }
    // The reads that follow are not checked one by one; the stream's error is tested once after
    // the last, before the values are put to use.
    uint8_t bytes[8] = {};
    stream->ReadBlob(bytes, 2);
    section->paperIndex_ = GetInt16(bytes);
    stream->ReadBlob(bytes, 2);
    section->orientation_ = GetInt16(bytes);
    stream->ReadBlob(bytes, 4);
    section->width_ = GetInt16(bytes);
    section->height_ = GetInt16(bytes + 2);
    stream->ReadBlob(bytes, 8);
    section->margins_ = FrameMargins(GetInt16(bytes), GetInt16(bytes + 2), GetInt16(bytes + 4), GetInt16(bytes + 6));
    stream->ReadBlob(bytes, 2);
    // The cast undoes the sign: a stored 40000 comes out of GetInt16 as -25536 and is 40000 again
    // here.
    section->firstPageNumber_ = uint16_t(GetInt16(bytes));
    if (!stream->Error())
    {
        section->LookUpBodyFrame();
        // Later code places every body page on the body frame of a page-setup layout.
        if (section->GetLayout()->Kind() != LayoutPageSetup || !section->GetBodyFrame())
            stream->SetError(StreamOutOfRange);
    }
    if (!stream->Error())
        stream->LeaveChunk();
    if (stream->Error())
    {
        // The flows belong to the body; the record alone is thrown away.
        section->ForgetFlows();
        delete section;
        return nullptr;
    }
    // Mended values no longer match the grid that was stored with them. A grid the mended paper
    // would close a cell of is refused: saved, it would lose that frame, the body's among them.
    if (section->MendPaperValues())
    {
        // Must precede the remap, which would otherwise be given a margin of 0 for an edge that
        // has its own line.
        section->KeepMarginsOnTheLines();
        section->RemapGridToPaper();
        if (!section->GetLayout()->Grid()->AllCellsOpen())
        {
            stream->SetError(StreamOutOfRange);
            section->ForgetFlows();
            delete section;
            return nullptr;
        }
    }
    return section;
}

// Measures against the grid's own extent and not width_ and height_, because the caller has
// already clamped those while the grid still has its stored size. Needs a body frame, which Read
// has checked for.
FrameMargins PageSetupSection::MarginsOnTheGrid() const
{
    GridLine* top = nullptr;
    GridLine* bottom = nullptr;
    GridLine* left = nullptr;
    GridLine* right = nullptr;
    bodyFrame_->CellLines(&top, &bottom, &left, &right);
    const GridPoint extent = GetLayout()->Grid()->Extent();
    return FrameMargins(top->Position(), extent.y - bottom->Position(), left->Position(),
                        extent.x - right->Position());
}

// Brings the stored values into range and tells whether any changed, so that the grid is remapped
// only then.
bool PageSetupSection::MendPaperValues()
{
    const int storedIndex = paperIndex_;
    const int storedOrientation = orientation_;
    const int32_t storedWidth = width_;
    const int32_t storedHeight = height_;
    const FrameMargins storedMargins = margins_;
    // Index 40, say, becomes the user size, 27; the stored width and height are kept, apart from
    // the clamping below.
    if (paperIndex_ < 0 || paperIndex_ > UserPaperIndex)
        paperIndex_ = UserPaperIndex;
    if (orientation_ != OrientationPortrait && orientation_ != OrientationLandscape)
        orientation_ = OrientationPortrait;
    width_ = std::clamp(width_, PaperSizeMin, PaperSizeMax);
    height_ = std::clamp(height_, PaperSizeMin, PaperSizeMax);
    // No margin is ever negative: the body frame's line, stored with the grid, tells where the
    // body lies.
    const FrameMargins onGrid = MarginsOnTheGrid();
    auto mend = [](int32_t* margin, int32_t fromGrid) {
        if (*margin < 0)
            *margin = std::max(fromGrid, int32_t(0));
    };
    mend(&margins_.top, onGrid.top);
    mend(&margins_.bottom, onGrid.bottom);
    mend(&margins_.left, onGrid.left);
    mend(&margins_.right, onGrid.right);
    // Follows the clamping, as the room for the body depends on the final size: a width of 709
    // with side margins of 400 each would leave -91, less than the least body extent of 60.
    FitMarginsToSize(&margins_, PaperExtent{width_, height_});
    return paperIndex_ != storedIndex || orientation_ != storedOrientation || width_ != storedWidth ||
           height_ != storedHeight || !(margins_ == storedMargins);
}
