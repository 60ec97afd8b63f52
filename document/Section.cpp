#include "document/Section.h"

#include "document/FrameGrid.h"
#include "document/Layout.h"
#include "document/TextFrame.h"

Section::Section(DocumentBody* body, Layout* layout) : body_(body), layout_(layout)
{
    layout_->AddUse();
    for (int slot = 1; slot <= layout_->FlowCount(); ++slot)
        slots_.Append(nullptr);
}

Section::~Section()
{
    layout_->Release();
}

TextFlow* Section::FlowAt(int slot) const
{
    if (slot < 1 || slot > slots_.Count())
        return nullptr;
    return static_cast<TextFlow*>(slots_.ItemAt(slot));
}

void Section::SetFlowAt(int slot, TextFlow* flow)
{
    if (slot >= 1 && slot <= slots_.Count())
        slots_.SetAt(slot, flow);
}

int Section::SlotOfFlow(TextFlow* flow) const
{
    if (!flow)
        return 0;
    for (int slot = 1; slot <= slots_.Count(); ++slot)
        if (slots_.ItemAt(slot) == flow)
            return slot;
    return 0;
}

void Section::RemoveSlot(int slot)
{
    if (slot >= 1 && slot <= slots_.Count())
        slots_.RemoveAt(slot);
}

int Section::AddSlotForNewHead(TextFrame* frame, TextFlow* flow)
{
    const int number = layout_->FlowNumberOfHead(frame);
    if (number == 0)
        return 0;
    if (number == slots_.Count() + 1)
        slots_.Append(flow);
    return number;
}

void Section::RemoveLayoutFrame(TextFrame* frame)
{
    // Without pages no page frame is left to delete and no flow needs releasing here; the flow
    // stays on the body's list until the body goes.
    const int number = layout_->FlowNumberOfHead(frame);
    if (number != 0 && !frame->NextInFlow())
        RemoveSlot(number);
}

void Section::ResizeLayout(int32_t width, int32_t height)
{
    if (layout_->Grid())
        layout_->Grid()->Scale(width, height);
}
