/*
 * Turns changes to pages, layouts and frames into window areas for a later paint. Document
 * rectangles pass through InvalidateDocRect, which clips them to the visible part and converts
 * them to device pixels; whole pages convert for themselves, as their edge lies outside the sheet.
 * A frame band is clipped to its frame and page, but a frame in a page setup layout sends its
 * whole flow. The walks over visible pages share PaperPagePlacedAt, so they note the earlier
 * placement first and restore it afterwards.
 */
#include "shell/Invalidation.h"

#include <algorithm>

#include "document/AnchoredLayout.h"
#include "document/Document.h"
#include "document/DocumentBody.h"
#include "document/Frame.h"
#include "document/FrameGrid.h"
#include "document/GridIterator.h"
#include "document/Layout.h"
#include "document/Page.h"
#include "document/PageFrame.h"
#include "editing/MouseModeTable.h"
#include "foundation/TextFlow.h"
#include "platform/win32/User.h"
#include "shell/DocumentWindow.h"
#include "shell/PagePainting.h"
#include "shell/WindowList.h"

namespace {

// Null while no recorder is set.
InvalidationRecorder recorder = nullptr;

// Rectangles that do not meet give crossed edges, not zeros, so test the result with IsEmptyRect:
// 0..10 and 20..30 give left 20 and right 10.
IntRect Intersection(const IntRect& a, const IntRect& b)
{
    return IntRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom));
}

bool IsEmptyRect(const IntRect& r)
{
    return r.left >= r.right || r.top >= r.bottom;
}

WindowList* WindowsOf(const Page* page)
{
    Document* document = page ? page->GetDocument() : nullptr;
    return document ? document->GetWindowList() : nullptr;
}

bool InPageSetupLayout(PageFrame* pageFrame)
{
    Page* page = pageFrame->GetPage();
    return page && page->GetLayout() && page->GetLayout()->IsPageSetup();
}

// Walks back to the head of the chain, so a change to one frame also reaches the frames before it.
// The links must not form a ring.
PageFrame* FirstFrameOfFlow(PageFrame* pageFrame)
{
    PageFrame* first = pageFrame;
    while (PageFrame* previous = first->PreviousInFlow())
        first = previous;
    return first;
}

template <typename Action> void ForEachVisiblePage(DocumentWindow* window, Action action)
{
    Page* after = window->GetAfterLastVisiblePage();
    // The page named by after is visited too, and when it is null the walk runs to the end of the
    // document.
    for (Page* page = window->GetFirstVisiblePage(); page; page = page->NextInDocument())
    {
        action(page);
        if (page == after)
            break;
    }
}

} // namespace

InvalidationRecorder SetInvalidationRecorder(InvalidationRecorder next)
{
    InvalidationRecorder previous = recorder;
    recorder = next;
    return previous;
}

void DocumentWindow::InvalidateDocRect(const IntRect& rect)
{
    if (!hwnd_)
        return;
    // Clipped in document units before the conversion, so a rectangle out of view ends here.
    const IntRect visible = Intersection(rect, GetVisibleRect());
    if (IsEmptyRect(visible))
        return;
    RECT device = view_.DocToDeviceRect(visible);
    // The indent mode's guides reach one pixel below the band.
    if (GetMouseMode() == 4)
        ++device.bottom;
    ::InvalidateRect(hwnd_, &device, FALSE);
}

void DocumentWindow::InvalidatePageRect(Page* page)
{
    InvalidateDocRect(page->GetRect());
}

void DocumentWindow::InvalidateHighlightedFrames(Page* page)
{
    FrameGrid* grid = page->GetLayout() ? page->GetLayout()->Grid() : nullptr;
    if (!grid)
        return;
    GridFrameIterator frames(grid);
    while (Frame* frame = frames.Next())
        // The frame-select mode marks the frames whose highlight changed.
        if (frame->HasSecondMark())
            InvalidateDocRect(page->RectToDocument(frame->CellRectHalfOpen()));
}

