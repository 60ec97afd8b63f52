#pragma once
// PLACEHOLDER until sections are built: the section's use of its layout, its flow slots and its
// page list (no pages are made yet), and the layout calls that frames make.

#include <cstdint>

#include "foundation/PointerList.h"

class DocumentBody;
class Layout;
class Page;
class TextFlow;
class TextFrame;

class Section
{
public:
    // Takes a use of the layout and makes one empty slot per flow of the layout.
    Section(DocumentBody* body, Layout* layout);
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;
    // Drops the use of the layout, which goes with its last use.
    virtual ~Section();

    DocumentBody* GetBody() const { return body_; }
    Layout* GetLayout() const { return layout_; }
    Page* GetFirstPage() const { return firstPage_; }
    Page* GetLastPage() const { return lastPage_; }

    // Slots are 1-based.
    int SlotCount() const { return slots_.Count(); }
    TextFlow* FlowAt(int slot) const;
    void SetFlowAt(int slot, TextFlow* flow);
    // 0 when absent.
    int SlotOfFlow(TextFlow* flow) const;
    void RemoveSlot(int slot);
    // Appends the flow as the slot of a frame that heads flow number slot count + 1; answers the
    // frame's flow number, 0 when it heads no flow.
    int AddSlotForNewHead(TextFrame* frame, TextFlow* flow);
    // A text frame of the layout is being deleted.
    void RemoveLayoutFrame(TextFrame* frame);
    // Scales the layout's grid to the new extent.
    void ResizeLayout(int32_t width, int32_t height);

private:
    DocumentBody* body_;
    Layout* layout_;
    PointerList slots_;
    Page* firstPage_ = nullptr;
    Page* lastPage_ = nullptr;
};
