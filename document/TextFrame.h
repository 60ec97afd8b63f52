#pragma once
// A frame that shows the text of one flow of its layout. The frames of a flow form a chain; each
// text frame is shown on every page of every section that uses its layout by a page frame.

#include <cstdint>

#include "document/Frame.h"

class Layout;
class Section;

// Set while the set-flow mode copies a cell's content, so that the text frame cloned for the
// target keeps the source's flow.
extern uint8_t FlowJoinFlag;
bool IsFlowJoinRunning();

enum TextPlacement : int32_t
{
    PlacementTop = 1,
    PlacementMiddle = 2,
    PlacementBottom = 3,
    PlacementAdjusted = 4,
};

class TextFrame : public Frame
{
public:
    // A frame heading a new flow of the layout. Neither constructor gives it page frames.
    TextFrame(Layout* layout, GridNode* cell);
    // A frame following the previous one in its flow.
    static TextFrame* TextFrameAfter(Layout* layout, TextFrame* previous, GridNode* cell);
    ~TextFrame() override;

    uint16_t ContentType() const override { return ContentText; }
    Frame* CloneInto(GridNode* cell) override;
    void OnChanged() override;
    Frame* CopyOnto(Frame* target) override;
    bool CanDelete() override;
    bool IsChainStart() override;
    Frame* NextInChain() override;
    Frame* NextChainStart() override;

    // Whether deleting the only frame of its flow loses no text and not the body's last flow.
    bool FlowMayGo();

    // Gives a new frame its page frames in every section that uses the layout; without a
    // previous frame the new frame heads a new flow, which gets a text flow of its own.
    static void AddPageFrames(Layout* layout, TextFrame* previous, TextFrame* frame);
    void RemoveFromSections();
    void ResetPageFrames();
    void MarkPageFramesDirty();

    Layout* GetLayout() const { return layout_; }
    TextFrame* NextInLayout() const { return nextInLayout_; }
    void SetNextInLayout(TextFrame* frame) { nextInLayout_ = frame; }
    TextFrame* NextInFlow() const { return nextInFlow_; }
    void SetNextInFlow(TextFrame* frame) { nextInFlow_ = frame; }

    int32_t X() const { return x_; }
    int32_t Y() const { return y_; }
    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t GetTextPlacement() const { return placement_; }
    void SetTextPlacement(int32_t placement) { placement_ = placement; }

private:
    TextFrame(Layout* layout, TextFrame* previous, GridNode* cell);
    void Init(Layout* layout, TextFrame* previous);
    void RefreshCachedRect();

    Layout* layout_ = nullptr;
    TextFrame* nextInLayout_ = nullptr;
    TextFrame* nextInFlow_ = nullptr;
    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t placement_ = PlacementAdjusted;
};