void DocumentWindow::InvalidateLayout(Layout* layout, int what)
{
    // A what of 0 takes the whole page, any other value only the frames that carry the second
    // mark.
    auto invalidate = [this, what](Page* page) {
        if (what == 0)
            InvalidatePageRect(page);
        else
            InvalidateHighlightedFrames(page);
    };
    // An inline layout is reached through its anchored object in the body instead of by walking
    // the pages. Without a document, object or page nothing is invalidated.
    if (layout->IsInline())
    {
        DocumentBody* body = document_ ? document_->GetBody() : nullptr;
        AnchoredLayout* object = body ? body->FindAnchoredLayoutFor(layout) : nullptr;
        if (Page* page = object ? object->GetPage() : nullptr)
        {
            page->LocateInView(this);
            invalidate(page);
        }
        return;
    }
    // GetPlacedPaperPage moves the paper page during the walk, so the page it was placed at is
    // kept for putting it back.
    Page* saved = PaperPagePlacedAt;
    ForEachVisiblePage(this, [&](Page* page) {
        if (layout->IsPageSetup())
        {
            // The paper page, not the visible page, carries the page setup layout. It must be
            // invalidated at once, before the next visible page moves it on.
            if (Page* paper = page->GetPlacedPaperPage(); paper && paper->GetLayout() == layout)
                invalidate(paper);
        }
        else if (page->GetLayout() == layout)
        {
            invalidate(page);
        }
    });
    if (saved)
        saved->GetPlacedPaperPage();
}

void InvalidateRectInAllWindows(WindowList* windows, const IntRect& rect)
{
    for (DocumentWindow* window = windows ? windows->GetFirstWindow() : nullptr; window; window = window->NextWindow())
        window->InvalidateDocRect(rect);
}

void InvalidateFlowInWindow(DocumentWindow* window, PageFrame* pageFrame)
{
    Page* saved = PaperPagePlacedAt;
    // Asked once, for the frame passed in; the whole flow is taken to be of the same kind.
    const bool pageSetup = InPageSetupLayout(pageFrame);
    for (PageFrame* frame = FirstFrameOfFlow(pageFrame); frame; frame = frame->NextInFlow())
    {
        if (pageSetup)
        {
            // The paper page is placed at each visible page in turn, moving its frames there.
            ForEachVisiblePage(window, [&](Page* page) {
                const IntRect sheet = page->GetSheetRect();
                const IntRect area = Intersection(frame->GetRectInDocument(), sheet);
                if (!IsEmptyRect(area))
                    window->InvalidateDocRect(area);
            });
        }
        else
        {
            // Needs no visibility test, since InvalidateDocRect clips to the window.
            window->InvalidateDocRect(frame->GetRectInDocument());
        }
    }
    // Puts the paper page back where it was, or records no placement if there was none before.
    if (saved)
        saved->GetPlacedPaperPage();
    else
        PaperPagePlacedAt = nullptr;
}

void InvalidateFlowInAllWindows(WindowList* windows, PageFrame* pageFrame)
{
    for (DocumentWindow* window = windows ? windows->GetFirstWindow() : nullptr; window; window = window->NextWindow())
        InvalidateFlowInWindow(window, pageFrame);
}

void InvalidateFrameBand(PageFrame* pageFrame, const IntRect& band)
{
    // Comes before the early returns, so the recorder also hears of bands when no window is open.
    if (recorder)
        recorder(pageFrame, band);
    Page* page = pageFrame->GetPage();
    WindowList* windows = WindowsOf(page);
    // A frame without a page or document has no window list and leaves here, so page is not null
    // below.
    if (!windows || !windows->GetFirstWindow())
        return;
    if (InPageSetupLayout(pageFrame))
    {
        InvalidateFlowInAllWindows(windows, pageFrame);
        return;
    }
    // Two clips in two coordinate systems: the band against the frame in page coordinates, then
    // the converted result against the page in document coordinates.
    const IntRect area = Intersection(page->RectToDocument(Intersection(band, pageFrame->GetFrameRect())), page->GetRect());
    if (!IsEmptyRect(area))
        InvalidateRectInAllWindows(windows, area);
}

void InvalidateFrameWhole(PageFrame* pageFrame)
{
    InvalidateFrameBand(pageFrame, pageFrame->GetFrameRect());
}

void Page::InvalidateInAllWindows()
{
    WindowList* windows = WindowsOf(this);
    for (DocumentWindow* window = windows ? windows->GetFirstWindow() : nullptr; window; window = window->NextWindow())
    {
        HWND hwnd = window->GetHandle();
        if (!hwnd)
            continue;
        RECT r = window->GetView()->DocToDeviceRect(GetSheetRect());
        // The edge and the shadow around the sheet; pages of tables have none.
        if (!layout_->IsInline())
        {
            r.right += 2;
            r.bottom += 2;
            r.top -= 1;
        }
        RECT client;
        GetClientRect(hwnd, &client);
        RECT meet;
        // The intersection only decides whether to invalidate; the full rectangle is passed on, as
        // the system clips it to the client area.
        if (IntersectRect(&meet, &r, &client))
            InvalidateRect(hwnd, &r, FALSE);
    }
}
