#pragma once
// A run of consecutive pages that share one layout and show the same flows. Each flow chain of
// the layout is one flow slot; the flow table says which flow runs through which slot. Sections
// on ordinary layouts continue one another.

#include <cstdint>

#include "foundation/PointerList.h"

class BitSet;
class ContentStream;
class DocumentBody;
class Layout;
class Page;
class PageFrame;
class PointerSet;
class TextFlow;
class TextFrame;
class TextPos;

class Section
{
public:
    static constexpr uint16_t ChunkTagPm = 0x706D;  // 'pm'
    static constexpr uint16_t ChunkVersion = 1;

    // Takes a use of the layout and makes one empty slot per flow of the layout.
    Section(DocumentBody* body, Layout* layout);
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;
    virtual ~Section();

    // The number under which a flow is written in the section record.
    virtual uint16_t FlowSaveId(TextFlow* flow);

    // The constructor's work on a record that has no layout yet.
    void Reinit(DocumentBody* body, Layout* layout);

    DocumentBody* GetBody() const { return body_; }
    Layout* GetLayout() const { return layout_; }

    // Slots are 1-based.
    int SlotCount() const { return flows_.Count(); }
    TextFlow* FlowAt(int slot) const;
    void SetFlowAt(int slot, TextFlow* flow);
    // 0 when absent.
    int SlotOfFlow(const TextFlow* flow) const;
    TextFrame* HeadOfSlot(int slot) const;
    TextFrame* HeadOfFlow(const TextFlow* flow) const;
    // The flow of the frame's chain; null for a frame in no flow.
    TextFlow* FlowOfFrame(const TextFrame* frame, int* slot = nullptr) const;
    void RemoveSlot(int slot);
    // Appends the flow as the slot of a frame that heads flow number slot count + 1; answers the
    // frame's flow number, 0 when it heads no flow.
    int AddSlotForNewHead(TextFrame* frame, TextFlow* flow);
    int CountEmptyFlows() const;
    void ClearFlowFrameCaches();

    // The first new page; null for none.
    Page* AppendPages(uint16_t n);
    void CreateStoredPages();
    void RemoveLastPages(uint16_t n);
    // The page and all after it in this section.
    void RemovePagesFromPage(Page* page);
    // From the page on, the first page no longer in use and all after it, within the rules.
    static void RemovePagesFrom(Page* page);
    // The new section holding the page and all after it; the caller inserts it.
    Section* SplitAt(Page* page);
    void RecountPages();
    void InvalidatePages();
    uint16_t GetPageCount() const { return pageCount_; }
    Page* GetFirstPage() const { return firstPage_; }
    Page* GetLastPage() const { return lastPage_; }
    void SetPageCount(uint16_t n) { pageCount_ = n; }
    // Only pages know their links; the section keeps the ends.
    void SetFirstPage(Page* page) { firstPage_ = page; }
    void SetLastPage(Page* page) { lastPage_ = page; }

    Section* Previous() const;
    Section* Next() const;

    PageFrame* FindPageFrameOfFlow(const TextFlow* flow) const;
    PageFrame* LastPageFrameOfFlow(const TextFlow* flow) const;

    Section* CloneWithFlows(const char* name);
    Section* CloneOnLayout(Layout* layout);
    bool SameFlows(const Section* other) const;
    bool SameLayoutAndFlows(const Section* other) const;

    bool CanOpenPage() const;
    bool CanClosePage() const;

    void ResizeLayout(int32_t width, int32_t height);
    // A text frame of the layout is being deleted.
    void RemoveLayoutFrame(TextFrame* frame);

    void Write(ContentStream* stream, PointerSet* layouts);
    // Into the given record, or a new one; null on a stream error.
    static Section* Read(Section* into, ContentStream* stream, DocumentBody* body, PointerSet* layouts,
                         PointerList* flows);

    void ReleaseFlows();
    void ReleaseFlow(TextFlow* flow, TextPos* fallback);

protected:
    // A record without layout, for the readers.
    explicit Section(DocumentBody* body);
    void InitEmpty();
    // Empties the flow table without releasing the flows, for a record being thrown away.
    void ForgetFlows() { flows_.Clear(); }

private:
    bool IsPageInUse(Page* page) const;
    bool HeldByLaterSection(const TextFlow* flow) const;
    bool HeldByOtherSection(const TextFlow* flow) const;
    TextPos* FindFallback(TextFlow* flow) const;
    void ApplyStoredFlags();

    DocumentBody* body_ = nullptr;
    Layout* layout_ = nullptr;
    PointerList flows_;
    uint16_t pageCount_ = 0;
    Page* firstPage_ = nullptr;
    Page* lastPage_ = nullptr;
    BitSet* storedFlags_ = nullptr;
};
