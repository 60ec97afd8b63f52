#include "document/PageSetupSection.h"

#include "document/BuiltinBlueprints.h"
#include "document/Frame.h"
#include "document/GridIterator.h"
#include "document/Layout.h"
#include "foundation/TextFlow.h"

PageSetupSection::PageSetupSection(DocumentBody* body) : Section(body, NewLayout(body))
{
    for (int slot = 1; slot <= SlotCount(); ++slot)
    {
        TextFlow* flow = new TextFlow(body);
        flow->CreateFirstParagraph();
        SetFlowAt(slot, flow);
    }
    LookUpBodyFrame();
}

Layout* PageSetupSection::NewLayout(DocumentBody* body)
{
    return Layout::LayoutFromBlueprint(body, PageSetupBlueprint(), LayoutPageSetup, nullptr);
}

void PageSetupSection::LookUpBodyFrame()
{
    bodyFrame_ = nullptr;
    if (!GetLayout()->Grid())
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
