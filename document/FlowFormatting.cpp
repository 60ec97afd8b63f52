#include "document/FlowFormatting.h"

#include "document/AnchoredObject.h"
#include "document/Layout.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "foundation/TextPos.h"

void TextFlow::FormatStep()
{
    SetFlags(0, FlagNeedsFormatting);
}

void TextFlow::FormatAll()
{
    SetFlags(0, FlagNeedsFormatting);
}

namespace {

// Follows the flow out through the objects its pages belong to, and marks what it found.
void ComputePlacement(TextFlow* flow)
{
    if (flow->Flags() & TextFlow::FlagPlacementKnown)
        return;
    PageFrame* first = flow->FirstPageFrame();
    if (!first)
        return;
    DWORD found = 0;
    Page* page = first->GetPage();
    // Objects nest only as deep as the objects table holds ids; the bound keeps a damaged
    // anchor cycle from running forever.
    for (int depth = 0; depth <= 4000 && page; ++depth)
    {
        AnchoredObject* object = page->GetAnchoredObject();
        if (!object)
            break;
        found |= TextFlow::FlagInline;
        TextPos* anchor = object->Anchor();
        TextFlow* outer = anchor ? anchor->Flow() : nullptr;
        PageFrame* outerFrame = outer ? outer->FirstPageFrame() : nullptr;
        page = outerFrame ? outerFrame->GetPage() : nullptr;
    }
    if (page && page->GetLayout()->IsPageSetup())
        found |= TextFlow::FlagPageSetup;
    flow->SetFlags(found | TextFlow::FlagPlacementKnown, TextFlow::FlagPageSetup | TextFlow::FlagInline);
}

} // namespace

bool TextFlow::InPageSetupLayout()
{
    ComputePlacement(this);
    return (flags_ & FlagPageSetup) != 0;
}

bool TextFlow::InInlineObject()
{
    ComputePlacement(this);
    return (flags_ & FlagInline) != 0;
}

void FormatFrameAndFollowing(PageFrame* frame, bool repaint)
{
    (void)repaint;
    frame->SetFlags(PageFrame::FlagFlowEnds, PageFrame::FlagDirty);
}
