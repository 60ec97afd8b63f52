#pragma once
// One page of a section: the section's layout placed at an origin in document coordinates, with
// one page frame per text frame of the layout's flow chains.

#include <cstdint>

#include "foundation/IntRect.h"
#include "platform/win32/Types.h"

class AnchoredObject;
class Document;
class DocumentBody;
class Layout;
class PageFrame;
class DocumentWindow;
class Section;
class TextFlow;
class TextFrame;

class Page
{
public:
    // Behind the page "after", or the first and only page of the section when it is null.
    Page(Section* section, Page* after);
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    ~Page();

    void CreatePageFrames();
    // Every page frame waits for formatting again, and the flows continue after the page anew.
    void Reformat();

    // Crosses into later and earlier sections for ordinary layouts only.
    Page* NextInDocument() const;
    Page* PreviousInDocument() const;
    Page* GetNext() const { return next_; }
    Page* GetPrevious() const { return previous_; }
    void ClearNext() { next_ = nullptr; }
    void ClearPrevious() { previous_ = nullptr; }

    PageFrame* FindPageFrame(const TextFrame* frame) const;
    // The page frame of the head frame of the flow's slot.
    PageFrame* PageFrameOfFlow(const TextFlow* flow) const;
    // The page frame of the last frame of the flow's chain.
    PageFrame* LastPageFrameOfFlow(const TextFlow* flow) const;
    PageFrame* PageFrameOfSlot(int slot) const;
    // Null for a frame in no flow.
    TextFlow* FlowOfPageFrame(const PageFrame* pageFrame) const;
    PageFrame* GetFirstPageFrame() const { return firstPageFrame_; }
    PageFrame* GetLastPageFrame() const { return lastPageFrame_; }
    void SetFirstPageFrame(PageFrame* pageFrame) { firstPageFrame_ = pageFrame; }
    void SetLastPageFrame(PageFrame* pageFrame) { lastPageFrame_ = pageFrame; }

    Section* GetSection() const { return section_; }
    // The section that takes the page over when its section is split.
    void SetSection(Section* section) { section_ = section; }
    Layout* GetLayout() const { return layout_; }
    DocumentBody* GetBody() const;
    Document* GetDocument() const;

    // Document units.
    POINT GetOrigin() const { return POINT{origin_.x, origin_.y}; }
    void SetOrigin(int32_t x, int32_t y)
    {
        origin_.x = x;
        origin_.y = y;
    }
    void SetTop(int32_t y) { origin_.y = y; }
    POINT ToDocument(POINT point) const { return POINT{point.x + origin_.x, point.y + origin_.y}; }
    POINT FromDocument(POINT point) const { return POINT{point.x - origin_.x, point.y - origin_.y}; }
    IntRect RectToDocument(const IntRect& rect) const;
    int32_t GetWidth() const;
    int32_t GetHeight() const;
    IntRect GetRect() const;
    // The paper sheet drawn around the page.
    IntRect GetSheetRect();

    bool GetHeaderFlag() const { return headerFlag_; }
    void SetHeaderFlag(bool on) { headerFlag_ = on; }
    uint16_t GetNumberInSection() const { return numberInSection_; }
    void SetNumberInSection(uint16_t number) { numberInSection_ = number; }

    void InvalidateInAllWindows();
    // The first page frame whose frame rectangle holds the page-relative point.
    PageFrame* GetPageFrameAt(POINT point) const;
    // The anchored object whose inline layout holds the page; null for other layouts.
    AnchoredObject* GetAnchoredObject() const;
    // The paper page placed around this page: none for inline pages, the page itself for the
    // paper page.
    Page* GetPlacedPaperPage();
    // Before work inside the page: an inline object's page is placed at its anchor's caret point;
    // the paper page moves to the window's current page. Without a window, the current one.
    void LocateInView(DocumentWindow* window);
    void LocateInView();

private:
    void RenumberFollowing(int delta);

    Section* section_;
    Layout* layout_;
    Page* previous_ = nullptr;
    Page* next_ = nullptr;
    PageFrame* firstPageFrame_ = nullptr;
    PageFrame* lastPageFrame_ = nullptr;
    POINT origin_ = {0, 0};
    bool headerFlag_ = true;
    uint16_t numberInSection_ = 1;
};

// The page whose displayed number page-number text shows while a page is laid out or painted.
extern Page* PageNumberPage;
